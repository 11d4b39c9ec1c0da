// Standard orientations, the animation's steps and the 4 x 4 maths under them, against values worked by
// hand.

#include "tvAnimation.h"
#include "tvStandardViews.h"

#include "hvpexGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double kTol = 1e-12;

void ExpectVec(const hvpexVec3& a, const hvpexVec3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The upper 3 x 3 block is orthonormal with determinant +1.
void ExpectRotation(const tvMatrix4& m) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(hvpexDot(m.Row(i), m.Row(j)), i == j ? 1.0 : 0.0, 1e-9);
    // Orthonormal rows alone would also admit a mirrored view. The triple product separates the
    // two: +1 for right-handed rows, -1 for a reflection.
    EXPECT_NEAR(hvpexDot(hvpexCross(m.Row(0), m.Row(1)), m.Row(2)), 1.0, 1e-9);
}

hvpexVec3 Unit(double x, double y, double z) {
    hvpexVec3 v(x, y, z);
    v.Normalize();
    return v;
}
} // namespace

TEST(tvMatrix4, RotationTurnsRightHandedAndInverts) {
    tvMatrix4 r = tvRotation(90.0, {0, 0, 1});
    ExpectVec(tvTransformPoint(r, {1, 0, 0}), {0, 1, 0});
    // The right-hand factor acts first, so a point is rotated and then translated.
    tvMatrix4 m = tvTranslation({1, 2, 3}) * r, inv;
    ASSERT_TRUE(tvInvert(m, &inv));
    ExpectVec(tvTransformPoint(inv * m, {4, -5, 6}), {4, -5, 6});
    tvMatrix4 zero;
    zero.m.fill(0.0);
    EXPECT_FALSE(tvInvert(zero, &inv));
    ExpectVec(tvRotateAbout({1, 0, 0}, {0, 0, 1}, std::numbers::pi / 2), {0, 1, 0});
}

// Window y grows downwards, so the model corner (10, 10) lands at pixel (200, 0). Depth runs from
// 0 to 1, which puts z = 0, halfway between -100 and 100, at 0.5. Going back, pixel (50, 25) is x
// = -10 + 50 / 200 x 20 = -5 and y = 10 - 25 / 100 x 20 = 5.
TEST(tvMatrix4, ProjectorMapsTheOrthoWindowToPixelsTopLeft) {
    tvMatrixProjector p(tvMatrix4::Identity(), tvOrtho(-10, 10, -10, 10, -100, 100), 200, 100);
    hvpexVec3 w, back;
    ASSERT_TRUE(p.Project({10, 10, 0}, &w));
    ExpectVec(w, {200, 0, 0.5});
    ASSERT_TRUE(p.Project({-10, -10, 0}, &w));
    ExpectVec(w, {0, 100, 0.5});
    ASSERT_TRUE(p.Unproject({50, 25, 0.5}, &back));
    ExpectVec(back, {-5, 5, 0});
}

TEST(tvStandardViews, SixRotationsWithTheListedScreenAxes) {
    struct Case {
        int index;
        hvpexVec3 right, up, towards;
    };
    const Case cases[] = {
        {1, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {2, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
        {3, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {4, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {5, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {6, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        tvMatrix4 m;
        ASSERT_TRUE(tvStandardViewMatrix(c.index, &m));
        ExpectRotation(m);
        // A modelview's rows are the eye's axes in model space.
        ExpectVec(m.Row(0), c.right, kTol);
        ExpectVec(m.Row(1), c.up, kTol);
        ExpectVec(m.Row(2), c.towards, kTol);
        ExpectVec(m.Translation(), {0, 0, 0}, kTol);
        EXPECT_EQ(m.m[15], 1.0);
    }
    // Indices outside 1 to 6 must return false without writing to the output, so a caller can keep
    // using the matrix it passed in.
    tvMatrix4 untouched = tvTranslation({1, 2, 3});
    for (int index : {0, 7, -1}) {
        EXPECT_FALSE(tvStandardViewMatrix(index, &untouched));
        EXPECT_EQ(untouched.Translation(), hvpexVec3(1, 2, 3));
    }
}

// Reset with clipping on: the plane's normal towards the viewer, model Z up (model Y when the normal lies
// along Z), no translation, the rest of the camera's matrix kept.
TEST(tvStandardViews, PlaneFacingViewLooksAlongTheNormal) {
    struct Case {
        const char* name;
        hvpexVec3 n, right, up;
    };
    const double s = std::sqrt(0.5);
    // In the diagonal case up is model Z less its part along the normal: (0, 0, 1) - s x (s, 0, s)
    // = (-0.5, 0, 0.5), which normalises to (-s, 0, s). Right is then up x normal = (0, 1, 0).
    const Case cases[] = {
        {"+X", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"+Z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"-Z", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {"XZ diagonal", {s, 0, s}, {0, 1, 0}, {-s, 0, s}},
    };
    // The camera starts with an arbitrary rotation and translation, so any part of them that
    // leaked into the result would break the checks below. Element 15 is set to 2 because the
    // usual 1 could not show whether it is carried over.
    tvMatrix4 camera = tvRotation(30, {1, 2, 3}) * tvTranslation({4, 5, 6});
    camera.m[15] = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tvMatrix4 m = tvPlaneFacingView(camera, c.n);
        ExpectRotation(m);
        ExpectVec(m.Row(0), c.right, kTol);
        ExpectVec(m.Row(1), c.up, kTol);
        ExpectVec(m.Row(2), c.n, kTol);
        ExpectVec(m.Translation(), {0, 0, 0}, kTol);
        EXPECT_EQ(m.m[15], 2.0);
    }
}

// Truncation decides the pan count: 23.79 gives 23 frames, not 24. A count of 0 skips the
// logarithms and leaves the defaults of 10 and 0.05.
TEST(tvAnimation, StepCountsFollowTheModelSize) {
    tvAnimation none(0);
    EXPECT_EQ(none.PanSteps(), 10);
    EXPECT_DOUBLE_EQ(none.Step(), 0.05);
    // 0.3 / ln(300000) x 1000 = 23.79; ln(350000) x 0.0035 = 0.04468.
    tvAnimation large(100000);
    EXPECT_EQ(large.PanSteps(), 23);
    EXPECT_NEAR(large.Step(), 0.04468, 1e-5);
}

// The starting translation (7, 8, 9) must not influence the path, since PanTo begins from zero. In
// view 3 the target (1, 2, 3) has eye coordinates (2, -1, 3), so the translation ends at (-2, 1,
// -3), animated or not, and the rotation rows stay as they were.
TEST(tvAnimation, PanPutsTheTargetOnTheEyeAxisInEqualSteps) {
    tvCameraState camera;
    ASSERT_TRUE(tvStandardViewMatrix(3, &camera.modelview));
    camera.modelview.SetTranslation({7, 8, 9});
    const hvpexVec3 target(1, 2, 3);
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        tvAnimation anim(100000);
        tvCameraState cam = camera;
        std::vector<hvpexVec3> moves;
        int frames = anim.PanTo(cam, target, animated,
                                [&](const tvCameraState& s) { moves.push_back(s.modelview.Translation()); });
        EXPECT_EQ(frames, animated ? 23 : 1);
        ASSERT_EQ(moves.size(), static_cast<size_t>(frames));
        ExpectVec(tvTransformPoint(cam.modelview, target), {0, 0, 0});
        // Each step one frames-th of the way from zero translation.
        ExpectVec(moves.front() * frames, moves.back());
        for (int r = 0; r < 3; ++r)
            ExpectVec(cam.modelview.Row(r), camera.modelview.Row(r), kTol);
    }
}

TEST(tvAnimation, ZoomCoversTheFractionAndLimitsLargeModels) {
    // Extents +-100, a box of half diagonal 5, fraction 0.75: e = 95 / 5 x 0.375 x 0.1 = 0.7125.
    const double box[6] = {0, 0, 0, 10, 0, 0};
    struct Case {
        long triangles;
        bool animated;
        int frames;
    };
    // With 120000 triangles the step is ln(420000) x 0.0035 = 0.0453, and 0.7125 / 0.0453 = 15.7
    // truncates to 15 frames. One triangle more passes the limit and caps the count at six. The
    // end extents are the same in each case because only the subdivision differs.
    const Case cases[] = {{120000, true, 15}, {120001, true, 6}, {120000, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triangles);
        tvCameraState cam{100, -100, 100, -100, 100, {}};
        tvAnimation anim(c.triangles);
        std::vector<double> lefts;
        int frames = anim.ZoomToBox(cam, box, 0.75, c.animated,
                                    [&](const tvCameraState& s) { lefts.push_back(s.left); });
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(lefts.size(), static_cast<size_t>(c.frames));
        // Three quarters of the way from -100 to -5.
        EXPECT_NEAR(cam.left, -28.75, 1e-9);
        EXPECT_NEAR(cam.right, 28.75, 1e-9);
        EXPECT_NEAR(cam.bottom, -28.75, 1e-9);
        EXPECT_NEAR(cam.top, 28.75, 1e-9);
    }
}

TEST(tvAnimation, ZoomIgnoresAnEmptyBoxAndJumpsWhenClose) {
    tvAnimation anim(0);
    tvCameraState cam{1, -1, 1, -1, 1, {}};
    const double empty[6] = {1, 1, 1, 1, 1, 1.000001};
    EXPECT_EQ(anim.ZoomToBox(cam, empty, 0.75, true, nullptr), 0);
    EXPECT_EQ(cam.left, -1.0);
    // A box smaller than step x radius counts as step x radius (0.05); the extents 0.06 are near: a jump.
    cam = {1, -0.06, 0.06, -0.06, 0.06, {}};
    const double tiny[6] = {0, 0, 0, 0.02, 0, 0};
    int frames = 0;
    // e = (0.06 - 0.05) / 0.05 x 0.375 x 0.1 = 0.0075, and 0.0075 / 0.05 truncates to 0 steps. The
    // jump goes all the way to 0.05 and ignores the fraction of 0.75.
    EXPECT_EQ(anim.ZoomToBox(cam, tiny, 0.75, true, [&](const tvCameraState&) { ++frames; }), 1);
    EXPECT_EQ(frames, 1);
    EXPECT_DOUBLE_EQ(cam.left, -0.05);
    EXPECT_DOUBLE_EQ(cam.top, 0.05);
}

TEST(tvAnimation, RotateToMakesTheDirectionTheThirdRow) {
    tvAnimation anim(1000);
    tvCameraState cam;
    cam.modelview.SetTranslation({3, 4, 5});
    cam.modelview.m[15] = 1.0;
    // One animation object serves the whole list, so each turn starts from the direction the last
    // one stored. Going from +Y to -Y covers a turn between opposite directions, where the cross
    // product gives no axis.
    const hvpexVec3 targets[] = {Unit(1, 2, 3), {0, 1, 0}, {0, -1, 0}, Unit(-1, 0.5, -2)};
    for (const hvpexVec3& v : targets) {
        for (bool animated : {false, true}) {
            int frames = 0;
            anim.RotateTo(cam, v, animated, [&](const tvCameraState&) { ++frames; });
            ExpectVec(cam.modelview.Row(2), v, 1e-9);
            ExpectRotation(cam.modelview);
            ExpectVec(cam.modelview.Translation(), {0, 0, 0}, kTol);
            ExpectVec(anim.Direction(), v, kTol);
            // The second call turns by angle 0: one frame.
            if (animated) {
                EXPECT_EQ(frames, 1);
            }
        }
    }
}

TEST(tvAnimation, AnimatedTurnTakesStepsByAngle) {
    tvAnimation anim(0); // step 0.05 of a half turn
    tvCameraState cam;
    int frames = 0;
    // 90 degrees: h / pi = 0.25, 5 steps.
    anim.RotateTo(cam, {1, 0, 0}, true, [&](const tvCameraState&) { ++frames; });
    EXPECT_EQ(frames, 5);
    ExpectVec(cam.modelview.Row(2), {1, 0, 0});
}

TEST(tvAnimation, TurnToTheOppositeUsesTheFallbackAxis) {
    tvAnimation anim(0);
    tvCameraState cam;
    anim.RotateTo(cam, {0, 0, -1}, false, nullptr);
    ExpectVec(cam.modelview.Row(2), {0, 0, -1});
    // The fallback axis is X: Y turns to -Y.
    ExpectVec(cam.modelview.Row(1), {0, -1, 0});
    ExpectVec(tvTurnAxis({0, 1, 0}, {0, -1, 0}), {1, 0, 0}, kTol);
    // Equal directions need an axis as well, although they turn by angle 0. For +X the fallback is
    // Y, because X itself is not normal to it.
    ExpectVec(tvTurnAxis({1, 0, 0}, {1, 0, 0}), {0, 1, 0}, kTol);
}

TEST(tvAnimation, RotateToOppositeLooksFromTheOtherSideAndKeepsTheDirection) {
    struct Case {
        hvpexVec3 v;
    };
    // The three directions lie at 0, 90 and 45 degrees from the starting +Z, so the turns made are
    // 180, 270 and 225 degrees, each ending at -v. Direction() still reports +Z because the stored
    // direction is not updated.
    const Case cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {Unit(0, 1, 1)}};
    for (const Case& c : cases) {
        tvAnimation anim(0);
        tvCameraState cam;
        anim.RotateToOpposite(cam, c.v, false, nullptr);
        ExpectVec(cam.modelview.Row(2), -c.v, 1e-9);
        ExpectVec(anim.Direction(), {0, 0, 1}, kTol);
    }
}
