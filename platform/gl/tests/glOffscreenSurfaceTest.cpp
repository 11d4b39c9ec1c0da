/*
 * Creates small offscreen surfaces, draws into them through GL and reads single pixels back to
 * check what was drawn. A test that draws goes through the same steps in order: create a surface,
 * create a context from it, make that context current, then issue GL calls, which act on whatever
 * context is current on the thread. The binding tests treat that current context as shared state
 * and check that it can be saved, switched, put back and released.
 */
#include "glContext.h"
#include "glContextBinding.h"
#include "glOffscreenSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// Samples the read buffer selected in the current context, so ClearTo has to run on that context
// first. GL counts y from the bottom edge. Four bytes are fetched for the RGBA request and the
// alpha byte is dropped.
std::array<unsigned char, 3> ReadPixel(int x, int y) {
    std::array<unsigned char, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return {rgba[0], rgba[1], rgba[2]};
}

void ClearTo(float r, float g, float b) {
    // Draw and read buffer selections belong to a context, so they are set on each call rather
    // than once per test.
    glDrawBuffer(glContext::CurrentDrawBuffer());
    glReadBuffer(glContext::CurrentDrawBuffer());
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

TEST(glOffscreenSurface, RejectsBadSizesWithAReason) {
    // Each pair has one bad side, zero, negative or far too large, so a failure names the side and
    // the bound that was not checked.
    const int sizes[][2] = {{0, 10}, {10, 0}, {-5, 10}, {10, -1}, {20000, 10}, {10, 20000}};
    for (const auto& size : sizes) {
        std::string error;
        EXPECT_EQ(glOffscreenSurface::Create(size[0], size[1], glPixelFormat(), &error), nullptr)
            << size[0] << "x" << size[1];
        EXPECT_FALSE(error.empty());
    }
}

TEST(glOffscreenSurface, GivesTheRequestedFormatSingleBuffered) {
    std::string error;
    auto surface = glOffscreenSurface::Create(64, 48, glPixelFormat(), &error);
    ASSERT_NE(surface, nullptr) << error;
    int w = 0, h = 0;
    ASSERT_TRUE(surface->GetSize(w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    const glPixelLayout layout = surface->GetPixelLayout();
    EXPECT_EQ(layout.format.colorBits, 24);
    EXPECT_EQ(layout.format.alphaBits, 0);
    EXPECT_EQ(layout.format.depthBits, 16);
    EXPECT_EQ(layout.format.stencilBits, 0);
    EXPECT_FALSE(layout.format.doubleBuffer);
    EXPECT_FALSE(layout.palette);

    auto context = surface->CreateContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_TRUE(context->IsCurrent());
    EXPECT_FALSE(context->IsDoubleBuffered());
    // A single-buffered context has no back buffer, so drawing is directed to the front one.
    EXPECT_EQ(glContext::CurrentDrawBuffer(), static_cast<unsigned>(GL_FRONT));
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(depthBits, 16);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // The immediate-mode, display-list and selection calls in the next test exist only in a
    // compatibility context.
    EXPECT_NE(std::strstr(version, "Compatibility"), nullptr) << version;
    glContext::ReleaseCurrent();
    EXPECT_FALSE(context->IsCurrent());
}

TEST(glOffscreenSurface, DrawsReadsBackPicksAndKeepsDisplayLists) {
    auto surface = glOffscreenSurface::Create(32, 32);
    ASSERT_NE(surface, nullptr);
    auto context = surface->CreateContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());

    ClearTo(1.0f, 0.0f, 0.0f);
    const GLuint list = glGenLists(1);
    // GL_COMPILE records without drawing; the quad appears when the list is called.
    glNewList(list, GL_COMPILE);
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    // With identity matrices, -0.5 lands at (-0.5 + 1) / 2 * 32 = 8 and 0.5 at 24, so the quad
    // covers pixels 8 to 23: (16, 16) is inside and (1, 1) keeps the clear colour.
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
    glEndList();
    glCallList(list);
    glFinish();
    EXPECT_EQ(ReadPixel(16, 16), (std::array<unsigned char, 3>{0, 255, 0}));
    EXPECT_EQ(ReadPixel(1, 1), (std::array<unsigned char, 3>{255, 0, 0}));

    GLuint buffer[16] = {};
    // The buffer must be given before entering selection mode, and a name can be pushed only once
    // that mode is active.
    glSelectBuffer(16, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(42);
    glCallList(list);
    glPopName();
    // Leaving selection mode returns the number of hit records. A record holds the name count, the
    // minimum and maximum depth, then the names, so the single name sits at index 3.
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(buffer[0], 1u);
    EXPECT_EQ(buffer[3], 42u);
    glDeleteLists(list, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(glContextBinding, PutsThePreviousContextBack) {
    auto first = glOffscreenSurface::Create(8, 8);
    auto second = glOffscreenSurface::Create(8, 8);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto a = first->CreateContext();
    auto b = second->CreateContext();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    ASSERT_TRUE(a->MakeCurrent());
    ClearTo(0.0f, 0.0f, 1.0f);
    const glContextBinding saved = glContextBinding::Current();
    EXPECT_FALSE(saved.IsNone());
    ASSERT_TRUE(b->MakeCurrent());
    ClearTo(1.0f, 1.0f, 0.0f);
    ASSERT_TRUE(saved.Restore());
    EXPECT_TRUE(a->IsCurrent());
    // Each pbuffer kept its own pixels.
    EXPECT_EQ(ReadPixel(4, 4), (std::array<unsigned char, 3>{0, 0, 255}));

    glContext::ReleaseCurrent();
    // A binding captured with nothing current is still restorable: restoring it releases whichever
    // context is current by then.
    const glContextBinding none = glContextBinding::Current();
    EXPECT_TRUE(none.IsNone());
    ASSERT_TRUE(b->MakeCurrent());
    EXPECT_TRUE(none.Restore());
    EXPECT_FALSE(b->IsCurrent());
}

TEST(glContext, DestroyingTheCurrentContextLeavesNoneCurrent) {
    auto surface = glOffscreenSurface::Create(8, 8);
    ASSERT_NE(surface, nullptr);
    auto context = surface->CreateContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    // Destroyed while still current, with no release beforehand.
    context.reset();
    EXPECT_TRUE(glContextBinding::Current().IsNone());
}
