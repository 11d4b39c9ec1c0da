// The real program on a real X server opens a part named on its command line and shows it in the 3D
// view: grey, shaded pixels in the middle of the main window over the view's background.

#include <QImage>

#include "tvRealProgram.h"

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
    return tvRealProgram::FindWindow(display, "Tavrin", 500, 300);
}

// Grey and shaded: the model's pixels, never the background's or the window's chrome.
int CountModelPixels(Display* display, Window window) {
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    return tvRealProgram::CountPixelsIn(
        display, window, a.width / 3, a.height / 3, a.width / 3, a.height / 3,
        [](int r, int g, int b) { return r == g && g == b && r > 40 && r < 235; });
}

// Strongly coloured pixels (the tool bars' button tiles) in the strip of the window from x0, y0.
int CountColouredPixels(Display* display, Window window, int x0, int y0, int w, int h) {
    return tvRealProgram::CountPixelsIn(display, window, x0, y0, w, h, [](int r, int g, int b) {
        return std::max({r, g, b}) - std::min({r, g, b}) > 60;
    });
}

// Dark pixels (menu texts) in the strip of the window from x0, y0.
int CountDarkPixels(Display* display, Window window, int x0, int y0, int w, int h) {
    return tvRealProgram::CountPixelsIn(display, window, x0, y0, w, h,
                                        [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; });
}

// The whole window as a PNG.
void SavePicture(Display* display, Window window, const char* path) {
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    QImage image(a.width, a.height, QImage::Format_RGB32);
    if (!tvRealProgram::ForEachPixelIn(
            display, window, 0, 0, a.width, a.height, 1,
            [&](int x, int y, int r, int g, int b) { image.setPixel(x, y, qRgb(r, g, b)); }))
        return;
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
