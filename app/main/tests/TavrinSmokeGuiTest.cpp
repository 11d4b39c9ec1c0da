// The real program on a real X server: it starts, its main window appears with the menu bar and the
// status bar drawn, the window is grabbed (a PNG beside the program) and closing it ends the program
// with status 0.

#include "uiTempConfig.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

struct Found {
    Window main = 0;
    Window question = 0; // the exit confirmation, smaller than the main window
    bool splash = false;
};

// The program's top-level windows: its main window is "Tavrin" of at least 500 x 300 pixels; the
// splash screen is its 390 x 180 picture.
Found FindWindows(Display* display, pid_t) {
    Found found;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width == 390 && a.height == 180) {
            found.splash = true;
            continue;
        }
        char* name = nullptr;
        if (!XFetchName(display, children[i], &name) || !name) continue;
        const std::string title = name;
        XFree(name);
        if (title == "Tavrin" && a.width >= 500 && a.height >= 300)
            found.main = children[i];
        else if (title == "Tavrin")
            found.question = children[i];
    }
    if (children) XFree(children);
    return found;
}

QImage Grab(Display* display, Window window) {
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    XImage* x = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!x) return {};
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y)
        for (int xx = 0; xx < a.width; ++xx) {
            const unsigned long p = XGetPixel(x, xx, y);
            image.setPixel(xx, y, qRgb(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)));
        }
    XDestroyImage(x);
    return image;
}

// Ends the program when a check gives up before it was reaped, so no window outlives the test.
struct ChildGuard {
    pid_t pid;
    bool reaped = false;
    ~ChildGuard() {
        if (reaped || pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

int CountPixels(const QImage& image, QRect area, const std::function<bool(QColor)>& test) {
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}
} // namespace

TEST(TavrinSmoke, MainWindowShowsMenusAndStatusBarAndClosesCleanly) {
    const uiTempConfig config; // the program's first start writes its settings file there
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("QT_QPA_PLATFORM");
        execl(TAVRIN_BINARY, TAVRIN_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    ChildGuard guard{child};

    // The main window appears at once; the splash screen over it goes after its two seconds.
    Found found;
    bool sawSplash = false;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        found = FindWindows(display, child);
        sawSplash = sawSplash || found.splash;
        if (found.main && !found.splash && sawSplash) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(found.main, 0u) << "no main window";
    EXPECT_TRUE(sawSplash);
    EXPECT_FALSE(found.splash) << "the splash screen stayed";
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the repaint after the splash

    const QImage image = Grab(display, found.main);
    ASSERT_FALSE(image.isNull());
    image.save(TAVRIN_GRAB_PNG);
    // The menu bar: its text ("File") is drawn dark in the top strip.
    const int menuText = CountPixels(image, QRect(0, 0, 80, 24), [](QColor c) { return c.lightness() < 90; });
    EXPECT_GT(menuText, 20);
    // Nothing dark to the right of the one popup of the short menu.
    EXPECT_EQ(CountPixels(image, QRect(120, 2, 300, 18), [](QColor c) { return c.lightness() < 90; }), 0);
    // The status bar: its own background across the bottom.
    const int statusRows = 18;
    const int status =
        CountPixels(image, QRect(0, image.height() - statusRows, image.width(), statusRows),
                    [](QColor c) { return c.red() == 207 && c.green() == 207 && c.blue() == 230; });
    EXPECT_GT(status, image.width() * statusRows / 2);
    // The message pane's sunken frame: a dark edge along the status bar's left half.
    const int paneEdge = CountPixels(image, QRect(0, image.height() - 24, image.width() / 2, 24),
                                     [](QColor c) { return c.lightness() < 170; });
    EXPECT_GT(paneEdge, image.width() / 4);

    // Closing the window asks first; Yes ends the program normally.
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = found.main;
    close.xclient.message_type = protocols;
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(deleteWindow);
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, found.main, False, NoEventMask, &close);
    XFlush(display);
    Found asked;
    const auto askDeadline = Clock::now() + std::chrono::seconds(20);
    while (!(asked = FindWindows(display, child)).question && Clock::now() < askDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(asked.question, 0u) << "closing did not ask";
    EXPECT_EQ(asked.main, found.main) << "the main window went before the answer";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int type : {KeyPress, KeyRelease}) {
        XEvent key{};
        key.xkey.type = type;
        key.xkey.display = display;
        key.xkey.window = asked.question;
        key.xkey.root = DefaultRootWindow(display);
        key.xkey.time = CurrentTime;
        key.xkey.same_screen = True;
        key.xkey.keycode = XKeysymToKeycode(display, XK_y);
        XSendEvent(display, asked.question, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
    }
    XFlush(display);

    int raw = 0;
    pid_t done = 0;
    const auto exitDeadline = Clock::now() + std::chrono::seconds(20);
    while ((done = waitpid(child, &raw, WNOHANG)) == 0 && Clock::now() < exitDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (done == 0) {
        ADD_FAILURE() << "the program did not end after its window was closed";
    } else {
        guard.reaped = true;
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0);
    }
    XCloseDisplay(display);
}
