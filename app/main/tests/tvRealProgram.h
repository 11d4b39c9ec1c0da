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

// The pixels of the window's rectangle from x0, y0, every step-th one in both directions:
// visit(x, y, r, g, b) with x, y in the rectangle. False when the rectangle cannot be read.
template <class Visit>
bool ForEachPixelIn(Display* display, Window window, int x0, int y0, int w, int h, int step, Visit visit) {
    XImage* image = XGetImage(display, window, x0, y0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    for (int y = 0; y < h; y += step)
        for (int x = 0; x < w; x += step) {
            const unsigned long p = XGetPixel(image, x, y);
            visit(x, y, int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff));
        }
    XDestroyImage(image);
    return true;
}

// How many pixels of the rectangle pass test(r, g, b); -1 when it cannot be read.
template <class Test>
int CountPixelsIn(Display* display, Window window, int x0, int y0, int w, int h, Test test) {
    int n = 0;
    const bool read = ForEachPixelIn(display, window, x0, y0, w, h, 1, [&](int, int, int r, int g, int b) {
        if (test(r, g, b)) ++n;
    });
    return read ? n : -1;
}

// Every second pixel of the whole window in both directions: visit(x, y, r, g, b, width, height).
template <class Visit> void ForEachPixel(Display* display, Window window, Visit visit) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return;
    ForEachPixelIn(display, window, 0, 0, a.width, a.height, 2,
                   [&](int x, int y, int r, int g, int b) { visit(x, y, r, g, b, a.width, a.height); });
}

} // namespace tvRealProgram
