// The real program under a real X server: a part opened from the command line, the thickness checker
// started with its hot key (Ctrl+T) and its method dialog's Calculate (Return), and then the model in
// thickness colours in the 3D view and the side panel with its section captions in the left pane.

#include "tvRealProgram.h"

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using tvRealProgram::FindWindow;

// The main window, titled after the model.
Window FindModelWindow(Display* display) {
    return FindWindow(display, "Tavrin", 500, 300);
}

struct Counts {
    int shaded = 0;   // grey model pixels
    int coloured = 0; // saturated pixels: a thickness colour
    int captions = 0; // the side panel's caption colour, RGB(200, 215, 245)
};

// The view's middle third for the model, the left fifth for the side panel.
Counts CountPixels(Display* display, Window window) {
    Counts counts;
    tvRealProgram::ForEachPixel(display, window, [&](int x, int y, int r, int g, int b, int w, int h) {
        if (x < w / 5) {
            if (r == 200 && g == 215 && b == 245) ++counts.captions;
            return;
        }
        if (x < w / 3 || x > 2 * w / 3 || y < h / 3 || y > 2 * h / 3) return;
        const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
        if (r == g && g == b && r > 40 && r < 235) ++counts.shaded;
        // Orange, yellow-green and blue of the ramp; the view's blue background is darker and duller.
        if (hi - lo > 120 && hi > 200) ++counts.coloured;
    });
    return counts;
}

void SendKey(Display* display, Window window, KeySym key, unsigned state) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XKeyEvent e;
    std::memset(&e, 0, sizeof e);
    e.display = display;
    e.window = window;
    e.root = DefaultRootWindow(display);
    e.time = CurrentTime;
    e.same_screen = True;
    e.state = state;
    e.keycode = XKeysymToKeycode(display, key);
    e.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
    e.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
    XSync(display, False);
}

template <class Done> Counts WaitFor(Display* display, Window window, int seconds, Done done) {
    Counts counts;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        counts = CountPixels(display, window);
        if (done(counts)) break;
    }
    return counts;
}

} // namespace

TEST(TavrinChecker, TheHotKeyColoursThePartAndShowsTheSidePanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // The run record goes beside the part: a copy in a folder of the test's own.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrin_checker_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "config");
    const std::string part = (folder / "plate_with_hole.stl").string();
    std::filesystem::copy_file(TAVRIN_EXAMPLES "/plate_with_hole.stl", part);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("QT_QPA_PLATFORM");
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        execl(TAVRIN_BINARY, TAVRIN_BINARY, part.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline && !window) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        window = FindModelWindow(display);
    }
    ASSERT_NE(window, 0u);
    const Counts before = WaitFor(display, window, 40, [](const Counts& c) { return c.shaded > 2000; });
    EXPECT_GT(before.shaded, 2000) << "the grey part before the check";
    EXPECT_EQ(before.captions, 0) << "no side panel before the check";
    EXPECT_LT(before.coloured, 100) << "no thickness colours before the check";

    SendKey(display, window, XK_t, ControlMask);
    // The method dialog asks first; Return is its Calculate.
    Window method = 0;
    const auto asked = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < asked && !method) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        method = FindWindow(display, "Thickness Checker", 1, 1);
    }
    ASSERT_NE(method, 0u) << "the method dialog";
    // A key that reaches the dialog before it takes input is lost: again while it is open.
    for (int attempt = 0; attempt < 5 && FindWindow(display, "Thickness Checker", 1, 1); ++attempt) {
        SendKey(display, method, XK_Return, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    const Counts after =
        WaitFor(display, window, 60, [](const Counts& c) { return c.coloured > 2000 && c.captions > 100; });
    EXPECT_GT(after.coloured, 2000) << "the part in thickness colours";
    EXPECT_GT(after.captions, 100) << "the side panel's captions";
    EXPECT_LT(after.shaded, before.shaded / 4);

    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    std::filesystem::remove_all(folder);
}
