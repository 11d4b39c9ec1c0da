#pragma once
// The real program under a real X server, for tests that start the Tavrin binary and read its windows
// back: finding a top-level window by its title and reading its pixels.

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <thread>

namespace tvRealProgram {

// The viewable top-level window whose title starts with the text, at least minWidth x minHeight.
inline Window FindWindow(Display* display, const std::string& title, int minWidth, int minHeight) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        char* name = nullptr;
        if (a.width < minWidth || a.height < minHeight || !XFetchName(display, children[i], &name) || !name)
            continue;
        if (std::string(name).rfind(title, 0) == 0) found = children[i];
        XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// The window once it shows, or 0 after the given seconds.
inline Window WaitForWindow(Display* display, const std::string& title, int minWidth, int minHeight,
                            int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Window window = 0;
    while (std::chrono::steady_clock::now() < deadline && !window) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        window = FindWindow(display, title, minWidth, minHeight);
    }
    return window;
}

// Every second pixel of the window in both directions: visit(x, y, r, g, b, width, height).
template <class Visit> void ForEachPixel(Display* display, Window window, Visit visit) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2) {
            const unsigned long p = XGetPixel(image, x, y);
            visit(x, y, int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff), a.width, a.height);
        }
    XDestroyImage(image);
}

} // namespace tvRealProgram
