/*
 * Opens real X windows and checks their format, size, drawing, text, hosting in a parent and
 * sharing of a thread with offscreen contexts. Drawing goes to the back buffer and is read there
 * through GL before a swap; after the swap the result is fetched from the X server instead.
 * Windows passed a null display and parent 0 stand alone, while a hosted child takes both values
 * from its parent window.
 */
#include <gtest/gtest.h>

#include "glBitmapFont.h"
#include "glContext.h"
#include "glContextBinding.h"
#include "glOffscreenSurface.h"
#include "glWindow.h"

#include <GL/gl.h>
// Last: Xlib defines macros (None, Bool) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <string>

// These tests need an X display (run under xvfb-run).

namespace {

// Selects the read buffer itself, because windows draw to the back buffer and pbuffers to the
// front, and one test uses both.
std::array<unsigned char, 3> ReadPixel(GLenum buffer, int x, int y) {
    std::array<unsigned char, 4> rgba{};
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return {rgba[0], rgba[1], rgba[2]};
}

// What the X server shows in the window, after a swap: Mesa's software path cannot read the
// front buffer back through GL.
unsigned long ServerPixel(const glWindow& window, int x, int y) {
    // Waits until the server has processed the requests sent so far on this connection, so that
    // the image is not fetched ahead of them.
    XSync(window.GetDisplay(), False);
    XImage* image = XGetImage(window.GetDisplay(), window.GetXWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
    // All bits set cannot equal a 24-bit pixel, so a failed fetch shows up as a mismatch in the
    // caller.
    if (!image) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    // The caller owns the image XGetImage returns.
    XDestroyImage(image);
    return pixel;
}

} // namespace

TEST(glWindow, TopLevelWindowDrawsSwapsAndReadsBack) {
    std::string error;
    auto window = glWindow::Create(nullptr, 0, 120, 90, glPixelFormat(), &error);
    ASSERT_NE(window, nullptr) << error;
    const glPixelLayout layout = window->GetPixelLayout();
    EXPECT_TRUE(layout.format.doubleBuffer);
    EXPECT_EQ(layout.format.colorBits, 24);
    EXPECT_EQ(layout.format.depthBits, 16);
    EXPECT_EQ(layout.format.alphaBits, 0);
    EXPECT_EQ(layout.format.stencilBits, 0);
    EXPECT_EQ(layout.format.accumBits, 0);
    EXPECT_FALSE(layout.palette);
    // XGetImage needs a mapped window, so showing it comes before ServerPixel is used.
    ASSERT_TRUE(window->Show());
    int w = 0, h = 0;
    ASSERT_TRUE(window->GetSize(w, h));
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 90);

    auto context = window->CreateContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_EQ(glContext::CurrentDrawBuffer(), static_cast<unsigned>(GL_BACK));
    glDrawBuffer(GL_BACK);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Read before the swap, since a swap leaves the contents of the back buffer undefined.
    EXPECT_EQ(ReadPixel(GL_BACK, 60, 45), (std::array<unsigned char, 3>{0, 255, 0}));
    context->SwapBuffers();
    glFinish();
    // 24-bit TrueColor, red highest.
    EXPECT_EQ(ServerPixel(*window, 60, 45), 0x00ff00ul);
}

TEST(glWindow, BitmapTextDrawsInTheWindow) {
    std::string error;
    auto window = glWindow::Create(nullptr, 0, 120, 40, glPixelFormat(), &error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(window->Show());
    auto context = window->CreateContext();
    ASSERT_TRUE(context && context->MakeCurrent());
    glDrawBuffer(GL_BACK);
    glViewport(0, 0, 120, 40);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit equals one pixel with the origin at the bottom left, so the raster position below
    // is a pixel position.
    glOrtho(0, 120, 0, 40, -1, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 0, 0);
    // The raster position captures the current colour, so glColor3f has to come first; a later
    // colour change would not affect the text.
    glRasterPos2i(10, 15);
    ASSERT_TRUE(glDrawBitmapText(glFontId::Fixed9x15, "T", &error)) << error;
    glFinish();
    // The stem of the T: below the bar, in the middle of the 9-pixel cell.
    EXPECT_EQ(ReadPixel(GL_BACK, 14, 18), (std::array<unsigned char, 3>{0, 0, 0}));
    // The cell starts at x = 10 and is 9 pixels wide, so its middle column is 10 + 4 = 14. Column
    // 5 lies left of the cell and stays white. Row 18 is three above the baseline at 15.
    EXPECT_EQ(ReadPixel(GL_BACK, 5, 18), (std::array<unsigned char, 3>{255, 255, 255}));
}

TEST(glWindow, HostedChildFollowsResize) {
    auto parent = glWindow::Create(nullptr, 0, 200, 150);
    ASSERT_NE(parent, nullptr);
    std::string error;
    // An X window id has meaning on the server it came from, so the child uses the parent's own
    // display connection.
    auto child =
        glWindow::Create(parent->GetDisplay(), parent->GetXWindow(), 50, 40, glPixelFormat(), &error);
    ASSERT_NE(child, nullptr) << error;
    ASSERT_TRUE(child->Resize(180, 120));
    int w = 0, h = 0;
    ASSERT_TRUE(child->GetSize(w, h));
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 120);
    // A zero width is refused through the return value.
    EXPECT_FALSE(child->Resize(0, 10));
}

TEST(glWindow, MissingParentIsAnErrorNotAnExit) {
    auto probe = glWindow::Create(nullptr, 0, 10, 10);
    ASSERT_NE(probe, nullptr);
    std::string error;
    // Xlib's default error handler ends the process on a bad window id, so getting past this call
    // is part of the check.
    EXPECT_EQ(glWindow::Create(probe->GetDisplay(), 0x7ffffff0ul, 10, 10, glPixelFormat(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Parent 0 worked for the probe, which leaves the zero width as the reason for failure.
    EXPECT_EQ(glWindow::Create(probe->GetDisplay(), 0, 0, 10, glPixelFormat(), &error), nullptr);
}

TEST(glWindow, WindowAndOffscreenContextsTakeTurnsOnOneThread) {
    auto window = glWindow::Create(nullptr, 0, 40, 40);
    ASSERT_NE(window, nullptr);
    auto windowContext = window->CreateContext();
    auto pbuffer = glOffscreenSurface::Create(16, 16);
    ASSERT_NE(pbuffer, nullptr);
    auto printContext = pbuffer->CreateContext();
    ASSERT_NE(windowContext, nullptr);
    ASSERT_NE(printContext, nullptr);

    ASSERT_TRUE(windowContext->MakeCurrent());
    const glContextBinding saved = glContextBinding::Current();
    ASSERT_TRUE(printContext->MakeCurrent());
    EXPECT_FALSE(windowContext->IsCurrent());
    // The buffer is asked for rather than named, because it differs between the two kinds of
    // context.
    glDrawBuffer(glContext::CurrentDrawBuffer());
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(ReadPixel(glContext::CurrentDrawBuffer(), 8, 8), (std::array<unsigned char, 3>{255, 0, 255}));
    ASSERT_TRUE(saved.Restore());
    EXPECT_TRUE(windowContext->IsCurrent());
    // Switches back and forth directly as well, without a saved binding in between.
    ASSERT_TRUE(printContext->MakeCurrent());
    ASSERT_TRUE(windowContext->MakeCurrent());
    EXPECT_TRUE(windowContext->IsCurrent());
}
