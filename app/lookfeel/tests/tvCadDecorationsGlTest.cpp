#include "tvCadSysFactory.h"
#include "tvCadViewHost.h"
#include "tvCatiaSys.h"
#include "tvICadSys.h"

#include "tvLookFeelTestView.h"

#include "glContext.h"
#include "glOffscreenSurface.h"
#include "lmoCamera.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

using Rgb = std::array<int, 3>;
constexpr int kWidth = 300, kHeight = 200;

// An off-screen context with a camera on the cube [-1, 1]^3, model axes along the window's (x right,
// y up, z towards the viewer), as the 3D view would hold it.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_surface = glOffscreenSurface::Create(kWidth, kHeight, glPixelFormat(), &error);
        ASSERT_TRUE(m_surface) << error;
        m_context = m_surface->CreateContext();
        ASSERT_TRUE(m_context && m_context->MakeCurrent());
        m_camera = std::make_unique<lmoCamera>(nullptr, kWidth, kHeight);
        const double box[6] = {-1, -1, -1, 1, 1, 1};
        m_camera->FitToBox(box);
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_camera->ResetView(true, identity);
        m_camera->ApplyModelView();
        m_host = std::make_unique<tvCadViewHost>(tvCadViewBinding{nullptr, m_camera.get(), nullptr, nullptr});
    }
    void TearDown() override {
        m_host.reset();
        m_camera.reset();
        m_context.reset();
        glContext::ReleaseCurrent();
    }

    tvICadSys* Make(const char* cadName) { return tvCreateCadSystem(cadName, *m_host); }

    // Window pixel counted from the top left, as the navigation counts.
    Rgb Pixel(int x, int y) const {
        unsigned char rgba[4] = {};
        glFinish();
        glReadBuffer(glContext::CurrentDrawBuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    // Some pixel of the box [x0, x1] x [y0, y1] has the colour's dominant channel clearly above the others.
    bool AnyDominant(int x0, int y0, int x1, int y1, int channel) const {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Rgb p = Pixel(x, y);
                bool dominant = true;
                for (int c = 0; c < 3; ++c)
                    if (c != channel && p[static_cast<size_t>(channel)] < p[static_cast<size_t>(c)] + 60)
                        dominant = false;
                if (dominant) return true;
            }
        return false;
    }

    std::unique_ptr<glOffscreenSurface> m_surface;
    std::unique_ptr<glContext> m_context;
    std::unique_ptr<lmoCamera> m_camera;
    std::unique_ptr<tvCadViewHost> m_host;
};

::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 3) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << got[0] << ", " << got[1] << ", " << got[2] << ") is not (" << want[0] << ", "
                   << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
}

constexpr int R = 0, G = 1, B = 2;

TEST_F(Frame, CatiaBlueGradientAndCornerTriad) {
    tvICadSys* catia = Make("CATIA");
    catia->DrawBackground();
    catia->DrawTriad();
    EXPECT_TRUE(Near(Pixel(10, 0), {51, 51, 102}));
    EXPECT_TRUE(Near(Pixel(10, 150), {73, 73, 119}));   // a quarter up from the bottom: the bend
    EXPECT_TRUE(Near(Pixel(10, 199), {172, 172, 192})); // bottom edge
    // The triad's origin sits at (285, 185): 0.15 of the window height in from the corner, 100 pixels
    // a unit, axes 8 pixels long.
    EXPECT_TRUE(AnyDominant(287, 183, 291, 186, R)) << "X axis";
    EXPECT_TRUE(AnyDominant(283, 178, 286, 181, G)) << "Y axis";
    // The label "Y" 12.8 pixels up the Y axis, in the bitmap font and the axis colour.
    EXPECT_TRUE(AnyDominant(284, 158, 296, 172, G)) << "Y label";
    // The rest of the corner is background.
    EXPECT_TRUE(Near(Pixel(250, 185), Pixel(10, 185)));
}

TEST_F(Frame, ProEGreyGradientAndAxesAtTheModelCentre) {
    tvICadSys* proe = Make("PROE");
    proe->DrawBackground();
    proe->DrawTriad();
    EXPECT_TRUE(Near(Pixel(10, 0), {60, 60, 60}));
    EXPECT_TRUE(Near(Pixel(10, 199), {100, 100, 100}));
    // The centre point in blue at the window centre; the axes 0.03 of the window (6 pixels) long.
    EXPECT_TRUE(AnyDominant(149, 99, 151, 101, B)) << "centre";
    EXPECT_TRUE(AnyDominant(156, 99, 158, 101, R)) << "X axis end";
    EXPECT_TRUE(AnyDominant(149, 92, 151, 94, G)) << "Y axis end";
    EXPECT_TRUE(Near(Pixel(120, 100), Pixel(10, 100)));
}

TEST_F(Frame, DefaultBlueGradientWithoutTriad) {
    tvICadSys* neutral = Make("NX");
    neutral->DrawBackground();
    neutral->DrawTriad();
    neutral->DrawNavigationIndicator();
    EXPECT_TRUE(Near(Pixel(10, 0), {51, 51, 102}));
    EXPECT_TRUE(Near(Pixel(10, 199), {172, 172, 192}));
    for (auto [x, y] : {std::array<int, 2>{289, 185}, {285, 180}, {150, 100}})
        EXPECT_TRUE(Near(Pixel(x, y), Pixel(10, y))) << x << ", " << y;
}

bool BlackOrWhite(const Rgb& p) {
    return p == Rgb{0, 0, 0} || p == Rgb{255, 255, 255};
}

TEST_F(Frame, RubberBandIsDrawnOverTheFrameAlongItsEdges) {
    tvICadSys* catia = Make("CATIA");
    catia->SetMode(tvModeZoomWindow);
    catia->DrawBackground();
    const Rgb background = Pixel(30, 10);
    Send(*catia, MouseAt(uiInputKind::LButtonDown, uiLeftButton, 10, 10));
    Send(*catia, MouseAt(uiInputKind::MouseMove, uiLeftButton, 50, 40));
    // Both passes of a frame draw it: it stays.
    catia->DrawNavigationIndicator();
    catia->DrawNavigationIndicator();
    for (auto [x, y] : {std::array<int, 2>{30, 10}, {31, 10}, {50, 25}, {10, 30}, {40, 40}})
        EXPECT_TRUE(BlackOrWhite(Pixel(x, y))) << x << ", " << y;
    EXPECT_TRUE(Near(Pixel(30, 25), Pixel(5, 25), 1)); // inside stays
    EXPECT_TRUE(Near(Pixel(30, 5), Pixel(5, 5), 1));   // outside too
    // Released: the next frame has no band.
    Send(*catia, MouseAt(uiInputKind::LButtonUp, 0, 50, 40));
    catia->DrawBackground();
    catia->DrawNavigationIndicator();
    EXPECT_TRUE(Near(Pixel(30, 10), background, 1));
}

TEST_F(Frame, CatiaRotationIndicatorWhileRotating) {
    tvICadSys* catia = Make("CATIA");
    catia->SetMode(tvModeRotate);
    catia->DrawBackground();
    const Rgb before = Pixel(170, 100);
    catia->DrawNavigationIndicator(); // not navigating: nothing
    EXPECT_TRUE(Near(Pixel(170, 100), before, 0));
    Send(*catia, MouseAt(uiInputKind::LButtonDown, uiLeftButton, 150, 100));
    m_camera->SetMousePosition(200, 60);
    catia->DrawNavigationIndicator();
    // The disc adds its light blue to the frame inside the circle.
    const Rgb after = Pixel(170, 100);
    EXPECT_GT(after[2], before[2]);
    EXPECT_GT(after[1], before[1]);
}

TEST_F(Frame, ProEPanMarkerFromThePressToTheMouse) {
    tvICadSys* proe = Make("PROE");
    proe->DrawBackground();
    proe->DrawNavigationIndicator(); // no drag step yet: nothing
    EXPECT_TRUE(Near(Pixel(60, 50), Pixel(10, 50), 0));
    Send(*proe, MouseAt(uiInputKind::MButtonDown, uiMiddleButton | uiShiftKey, 60, 50));
    m_camera->SetMousePosition(60, 50);
    m_camera->SetMousePosition(200, 150);
    Send(*proe, MouseAt(uiInputKind::MouseMove, uiMiddleButton | uiShiftKey, 200, 150));
    proe->DrawBackground();
    proe->DrawNavigationIndicator();
    // Green ring dots at the press and at the mouse, joined by a red line.
    EXPECT_TRUE(AnyDominant(59, 49, 61, 51, G)) << "press";
    EXPECT_TRUE(AnyDominant(199, 149, 201, 151, G)) << "mouse";
    EXPECT_TRUE(AnyDominant(128, 98, 132, 102, R)) << "line";
}

} // namespace
