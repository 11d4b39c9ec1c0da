// The real program's gap command line under a real X server: two parallel sheets 2.5 apart, the gap run
// started by the command line itself (no dialog), and then the reference sheet in the band's colours
// beside the "Gap Analysis" side panel.

#include "tvRealProgram.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An open square sheet of n x n cells at height z, its normal up or down.
void WriteSheet(const std::string& path, double z, bool down) {
    const int n = 8;
    const double h = 10.0 / n;
    std::ofstream out(path);
    out << "solid sheet\n";
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x0 = i * h, x1 = x0 + h, y0 = j * h, y1 = y0 + h;
            const double corners[2][3][2] = {{{x0, y0}, {x1, y0}, {x1, y1}}, {{x0, y0}, {x1, y1}, {x0, y1}}};
            for (const auto& t : corners) {
                out << " facet normal 0 0 " << (down ? -1 : 1) << "\n  outer loop\n";
                for (int k = 0; k < 3; ++k) {
                    const auto& c = t[down ? (3 - k) % 3 : k];
                    out << "   vertex " << c[0] << ' ' << c[1] << ' ' << z << '\n';
                }
                out << "  endloop\n endfacet\n";
            }
        }
    out << "endsolid sheet\n";
}

struct Counts {
    int captions = 0; // the side panel's caption colour, RGB(200, 215, 245)
    int coloured = 0; // saturated pixels in the view's middle: a band colour
};

Counts CountPixels(Display* display, Window window) {
    Counts counts;
    tvRealProgram::ForEachPixel(display, window, [&](int x, int y, int r, int g, int b, int w, int h) {
        if (x < w / 5) {
            if (r == 200 && g == 215 && b == 245) ++counts.captions;
            return;
        }
        if (x < w / 3 || x > 2 * w / 3 || y < h / 3 || y > 2 * h / 3) return;
        const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
        if (hi - lo > 120 && hi > 200) ++counts.coloured;
    });
    return counts;
}

} // namespace

TEST(TavrinGapCommand, TheCommandLineMeasuresTheSheetsAndColoursTheReference) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrin_gapcmd_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "config");
    // The reference on top, facing the view that looks down on it; the compare sheet below it.
    const std::string reference = (folder / "upper.stl").string(), compare = (folder / "lower.stl").string();
    WriteSheet(reference, 2.5, false);
    WriteSheet(compare, 0.0, false);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("QT_QPA_PLATFORM");
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        execl(TAVRIN_BINARY, TAVRIN_BINARY, "-gapcmd", "-nomodaldialogs", "-ref", reference.c_str(), "-com",
              compare.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const Window window = tvRealProgram::WaitForWindow(display, "Tavrin", 500, 300, 40);
    ASSERT_NE(window, 0u);
    Counts counts;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        counts = CountPixels(display, window);
        if (counts.coloured > 2000 && counts.captions > 100) break;
    }
    EXPECT_GT(counts.coloured, 2000) << "the reference sheet in band colours";
    EXPECT_GT(counts.captions, 100) << "the side panel's captions";

    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    std::filesystem::remove_all(folder);
}
