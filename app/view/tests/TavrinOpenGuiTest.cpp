// The real program on a real X server opens a part named on its command line and shows it in the 3D
// view: grey, shaded pixels in the middle of the main window over the view's background.

#include <QImage>

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The viewable top-level window titled after the model, at least 500 x 300.
Window FindModelWindow(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        char* name = nullptr;
        if (a.width < 500 || a.height < 300 || !XFetchName(display, children[i], &name) || !name) continue;
        if (std::string(name).rfind("Tavrin", 0) == 0) found = children[i];
        XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// Grey and shaded: the model's pixels, never the background's or the window's chrome.
int CountModelPixels(Display* display, Window window) {
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    const int x0 = a.width / 3, y0 = a.height / 3, w = a.width / 3, h = a.height / 3;
    XImage* image = XGetImage(display, window, x0, y0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return -1;
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (r == g && g == b && r > 40 && r < 235) ++n;
        }
    XDestroyImage(image);
    return n;
}

// Strongly coloured pixels (the tool bars' button tiles) in the strip of the window from x0, y0.
int CountColouredPixels(Display* display, Window window, int x0, int y0, int w, int h) {
    XImage* image = XGetImage(display, window, x0, y0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return -1;
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++n;
        }
    XDestroyImage(image);
    return n;
}

// Dark pixels (menu texts) in the strip of the window from x0, y0.
int CountDarkPixels(Display* display, Window window, int x0, int y0, int w, int h) {
    XImage* image = XGetImage(display, window, x0, y0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return -1;
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            if (((p >> 16) & 0xff) < 90 && ((p >> 8) & 0xff) < 90 && (p & 0xff) < 90) ++n;
        }
    XDestroyImage(image);
    return n;
}

void SavePicture(Display* display, Window window, const char* path) {
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    XImage* x = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!x) return;
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y)
        for (int i = 0; i < a.width; ++i) {
            const unsigned long p = XGetPixel(x, i, y);
            image.setPixel(i, y, qRgb(int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)));
        }
    XDestroyImage(x);
    image.save(path);
}

} // namespace

TEST(TavrinOpen, ShowsThePartNamedOnTheCommandLine) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const std::string config =
        (std::filesystem::temp_directory_path() / ("tvopen_" + std::to_string(getpid()))).string();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("QT_QPA_PLATFORM");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        execl(TAVRIN_BINARY, TAVRIN_BINARY, TAVRIN_EXAMPLES "/plate_with_hole.stl",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int model = 0, bars = 0;
    Window window = 0;
    // The GL view can be drawn before the bars above it are painted: wait for both.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline && (model <= 2000 || bars <= 500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if ((window = FindModelWindow(display))) {
            model = CountModelPixels(display, window);
            // The bars of list 1 under the menu (their coloured tiles).
            bars = CountColouredPixels(display, window, 0, 22, 300, 40);
        }
    }
    EXPECT_GT(model, 2000) << "no shaded part in the middle of the main window";
    // With a model open the document menu shows: popups beyond "File" (Analyze, View, Tools, Help).
    if (window) {
        EXPECT_GT(CountDarkPixels(display, window, 40, 0, 200, 18), 60) << "the short menu stayed";
        EXPECT_GT(bars, 500) << "no tool bars";
    }
    if (window) SavePicture(display, window, TAVRIN_GRAB_PNG);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    std::filesystem::remove_all(config);
}
