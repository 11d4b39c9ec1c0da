// The clipping plane's geometry on the model box (0, 0, 0)-(10, 20, 30), worked by hand.

#include "tvClippingPlaneGeometry.h"

#include "hvpexGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
const double kBox[6] = {0, 0, 0, 10, 20, 30};
// Half the box's diagonal, from the half sides 5, 10 and 15: about 18.708.
const double kRadius = std::sqrt(25.0 + 100.0 + 225.0);

void ExpectVec(const hvpexVec3& a, const hvpexVec3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Looks down -Z: model (x, y) at window ((x + 10) x 10, 200 - (y + 10) x 10).
tvMatrixProjector TopProjector() {
    return tvMatrixProjector(tvMatrix4::Identity(), tvOrtho(-10, 10, -10, 10, -100, 100), 200, 200);
}

// Each test starts from a fresh plane on kBox, with its point at (5, 10, 15.005) and its normal
// along +Z.
class tvClipPlane : public ::testing::Test {
protected:
    void SetUp() override { plane.InitFromBox(kBox); }
    tvClippingPlaneGeometry plane;
};
} // namespace

TEST_F(tvClipPlane, InitFromBoxGivesThePlaneCubeAndSquare) {
    // The point starts 0.005 above the box centre (5, 10, 15).
    ExpectVec(plane.GetPoint(), {5, 10, 15.005});
    ExpectVec(plane.GetNormal(), {0, 0, 1});
    EXPECT_NEAR(plane.Radius(), kRadius, 1e-12);
    // The cube has the same half side on all axes, 15.15, which is 1.01 times the box's longest
    // half side of 15.
    const double cube[6] = {5 - 15.15, 10 - 15.15, 15 - 15.15, 5 + 15.15, 10 + 15.15, 15 + 15.15};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(plane.CubeBox()[i], cube[i], 1e-12);
    // The reference direction is -X, so the corners lie on the diagonals at 1.35 x radius.
    const double h = 1.35 * kRadius / std::sqrt(2.0);
    const hvpexVec3 c(5, 10, 15.005);
    ExpectVec(plane.Corners()[0], c + hvpexVec3(h, -h, 0));
    ExpectVec(plane.Corners()[1], c + hvpexVec3(-h, -h, 0));
    ExpectVec(plane.Corners()[2], c + hvpexVec3(-h, h, 0));
    ExpectVec(plane.Corners()[3], c + hvpexVec3(h, h, 0));
    ExpectVec(plane.Centre(), c);
    hvpexVec3 c2, c1, c0;
    // The out parameters run from corner 2 down to corner 0, so checking both ends shows a
    // reversed order.
    plane.GetCorners(&c2, &c1, &c0);
    ExpectVec(c2, plane.Corners()[2]);
    ExpectVec(c0, plane.Corners()[0]);
}

// GL keeps the points where ax + by + cz + d is at least 0. With (0, 0, -1, 15.005 + shift) that
// is every z up to 15.005 + shift, so the kept side reaches slightly past the plane. After the
// flip it is every z from 15.005 - shift, again past the plane by the same amount, here about
// 3.7e-5.
TEST_F(tvClipPlane, ClipEquationKeepsTheSideOppositeTheNormalPastTheOffset) {
    const double shift = 2e-6 * kRadius;
    std::array<double, 4> eq = plane.ClipEquation();
    EXPECT_EQ(eq[0], 0.0);
    EXPECT_EQ(eq[1], 0.0);
    EXPECT_EQ(eq[2], -1.0);
    EXPECT_NEAR(eq[3], 15.005 + shift, 1e-12);
    ASSERT_EQ(plane.Flip(), 0);
    eq = plane.ClipEquation();
    EXPECT_EQ(eq[2], 1.0);
    EXPECT_NEAR(eq[3], -(15.005 - shift), 1e-12);
    // A box too small for 1e-6 x radius to matter shifts by 2 x 5e-6.
    const double small[6] = {0, 0, 0, 1, 1, 1};
    // The radius is about 0.866, so 1e-6 times it is below the floor of 5e-6. The positive result
    // also shows that a new box undoes the flip above.
    plane.InitFromBox(small);
    EXPECT_NEAR(plane.ClipEquation()[3], 0.505 + 1e-5, 1e-12);
}

TEST_F(tvClipPlane, FarPointOnAPlaneThroughTheModelIsRecentred) {
    // The point lies 185 from the box centre, beyond 2.5 x 15.15 = 37.875, so it is moved within
    // the plane x = 5 to (5, 10, 15). The normal of length 2 comes back as a unit vector. The
    // second point is 35 away and stays.
    ASSERT_EQ(plane.SetPlane({5, 10, 200}, {2, 0, 0}), 0);
    ExpectVec(plane.GetPoint(), {5, 10, 15});
    ExpectVec(plane.GetNormal(), {1, 0, 0});
    // Within 2.5 half sides the point stays.
    ASSERT_EQ(plane.SetPlane({5, 10, 50}, {1, 0, 0}), 0);
    ExpectVec(plane.GetPoint(), {5, 10, 50});
}

TEST_F(tvClipPlane, ZeroOrBrokenNormalIsRefusedAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero normal, one too short to give a direction, and one with a NaN. The last needs its own
    // case because a NaN makes every ordered comparison false, so a plain test for a short length
    // would let it through.
    const hvpexVec3 bad[] = {{0, 0, 0}, {1e-9, 0, 0}, {nan, 0, 1}};
    for (const hvpexVec3& n : bad) {
        EXPECT_EQ(plane.SetPlane({1, 2, 3}, n), kTvStrFailedToDrawPlane);
        // The state is checked after each refusal, since a half-applied plane would leave the
        // point, square and clip equation disagreeing.
        ExpectVec(plane.GetPoint(), {5, 10, 15.005});
        ExpectVec(plane.GetNormal(), {0, 0, 1});
        ExpectVec(plane.Centre(), {5, 10, 15.005});
        EXPECT_FALSE(std::isnan(plane.ClipEquation()[3]));
    }
    EXPECT_EQ(plane.SetPlane({nan, 0, 0}, {0, 0, 1}), kTvStrFailedToDrawPlane);
}

// Each hit is a depth followed by its names. The smallest depth wins: among 10, 3 and 7 the hit at
// 3 decides, and its name 400 gives the point. The first name of a hit is skipped, so a lone 200
// yields nothing although 200 after -1 is the square. Within one hit a handle beats the square,
// even when the square's name comes first.
TEST(tvClipPick, NearestHitDecidesAndTheSquareOnlyAlone) {
    struct Case {
        const char* name;
        std::vector<tvClipPickHit> hits;
        tvClipElement expected;
    };
    const Case cases[] = {
        {"square and arrow", {{10, {-1, 200, 300}}}, tvClipElement::Arrow},
        {"square alone", {{10, {-1, 200}}}, tvClipElement::Square},
        {"nearest wins", {{10, {-1, 200}}, {3, {-1, 400}}, {7, {-1, 500}}}, tvClipElement::Point},
        {"first handle name decides", {{1, {-1, 700, 600}}}, tvClipElement::Centre},
        {"only the first name", {{1, {200}}}, tvClipElement::None},
        {"no hit", {}, tvClipElement::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tvClippingPlaneGeometry::ResolvePick(c.hits), c.expected);
    }
}

// A new pick replaces the earlier one, and a pick of None releases whatever was engaged.
TEST_F(tvClipPlane, PickOutcomesSetOneElement) {
    plane.TakePick(tvClipElement::Centre);
    EXPECT_TRUE(plane.IsActive());
    EXPECT_TRUE(plane.On(tvClipElement::Centre));
    plane.TakePick(tvClipElement::Arrow);
    EXPECT_TRUE(plane.On(tvClipElement::Arrow));
    EXPECT_FALSE(plane.On(tvClipElement::Centre));
    plane.TakePick(tvClipElement::None);
    EXPECT_FALSE(plane.IsActive());
    EXPECT_FALSE(plane.On(tvClipElement::Arrow));
}

TEST_F(tvClipPlane, ShowingThePlaneLeavesNothingEngaged) {
    plane.ToggleVisible();
    EXPECT_TRUE(plane.IsVisible());
    EXPECT_TRUE(plane.HandlesShown());
    EXPECT_FALSE(plane.IsActive());
    // So a left drag right after showing it moves nothing and goes on to the navigation.
    tvMatrixProjector proj = TopProjector();
    // The press is not followed by TakePick, so no element is engaged when the move arrives.
    plane.LButtonDown(100, 100);
    EXPECT_EQ(plane.MouseMove(kTvLeftButton, 130, 100, proj, kRadius, kRadius).element, tvClipElement::None);
    ExpectVec(plane.GetPoint(), {5, 10, 15.005});
    // Hiding the plane must also release an engaged element, or a later drag would move a plane
    // nobody sees.
    plane.TakePick(tvClipElement::Square);
    plane.ToggleVisible();
    EXPECT_FALSE(plane.IsVisible());
    EXPECT_FALSE(plane.IsActive());
}

TEST_F(tvClipPlane, SquareDragMovesByTheMouseAlongTheNormalForwardUpTo150Degrees) {
    // Normal +X seen from above: 10 pixels a unit along window x. H = radius, so the zoom factor is 1.
    ASSERT_EQ(plane.SetPlane({5, 10, 15}, {1, 0, 0}), 0);
    tvMatrixProjector proj = TopProjector();
    struct Case {
        int dx, dy;
        double moved; // the mouse's component along the normal, in model units, with the sign of the rule
    };
    // (-10, 17) lies at 120.5 degrees to +x, (-19, 7) at 159.8 degrees, (10, 0) along it.
    const Case cases[] = {{-10, 17, 1.0}, {-19, 7, -1.9}, {10, 0, 1.0}, {0, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // The plane is not reset between cases, so x runs 5, 6, 4.1, 5.1, 5.1 and each case is
        // measured from where the last one ended.
        const double x0 = plane.GetPoint().x;
        plane.LButtonDown(100, 100);
        plane.TakePick(tvClipElement::Square);
        tvClipDrag drag = plane.MouseMove(kTvLeftButton, 100 + c.dx, 100 + c.dy, proj, kRadius, kRadius);
        EXPECT_EQ(drag.element, tvClipElement::Square);
        EXPECT_TRUE(drag.accepted);
        EXPECT_NEAR(drag.step, c.moved, 1e-9);
        ExpectVec(plane.GetPoint(), {x0 + c.moved, 10, 15});
        plane.LButtonUp(100 + c.dx, 100 + c.dy);
    }
}

TEST_F(tvClipPlane, SquareDragStopsAtTheEnlargedCube) {
    // The enlarged cube reaches x = 5 + 2.5 x 15.15 = 42.875.
    ASSERT_EQ(plane.SetPlane({42, 10, 15}, {1, 0, 0}), 0);
    tvMatrixProjector proj = TopProjector();
    plane.LButtonDown(100, 100);
    plane.TakePick(tvClipElement::Square);
    // 20 pixels would bring x to 44, beyond 42.875. The whole step is refused; the plane does not
    // move up to the edge.
    tvClipDrag drag = plane.MouseMove(kTvLeftButton, 120, 100, proj, kRadius, kRadius);
    EXPECT_FALSE(drag.accepted);
    ExpectVec(plane.GetPoint(), {42, 10, 15});
}

// Seen end on, the normal projects to a single window point and has no direction on the screen.
// Dividing by that zero length would put NaN into the plane, hence the check of the clip equation.
TEST_F(tvClipPlane, SquareDragWithTheNormalEndOnMovesNothing) {
    tvMatrixProjector proj = TopProjector(); // the normal +Z points at the viewer
    plane.LButtonDown(100, 100);
    plane.TakePick(tvClipElement::Square);
    plane.MouseMove(kTvLeftButton, 140, 100, proj, kRadius, kRadius);
    ExpectVec(plane.GetPoint(), {5, 10, 15.005});
    EXPECT_FALSE(std::isnan(plane.ClipEquation()[3]));
}

TEST_F(tvClipPlane, ArcTurnKeepsTheSquareAboutThePointAndTheNormalUnit) {
    tvMatrixProjector proj = TopProjector();
    // The view extents of plus and minus the radius give a half height equal to the radius, so the
    // scale is about 6.55 and the arrow about 6.88 long.
    const tvClipHandles& h = plane.UpdateHandles(kRadius, -kRadius);
    ExpectVec(h.u, {-1, 0, 0});
    ExpectVec(h.v, {0, 1, 0});
    EXPECT_NEAR(h.scale, 0.35 * kRadius, 1e-12);
    EXPECT_NEAR(h.arrowLength, 1.05 * h.scale, 1e-12);
    ExpectVec(h.arrowTip, plane.GetPoint() + hvpexVec3(0, 0, h.arrowLength));
    // The u-arc's handle runs along v (window y): a drag of 40 pixels down the screen along it.
    plane.LButtonDown(100, 100);
    plane.TakePick(tvClipElement::UArc);
    // Taken before the drag: a turn about the point must keep each corner's distance to it.
    hvpexVec3 sideBefore = plane.Corners()[0] - plane.GetPoint();
    EXPECT_EQ(plane.MouseMove(kTvLeftButton, 100, 60, proj, kRadius, kRadius).element, tvClipElement::UArc);
    // f = H / r x 40 x 0.5 degrees = 20 degrees about u = -X.
    const double a = 20.0 * 0.017453292519943295;
    ExpectVec(plane.GetNormal(), tvRotateAbout({0, 0, 1}, {-1, 0, 0}, a));
    EXPECT_NEAR(plane.GetNormal().Length(), 1.0, 1e-12);
    // A zero dot product means the corner still lies in the turned plane; the equal length shows
    // the square was neither stretched nor shifted.
    for (const hvpexVec3& c : plane.Corners()) {
        EXPECT_NEAR(hvpexDot(c - plane.GetPoint(), plane.GetNormal()), 0.0, 1e-9);
        EXPECT_NEAR((c - plane.GetPoint()).Length(), sideBefore.Length(), 1e-9);
    }
    ExpectVec(plane.Centre(), plane.GetPoint());
}

// At half a degree a pixel, +Z leans towards +X to about (0.174, 0, 0.985). The plane's point is
// the pivot and must stay.
TEST_F(tvClipPlane, ArrowDragTurnsTheNormalAboutTheScreenAxes) {
    // Seen from +Z the screen axes are X and Y; 20 pixels right turn the normal 10 degrees about Y.
    tvMatrixProjector proj = TopProjector();
    plane.LButtonDown(100, 100);
    plane.TakePick(tvClipElement::Arrow);
    plane.MouseMove(kTvLeftButton, 120, 100, proj, kRadius, kRadius);
    const double a = 10.0 * 0.017453292519943295;
    ExpectVec(plane.GetNormal(), {std::sin(a), 0, std::cos(a)});
    ExpectVec(plane.GetPoint(), {5, 10, 15.005});
}

// A click on the point brings the square to the point; a click on the centre brings the point to
// the square's centre. SetPlane puts the square around the box centre, 3 units from the point at x
// = 8, so both moves can be seen.
TEST_F(tvClipPlane, ClickOnThePointOrCentreRecentres) {
    ASSERT_EQ(plane.SetPlane({8, 10, 15}, {0, 0, 1}), 0);
    ExpectVec(plane.Centre(), {5, 10, 15});
    plane.LButtonDown(50, 50);
    plane.TakePick(tvClipElement::Point);
    // One pixel of movement between press and release still counts as a click.
    EXPECT_EQ(plane.LButtonUp(51, 50), tvClipRelease::CentredSquare);
    ExpectVec(plane.Centre(), {8, 10, 15});
    EXPECT_FALSE(plane.IsActive());
    // Separates point and centre again, since the first click has just brought them together.
    ASSERT_EQ(plane.SetPlane({8, 10, 15}, {0, 0, 1}), 0);
    plane.LButtonDown(50, 50);
    plane.TakePick(tvClipElement::Centre);
    EXPECT_EQ(plane.LButtonUp(50, 51), tvClipRelease::PlaneToCentre);
    ExpectVec(plane.GetPoint(), {5, 10, 15});
    // A release 2 pixels away is a drag, not a click.
    plane.LButtonDown(50, 50);
    plane.TakePick(tvClipElement::Point);
    EXPECT_EQ(plane.LButtonUp(52, 50), tvClipRelease::None);
}

// UpdateHandles comes first because the arcs are built from the handle base, size and axes it
// sets. Each point must lie at the handle size from the base and in the plane across the arc's
// axis.
TEST_F(tvClipPlane, ArcPointsMakeAQuarterTurnAtHandleSize) {
    const tvClipHandles& h = plane.UpdateHandles(kRadius, -kRadius);
    for (tvClipElement arc : {tvClipElement::VArc, tvClipElement::UArc}) {
        auto pts = plane.ArcPoints(arc);
        const hvpexVec3& axis = arc == tvClipElement::VArc ? h.v : h.u;
        for (const hvpexVec3& p : pts) {
            EXPECT_NEAR((p - h.base).Length(), h.size, 1e-9);
            EXPECT_NEAR(hvpexDot(p - h.base, axis), 0.0, 1e-9);
        }
        // The first and last arms are perpendicular, as the ends of a quarter turn must be.
        hvpexVec3 a = pts.front() - h.base, b = pts.back() - h.base;
        EXPECT_NEAR(hvpexDot(a, b), 0.0, 1e-9);
    }
}
