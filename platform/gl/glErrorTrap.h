#pragma once

#include <X11/Xlib.h>

// Catches X protocol errors raised by the calls made while it lives, instead of letting
// Xlib's default handler end the process. Only for the layer's own sources.
class glErrorTrap {
public:
    explicit glErrorTrap(Display* display);
    ~glErrorTrap();
    glErrorTrap(const glErrorTrap&) = delete;
    glErrorTrap& operator=(const glErrorTrap&) = delete;

    // Waits for the server to answer everything sent so far; true when any of it failed.
    bool Failed();

private:
    static int Handler(Display* display, XErrorEvent* event);

    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*);
    static int s_errors;
};
