/*
 * Tests glBitmapFont in two ways: by checking text widths and open errors, and by drawing text
 * into an off-screen surface and reading the pixels back. The drawing test clears to white and
 * draws in black, so DarkPixels finds what the text left behind. Its projection maps one unit to
 * one pixel, which lets raster positions, font widths and pixel coordinates be compared directly.
 * That test needs EGL's surfaceless platform; without it the first assertion fails.
 */
#include "glBitmapFont.h"
#include "glContext.h"
#include "glOffscreenSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 40;

// Dark pixels of the frame, as (x, y) from the bottom left.
std::vector<std::pair<int, int>> DarkPixels() {
    std::vector<unsigned char> rgba(4 * kWidth * kHeight);
    // Rows follow each other without padding, as the index below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::pair<int, int>> dark;
    // Red alone is tested, which is enough for black on white; below 128 counts as dark.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (rgba[4 * static_cast<size_t>(y * kWidth + x)] < 128) dark.emplace_back(x, y);
    return dark;
}

} // namespace

TEST(glBitmapFont, EveryFontOpensWithTheWidthsOfItsGlutCounterpart) {
    for (glFontId id : {glFontId::Helvetica10, glFontId::Helvetica12, glFontId::Helvetica18,
                        glFontId::Fixed8x13, glFontId::Fixed9x15}) {
        std::string error;
        ASSERT_NE(glBitmapFont::Get(id, &error), nullptr) << error;
    }
    // Nine letters in cells 8 pixels wide give 72, and 81 in the 9-pixel font.
    EXPECT_EQ(glBitmapFont::Get(glFontId::Fixed8x13)->Width("Thickness"), 9 * 8);
    EXPECT_EQ(glBitmapFont::Get(glFontId::Fixed9x15)->Width("Thickness"), 9 * 9);
    const glBitmapFont* helvetica = glBitmapFont::Get(glFontId::Helvetica12);
    EXPECT_NEAR(helvetica->Width("Thickness 2.00"), 91, 2);
    EXPECT_EQ(helvetica->Width("ab"), helvetica->CharWidth('a') + helvetica->CharWidth('b'));
    EXPECT_LT(glBitmapFont::Get(glFontId::Helvetica10)->Width("Thickness"), helvetica->Width("Thickness"));
    EXPECT_GT(glBitmapFont::Get(glFontId::Helvetica18)->Width("Thickness"), helvetica->Width("Thickness"));
}

TEST(glBitmapFont, AMissingFontFileIsAClearError) {
    std::string error;
    EXPECT_EQ(glBitmapFont::Open("/nonexistent/DejaVuSans.ttf", 12, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;
    error.clear();
    // This path exists on Linux but holds no font, so opening it must fail for its content and not
    // its absence.
    EXPECT_EQ(glBitmapFont::Open("/proc/self/cmdline", 12, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// Text lands right of and about the raster position, which moves past it, off screen as in a window.
TEST(glBitmapFont, DrawsAtTheRasterPositionAndMovesIt) {
    std::string error;
    auto surface = glOffscreenSurface::Create(kWidth, kHeight, glPixelFormat(), &error);
    ASSERT_NE(surface, nullptr) << error;
    auto context = surface->CreateContext();
    ASSERT_TRUE(context && context->MakeCurrent());
    // Queried after MakeCurrent because it reads the current context; a pbuffer is
    // single-buffered, so this is GL_FRONT.
    glDrawBuffer(glContext::CurrentDrawBuffer());
    glReadBuffer(glContext::CurrentDrawBuffer());
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    const glBitmapFont* font = glBitmapFont::Get(glFontId::Helvetica12, &error);
    ASSERT_NE(font, nullptr) << error;
    glColor3f(0, 0, 0);
    glRasterPos2i(30, 15);
    ASSERT_TRUE(glDrawBitmapText(glFontId::Helvetica12, "Thickness", &error)) << error;
    float raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_FLOAT_EQ(raster[0], 30.0f + static_cast<float>(font->Width("Thickness")));
    EXPECT_FLOAT_EQ(raster[1], 15.0f);
    glFinish();

    const auto dark = DarkPixels();
    ASSERT_GT(dark.size(), 40u);
    for (const auto& [x, y] : dark) {
        EXPECT_GE(x, 30);
        EXPECT_LT(x, 30 + font->Width("Thickness") + 1);
        EXPECT_GE(y, 15 - 4); // descenders
        EXPECT_LE(y, 15 + 12);
    }
    // An invalid raster position (outside the view volume) draws nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    // Depth 5 lies outside the -1 to 1 range given to glOrtho, so GL marks the raster position
    // invalid.
    glRasterPos3f(10, 10, 5);
    font->Draw("Thickness");
    glFinish();
    EXPECT_TRUE(DarkPixels().empty());
}
