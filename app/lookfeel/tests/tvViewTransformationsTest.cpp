#include "tvCatiaViewTransformations.h"
#include "tvProEViewTransformations.h"

#include "tvLookFeelTestView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Window pixel (x from the left, y from the top) to the point it shows in the projection window of a
// landscape view, where the extents are widened by the aspect in x: the oracle of the zooms.
double VisibleX(const TestView& v, double x) {
    const double a = static_cast<double>(v.camera.m_width) / v.camera.m_height;
    return a * v.camera.m_left + x * a * (v.camera.m_right - v.camera.m_left) / v.camera.m_width;
}
double VisibleY(const TestView& v, double y) {
    return v.camera.m_top - y * (v.camera.m_top - v.camera.m_bottom) / v.camera.m_height;
}

void ExpectExtents(const Extents& got, const Extents& want) {
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "extent " << i;
}

TEST(tvCatiaViewTransformations, PanSpeedPerPixel) {
    TestView view; // 1000 x 500, r = 10, window (-10, 10, -10, 10)
    tvCatiaViewTransformations t(view.Binding());
    // x: 0.25 % of half the window width per pixel; y: one pixel's height of the window.
    t.Pan({101, 100}, {100, 100});
    EXPECT_NEAR(view.camera.m_modelView[12], 0.0025 * 10, 1e-15);
    EXPECT_NEAR(view.camera.m_panOffset[0], -0.025, 1e-15);
    t.Pan({101, 101}, {101, 100});
    EXPECT_NEAR(view.camera.m_modelView[13], -20.0 / 500, 1e-15);
    EXPECT_NEAR(view.camera.m_panOffset[1], 20.0 / 500, 1e-15);
    EXPECT_EQ(view.services.Redraws(), 2);
}

TEST(tvCatiaViewTransformations, RotationTurnsThePanOffsetWithTheModel) {
    TestView view;
    tvCatiaViewTransformations t(view.Binding());
    view.camera.m_panOffset[0] = 1.0;
    // s = 1 for the fitted window: 360 pixels are 90 degrees about Y.
    t.Rotate({460, 100}, {100, 100});
    const double* m = view.camera.m_modelView;
    EXPECT_NEAR(m[0], 0.0, 1e-12); // model x now points away from the viewer
    EXPECT_NEAR(m[2], -1.0, 1e-12);
    EXPECT_NEAR(view.camera.m_panOffset[0], 0.0, 1e-12);
    EXPECT_NEAR(view.camera.m_panOffset[2], -1.0, 1e-12);
}

TEST(tvCatiaViewTransformations, ZoomKeepsTheWindowOpen) {
    TestView view;
    tvCatiaViewTransformations t(view.Binding());
    t.Zoom({100, 110}, {100, 100}); // down: out by 0.4 each side
    ExpectExtents(view.GetExtents(), {-10.4, 10.4, -10.4, 10.4});
    t.Zoom({100, 0}, {100, 300}); // up by 300: would turn the window inside out
    ExpectExtents(view.GetExtents(), {-10.4, 10.4, -10.4, 10.4});
    EXPECT_EQ(view.services.Redraws(), 2);
}

TEST(tvViewTransformations, DegenerateCameraChangesNothing) {
    struct Case {
        const char* name;
        int width, height;
        double radius;
    };
    const Case cases[] = {{"radius 0", 1000, 500, 0.0},
                          {"radius < 0", 1000, 500, -1.0},
                          {"width 0", 0, 500, 10.0},
                          {"height 0", 1000, 0, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view(c.width, c.height, 10.0);
        view.camera.m_radius = c.radius;
        double modelView[16];
        std::memcpy(modelView, view.camera.m_modelView, sizeof modelView);
        const Extents before = view.GetExtents();
        tvCatiaViewTransformations catia(view.Binding());
        tvProEViewTransformations proe(view.Binding());
        catia.Rotate({50, 60}, {0, 0});
        catia.Pan({50, 60}, {0, 0});
        catia.Zoom({50, 60}, {0, 0});
        catia.ZoomToRectangle(10, 10, 200, 100);
        catia.AnimatedFit();
        proe.Rotate({50, 60}, {0, 0});
        proe.Spin({50, 60}, {0, 0});
        proe.Pan({50, 60}, {0, 0});
        proe.Zoom({50, 60}, {0, 0});
        proe.WheelZoom({50, 60}, uiWheelDelta);
        proe.ZoomToRectangle(10, 10, 200, 100);
        proe.AnimatedFit();
        EXPECT_EQ(view.GetExtents(), before);
        EXPECT_EQ(std::memcmp(modelView, view.camera.m_modelView, sizeof modelView), 0);
        EXPECT_EQ(view.services.Redraws(), 0);
    }
}

TEST(tvCatiaViewTransformations, ZoomToRectangleShowsTheRectangle) {
    TestView view;
    tvCatiaViewTransformations t(view.Binding());
    // 200 x 200 pixels widened to the window's shape: 400 x 200 from (0, 50).
    const double x0 = VisibleX(view, 0), x1 = VisibleX(view, 400);
    const double y0 = VisibleY(view, 50), y1 = VisibleY(view, 250);
    t.ZoomToRectangle(100, 50, 300, 250);
    EXPECT_NEAR(VisibleX(view, 0), x0, 1e-9);
    EXPECT_NEAR(VisibleX(view, 1000), x1, 1e-9);
    EXPECT_NEAR(VisibleY(view, 0), y0, 1e-9);
    EXPECT_NEAR(VisibleY(view, 500), y1, 1e-9);
    EXPECT_EQ(view.services.Redraws(), 1);
}

TEST(tvCatiaViewTransformations, ZoomToRectangleAboutTheStoredMousePoint) {
    TestView view;
    view.services.clipping = true;
    tvCatiaViewTransformations t(view.Binding());
    // Nothing is picked (no view); the stored point at (600, 300) is re-centred, so the rectangle moves
    // by (-100, -50) with it.
    view.camera.SetMouseState(1, 600, 300, 0, 0, 0);
    t.ZoomToRectangle(100, 50, 300, 250);
    ExpectExtents(view.GetExtents(), {-12, -4, 2, 10});
    EXPECT_EQ(view.camera.m_mouseMode, 0);
}

TEST(tvCatiaViewTransformations, AnimatedFitSteps) {
    struct Case {
        const char* name;
        double half; // extents (-half, half) in x and y, r = 10
        long long triangles;
        int redraws;
    };
    const Case cases[] = {
        {"already fitted: at once", 10, 1000, 2},         {"twice as wide: 20 steps of 5 %", 20, 1000, 21},
        {"five times: capped at 30 steps", 50, 1000, 31}, {"half: 10 steps", 5, 1000, 11},
        {"large model: one step", 50, 200000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        view.services.triangles = c.triangles;
        view.SetExtents(-c.half, c.half, -c.half, c.half);
        tvCatiaViewTransformations t(view.Binding());
        t.AnimatedFit();
        EXPECT_EQ(view.services.Redraws(), c.redraws);
        ExpectExtents(view.GetExtents(), {-10, 10, -10, 10});
        ExpectExtents(view.services.frames.back(), {-10, 10, -10, 10});
    }
}

TEST(tvCatiaViewTransformations, AnimatedFitUndoesThePanning) {
    TestView view;
    view.services.clipping = true; // the view stays where it is, so only the panning is undone
    tvCatiaViewTransformations t(view.Binding());
    t.Pan({140, 130}, {100, 100});
    t.Rotate({130, 140}, {100, 100});
    t.Pan({90, 80}, {100, 100});
    t.AnimatedFit();
    TestView reference;
    tvCatiaViewTransformations r(reference.Binding());
    r.Rotate({130, 140}, {100, 100});
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view.camera.m_modelView[i], reference.camera.m_modelView[i], 1e-12) << i;
    for (double p : view.camera.m_panOffset)
        EXPECT_EQ(p, 0.0);
}

TEST(tvProEViewTransformations, PanAndZoomMoveTheWindow) {
    TestView view;
    tvProEViewTransformations t(view.Binding());
    t.Pan({110, 101}, {100, 100}); // a pixel's width of the window per pixel in x, its height in y
    ExpectExtents(view.GetExtents(), {-10.2, 9.8, -9.96, 10.04});
    view.SetExtents(-10, 10, -10, 10);
    t.Zoom({100, 110}, {100, 100}); // down: in by 0.4 each side
    ExpectExtents(view.GetExtents(), {-9.6, 9.6, -9.6, 9.6});
    view.SetExtents(-10, 10, -10, 10);
    t.Zoom({100, 700}, {100, 100}); // a step wider than the window: a tenth of it
    ExpectExtents(view.GetExtents(), {-8, 8, -8, 8});
    view.SetExtents(-0.25, 0.25, -0.25, 0.25);
    t.Zoom({100, 110}, {100, 100}); // would turn the window inside out
    ExpectExtents(view.GetExtents(), {-0.25, 0.25, -0.25, 0.25});
}

TEST(tvProEViewTransformations, WheelZoomsTowardsTheCursor) {
    TestView view;
    tvProEViewTransformations t(view.Binding());
    // Towards the user at three quarters of the width: in by a tenth, then a fifth of the cursor's
    // offset (250 pixels of 0.02) towards it.
    t.WheelZoom({750, 250}, -uiWheelDelta);
    ExpectExtents(view.GetExtents(), {-7, 9, -8, 8});
    view.SetExtents(-10, 10, -10, 10);
    t.WheelZoom({750, 125}, uiWheelDelta); // away: out by a tenth and away from the cursor
    ExpectExtents(view.GetExtents(), {-13, 11, -13, 11});
    // The wheel's delta is a signed 16-bit word.
    view.SetExtents(-10, 10, -10, 10);
    t.WheelZoom({500, 250}, 0xFF88); // -120
    ExpectExtents(view.GetExtents(), {-8, 8, -8, 8});
}

TEST(tvProEViewTransformations, ZoomToRectangleSteps) {
    struct Case {
        const char* name;
        long long triangles;
        int redraws;
    };
    // 100 x 50 pixels in a 1000 x 500 view: trunc(10 / 0.45) = 22 steps, capped at 15.
    const Case cases[] = {{"animated", 1000, 15}, {"200,000 triangles: one jump", 200000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        view.services.triangles = c.triangles;
        tvProEViewTransformations t(view.Binding());
        const double x0 = VisibleX(view, 100), x1 = VisibleX(view, 200);
        const double y0 = VisibleY(view, 100), y1 = VisibleY(view, 150);
        t.ZoomToRectangle(100, 100, 200, 150);
        EXPECT_EQ(view.services.Redraws(), c.redraws);
        EXPECT_NEAR(VisibleX(view, 0), x0, 1e-9);
        EXPECT_NEAR(VisibleX(view, 1000), x1, 1e-9);
        EXPECT_NEAR(VisibleY(view, 0), y0, 1e-9);
        EXPECT_NEAR(VisibleY(view, 500), y1, 1e-9);
        ExpectExtents(view.services.frames.back(), view.GetExtents());
    }
    // Equal steps: the first frame is a fifteenth of the way.
    TestView view;
    tvProEViewTransformations t(view.Binding());
    t.ZoomToRectangle(100, 100, 200, 150);
    EXPECT_NEAR(view.services.frames[0][0], -10 + (-8 + 10) / 15.0, 1e-12);
}

TEST(tvProEViewTransformations, AnimatedFitSteps) {
    struct Case {
        const char* name;
        double half;
        long long triangles;
        int redraws;
    };
    const Case cases[] = {
        // b = 1: trunc(1 / 0.45) = 2, outside 16..30, so 30 steps of size 0 and one more frame.
        {"already fitted", 10, 1000, 31},          {"ten times wider: trunc(10 / 0.45) = 22", 100, 1000, 23},
        {"ten times narrower: 22", 1, 1000, 23},   {"twice as wide: 4 becomes 30", 20, 1000, 31},
        {"large model: one step", 100, 200000, 2}, {"collapsed window: no division by zero", 0, 1000, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        view.services.triangles = c.triangles;
        view.SetExtents(-c.half, c.half, -c.half, c.half);
        double modelView[16];
        std::memcpy(modelView, view.camera.m_modelView, sizeof modelView);
        tvProEViewTransformations t(view.Binding());
        t.AnimatedFit();
        EXPECT_EQ(view.services.Redraws(), c.redraws);
        ExpectExtents(view.GetExtents(), {-10, 10, -10, 10});
        EXPECT_EQ(std::memcmp(modelView, view.camera.m_modelView, sizeof modelView), 0);
    }
}

} // namespace
