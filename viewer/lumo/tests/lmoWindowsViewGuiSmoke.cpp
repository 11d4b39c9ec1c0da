/*
 * Draws a view into a real X11 window and reads the result back twice: from the GL back buffer
 * after Draw(), and from the X server after Present().
 */
#include <gtest/gtest.h>

#include "lumoTestSupport.h"

#include "glContext.h"
#include "glWindow.h"

#include <GL/gl.h>
// Last: Xlib's macros clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Needs an X display: run under xvfb-run.
TEST(lmoWindowsViewOnX11, DrawsSwapsAndReadsBackInAWindow) {
    std::string error;
    auto window = glWindow::Create(nullptr, 0, 160, 120, glPixelFormat(), &error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(window->Show());
    std::unique_ptr<ILumoView> view(Api()->CreateView(window.get()));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Initialize(), LUMO_OK);
    EXPECT_EQ(view->GetCamera()->GetWidth(), 160);
    EXPECT_EQ(view->GetCamera()->GetHeight(), 120);
    ASSERT_TRUE(view->MakeCurrent());
    EXPECT_EQ(glContext::CurrentDrawBuffer(), static_cast<unsigned>(GL_BACK));

    ASSERT_EQ(view->Draw(), LUMO_OK);
    glFinish();
    unsigned char rgba[4] = {};
    // The back buffer must be read before Present(), since its contents are undefined after a
    // swap. The centre shows the clear colour and the left edge the black frame.
    glReadBuffer(GL_BACK);
    glReadPixels(80, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_TRUE(Near({rgba[0], rgba[1], rgba[2]}, {0, 64, 128}, 1));
    glReadPixels(0, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_TRUE(Near({rgba[0], rgba[1], rgba[2]}, {0, 0, 0}, 0));

    ASSERT_EQ(view->Present(), LUMO_OK);
    glFinish();
    // What the server now shows in the window (24-bit TrueColor, red highest).
    XSync(window->GetDisplay(), False);
    XImage* image = XGetImage(window->GetDisplay(), window->GetXWindow(), 80, 60, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    EXPECT_TRUE(
        Near({int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)}, {0, 64, 128}, 1));

    // The test resizes the window and then tells the view, whose camera must follow.
    window->Resize(200, 100);
    view->Resize(200, 100);
    EXPECT_EQ(view->GetCamera()->GetWidth(), 200);
    // The view was created on the window, so it goes first, while the window still exists.
    view.reset();
}
