/*
 * Counts X errors through a process-wide Xlib handler, syncing at both ends so that errors from
 * requests made inside the trap reach Handler and not m_previous.
 */
#include "glErrorTrap.h"

int glErrorTrap::s_errors = 0;

glErrorTrap::glErrorTrap(Display* display) : m_display(display) {
    // Errors of earlier requests belong to whoever made them.
    XSync(m_display, False);
    s_errors = 0;
    m_previous = XSetErrorHandler(&glErrorTrap::Handler);
}

glErrorTrap::~glErrorTrap() {
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
}

bool glErrorTrap::Failed() {
    XSync(m_display, False);
    return s_errors != 0;
}

int glErrorTrap::Handler(Display*, XErrorEvent*) {
    ++s_errors;
    return 0;
}
