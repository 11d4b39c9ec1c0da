/*
 * Cuts bodies made from small triangle soups with a plane and checks the section faces: their
 * number, their loops, the points of a loop and the signed area that tells its direction. Cut runs
 * the steps in the order they need, the grid before the cut, and the faces are read back from the
 * body. Outer loops run clockwise seen from the side the normal points to and inner ones
 * counter-clockwise, so their areas are negative and positive. Later tests feed facets or
 * hand-made loops straight to the cutting, joining and cleaning steps, then destroy the loops left
 * in the list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "hvpexCursorList.h"
#include "hvpexCutFacetsIntoLoops.h"
#include "hvpexKdTreeGrid.h"
#include "hvpexLibBody.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexPlaneFrame.h"
#include "hvpexSectionFace.h"
#include "hvpexTestMath.h"
#include "hvpexTestSolids.h"

namespace {

using hvpexTest::BuildBody;
using hvpexTest::Soup;

std::vector<hvpexLibFacet*> AllFacets(hvpexLibBody* body) {
    std::vector<hvpexLibFacet*> out;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            out.push_back(body->GetFace(i)->GetFacet(k));
    return out;
}

// The point is taken by value because the body's CutByPlane may move it. Clearing first keeps the
// faces of an earlier cut out of the counts.
int Cut(hvpexLibBody* body, hvpexVec3 point, const hvpexVec3& normal) {
    EXPECT_EQ(body->BuildSectionGrid(), 0);
    body->ClearSectionFaces();
    return body->CutByPlane(point, normal);
}

// Signed area in the plane frame (u, v, normal right-handed): positive when counter-clockwise seen from the
// side the normal points to.
double SignedArea(const hvpexLoop& loop, const hvpexVec3& normal) {
    hvpexPlaneFrame frame(normal, loop.GetPointVec(0));
    std::vector<double> xy;
    loop.ToPlanePoints(frame, xy);
    const int n = loop.GetPointCount();
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        // The last point is paired with the first, which closes the polygon. A unit square (0, 0),
        // (1, 0), (1, 1), (0, 1) adds 0 + 1 + 1 + 0 = 2, so the area is +1 for this
        // counter-clockwise walk.
        int j = (i + 1) % n;
        twice += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    return 0.5 * twice;
}

double PolygonArea(double radius, int n) {
    return hvpexTest::RegularPolygonArea(radius, n);
}

bool HasPoint(const hvpexLoop& loop, const hvpexVec3& p) {
    return loop.IsLoopPoint(p) != 0;
}

// The loop is allocated here and freed through the list it is put in. A closed loop does not
// repeat its first point at the end: the flag alone says that it closes.
hvpexLoop* MakeLoop(const std::vector<hvpexVec3>& points, int closed) {
    hvpexLoop* loop = new hvpexLoop();
    for (const hvpexVec3& p : points)
        loop->AppendPoint(p);
    loop->SetClosed(closed);
    return loop;
}

} // namespace

TEST(PlaneSection, BoxOfTwoTrianglesPerSideGivesEightPointLoop) {
    auto body = BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    ASSERT_EQ(Cut(body.get(), {0.5, 0.5, 0.5}, {0, 0, 1}), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    hvpexSectionFace* face = body->GetSectionFace(0);
    hvpexLoop* outer = face->GetOuterLoop();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->IsClosed(), 1);
    // Four points lie on the upright edges and four where the plane crosses the diagonals of the
    // side walls; the latter stay although they lie on straight runs.
    EXPECT_EQ(outer->GetPointCount(), 8);
    EXPECT_EQ(face->GetInnerLoopCount(), 0);
    for (hvpexVec3 corner :
         {hvpexVec3(0, 0, 0.5), hvpexVec3(1, 0, 0.5), hvpexVec3(1, 1, 0.5), hvpexVec3(0, 1, 0.5),
          hvpexVec3(0.5, 0, 0.5), hvpexVec3(1, 0.5, 0.5), hvpexVec3(0.5, 1, 0.5), hvpexVec3(0, 0.5, 0.5)})
        EXPECT_TRUE(HasPoint(*outer, corner)) << corner.x << " " << corner.y;
    EXPECT_LT(SignedArea(*outer, {0, 0, 1}), 0.0);
    EXPECT_NEAR(std::fabs(SignedArea(*outer, {0, 0, 1})), 1.0, 1e-9);
    // The facets are left unmarked.
    for (hvpexLibFacet* f : AllFacets(body.get()))
        EXPECT_EQ(f->IsVisited(), 0);
}

TEST(PlaneSection, TubeAcrossItsAxisGivesOuterAndInnerLoop) {
    const int n = 32;
    auto body = BuildBody(hvpexTest::Tube(10, 8, 20, n, 2));
    const hvpexVec3 normal(0, 0, 1);
    ASSERT_EQ(Cut(body.get(), {0.3, 0.2, 7.5}, normal), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    hvpexSectionFace* face = body->GetSectionFace(0);
    ASSERT_EQ(face->GetInnerLoopCount(), 1);
    hvpexLoop* outer = face->GetOuterLoop();
    hvpexLoop* inner = face->GetInnerLoop(0);
    // Corners and diagonal crossings of the wall quads.
    EXPECT_EQ(outer->GetPointCount(), 2 * n);
    EXPECT_EQ(inner->GetPointCount(), 2 * n);
    // Outer clockwise, inner counter-clockwise seen from the normal's side; the outer one is the outer wall.
    EXPECT_NEAR(SignedArea(*outer, normal), -PolygonArea(10, n), 1e-6);
    EXPECT_NEAR(SignedArea(*inner, normal), PolygonArea(8, n), 1e-6);
    EXPECT_EQ(inner->GetParent(), outer);
    for (int i = 0; i < inner->GetPointCount(); ++i)
        EXPECT_NEAR(inner->GetPointVec(i).z, 7.5, 1e-9);
}

TEST(PlaneSection, TubeAlongItsAxisGivesTwoFaces) {
    auto body = BuildBody(hvpexTest::Tube(10, 8, 20, 32, 2));
    ASSERT_EQ(Cut(body.get(), {0.3, 0, 10}, {1, 0, 0}), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 2);
    double total = 0.0;
    for (int i = 0; i < 2; ++i) {
        hvpexSectionFace* face = body->GetSectionFace(i);
        EXPECT_EQ(face->Id(), i);
        EXPECT_EQ(face->GetInnerLoopCount(), 0);
        EXPECT_EQ(face->GetOuterLoop()->IsClosed(), 1);
        EXPECT_LT(SignedArea(*face->GetOuterLoop(), {1, 0, 0}), 0.0);
        total += std::fabs(SignedArea(*face->GetOuterLoop(), {1, 0, 0}));
    }
    // Two strips of length 20 and a width of about R - r.
    EXPECT_NEAR(total, 2 * 20 * 2.0, 2.0);
}

TEST(PlaneSection, IslandInsideAHoleBecomesAFaceOfTheNextLevel) {
    // Tube in tube: the inner tube's outer wall is an island inside the outer tube's hole.
    Soup s = hvpexTest::Tube(10, 8, 20, 24);
    Soup t = hvpexTest::Tube(5, 3, 20, 24);
    for (size_t i = 0; i < t.Size(); ++i)
        s.Add(t.triangles[i][0], t.triangles[i][1], t.triangles[i][2], 4 + t.faceIds[i]);
    auto body = BuildBody(s);
    ASSERT_EQ(Cut(body.get(), {0.3, 0.2, 7.5}, {0, 0, 1}), 0);
    // Four nested loops of radius 10, 8, 5 and 3 pair up from the outside: 10 with 8 as the first
    // face, then 5 with 3 as the second.
    ASSERT_EQ(body->GetSectionFaceCount(), 2);
    for (int i = 0; i < 2; ++i) {
        hvpexSectionFace* face = body->GetSectionFace(i);
        // Both faces have the id 0, so an id does not tell the faces of one section apart; the
        // index into the body does.
        EXPECT_EQ(face->Id(), 0); // numbered within its pass
        ASSERT_EQ(face->GetInnerLoopCount(), 1);
        EXPECT_LT(SignedArea(*face->GetOuterLoop(), {0, 0, 1}), 0.0);
        EXPECT_GT(SignedArea(*face->GetInnerLoop(0), {0, 0, 1}), 0.0);
    }
    EXPECT_NEAR(std::fabs(SignedArea(*body->GetSectionFace(1)->GetOuterLoop(), {0, 0, 1})),
                PolygonArea(5, 24), 1e-6);
}

TEST(PlaneSection, BoxMissingOneSideGivesOneJoinedOpenLoop) {
    Soup box = hvpexTest::BoxPlate(1, 1, 1);
    Soup open;
    for (size_t i = 0; i < box.Size(); ++i)
        if (box.faceIds[i] != 1)
            open.Add(box.triangles[i][0], box.triangles[i][1], box.triangles[i][2], box.faceIds[i]);
    auto body = BuildBody(open);
    ASSERT_EQ(Cut(body.get(), {0.5, 0.5, 0.5}, {1, 0, 0}), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    hvpexLoop* loop = body->GetSectionFace(0)->GetOuterLoop();
    EXPECT_EQ(loop->IsClosed(), 0);
    // Up one wall, across the bottom, down the other: the open ends lie at the missing top.
    ASSERT_GE(loop->GetPointCount(), 4);
    hvpexVec3 a = loop->GetPointVec(0), b = loop->GetPointVec(loop->GetPointCount() - 1);
    EXPECT_NEAR(a.z, 1.0, 1e-9);
    EXPECT_NEAR(b.z, 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(a.y - b.y), 1.0, 1e-9);
    EXPECT_TRUE(HasPoint(*loop, {0.5, 0, 0}));
    EXPECT_TRUE(HasPoint(*loop, {0.5, 1, 0}));
}

TEST(PlaneSection, PlaneMissingTheBodyGives1005AndNoMarks) {
    auto body = BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    EXPECT_EQ(Cut(body.get(), {0, 0, 5}, {0, 0, 1}), 1005);
    EXPECT_EQ(body->GetSectionFaceCount(), 0);
    // Marks set while looking for cut facets must be gone after this failing return too, or the
    // next cut would start with facets already visited.
    for (hvpexLibFacet* f : AllFacets(body.get()))
        EXPECT_EQ(f->IsVisited(), 0);
}

TEST(PlaneSection, TangentContactGivesNoFace) {
    auto body = BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    // Touches the box at its corner (1, 1, 1) only.
    EXPECT_EQ(Cut(body.get(), {1, 1, 1}, {1, 1, 1}), 0);
    // The box reaches x + y + z = 3 at that corner and nowhere else. Contact in a single point is
    // a success without a face, unlike the 1005 for a plane that misses.
    EXPECT_EQ(body->GetSectionFaceCount(), 0);
}

TEST(PlaneSection, PointNearZeroIsMovedAndNormalIsNormalised) {
    auto body = BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    // Cut is not used here, since it works on a copy of the point and the change made by
    // CutByPlane would be lost.
    ASSERT_EQ(body->BuildSectionGrid(), 0);
    hvpexVec3 point(0.5, 3e-6, 0.5);
    ASSERT_EQ(body->CutByPlane(point, {0, 0, 250}), 0);
    EXPECT_EQ(point.y, 1e-5);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    hvpexVec3 n;
    body->GetSectionFace(0)->GetNormal(n);
    EXPECT_NEAR(n.Length(), 1.0, 1e-12);
    EXPECT_EQ(body->GetSectionFace(0)->GetOuterLoopPointCount(), 8);
    // The grid's own cut normalises too (a run's unit scale scales the normal it is given).
    hvpexLoopList loops;
    ASSERT_EQ(body->GetCurrentGrid()->CutByPlane({0.5, 0.5, 0.5}, {0, 0, 1e3}, &loops), 0);
    ASSERT_EQ(loops.GetCount(), 1);
    EXPECT_EQ(loops.GetAt(0)->GetPointCount(), 8);
    hvpexDestroyLoops(&loops);
}

TEST(PlaneSection, CutPointsWithinMergeDistanceKeepTheFirstMade) {
    // The y = 0 side ends 0.0003 beyond the x = 1 side: an unwelded seam whose cut points must merge.
    Soup s = hvpexTest::BoxPlate(1, 1, 1);
    for (size_t i = 0; i < s.Size(); ++i)
        if (s.faceIds[i] == 2)
            for (hvpexVec3& p : s.triangles[i])
                if (p.x == 1.0) p.x = 1.0003;
    auto body = BuildBody(s);
    std::vector<hvpexLibFacet*> facets = AllFacets(body.get());
    struct Case {
        bool sideFirst;
        double cornerX;
    };
    // The body's face 3 is the x = 1 side. Its facets go first in one case and last in the other,
    // so the shared corner is first made at x = 1.0 or at x = 1.0003, and that first point has to
    // survive.
    for (Case c : {Case{true, 1.0}, Case{false, 1.0003}}) {
        std::vector<hvpexLibFacet*> order;
        for (hvpexLibFacet* f : facets)
            if ((f->GetFace()->Id() == 3) == c.sideFirst) order.push_back(f);
        for (hvpexLibFacet* f : facets)
            if ((f->GetFace()->Id() == 3) != c.sideFirst) order.push_back(f);
        hvpexCursorList list;
        // Starting at the tail keeps the facets in the chosen order. Going through the grid would
        // leave that order, and so the surviving point, to the grid.
        list.SeekTail();
        for (hvpexLibFacet* f : order)
            if (f->IsCutByPlane({0.5, 0.5, 0.5}, {0, 0, 1})) list.InsertAfterCursor(f);
        hvpexLoopList loops;
        ASSERT_EQ(hvpexCutFacetsIntoLoops({0.5, 0.5, 0.5}, {0, 0, 1}, &list, &loops), 0);
        ASSERT_EQ(loops.GetCount(), 1);
        const hvpexLoop& loop = *loops.GetAt(0);
        EXPECT_EQ(loop.IsClosed(), 1);
        // Unmerged, the seam would give two points 0.0003 apart at that corner: nine points in
        // all, or a loop left open.
        EXPECT_EQ(loop.GetPointCount(), 8);
        EXPECT_TRUE(HasPoint(loop, {c.cornerX, 0, 0.5})) << c.cornerX;
        // 2.0003 - cornerX is the other candidate: 1.0003 when 1.0 was kept, and 1.0 when 1.0003
        // was.
        EXPECT_FALSE(HasPoint(loop, {2.0003 - c.cornerX, 0, 0.5})) << c.cornerX;
        hvpexDestroyLoops(&loops);
    }
}

TEST(PlaneSection, OpenLoopsJoinByNearestEndsAndAbsorbedLoopsGo) {
    // Three open pieces of one square; each join absorbs a loop, which must be destroyed (ASan sees a leak).
    hvpexLoopList list, open;
    hvpexLoop* a = MakeLoop({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 0);
    hvpexLoop* b = MakeLoop({{1.9, 2.1, 0}, {0, 2, 0}}, 0);
    hvpexLoop* c = MakeLoop({{0, 1.9, 0}, {0, 0.1, 0}}, 0);
    for (hvpexLoop* l : {a, b, c}) {
        // Both lists hold the same pointers. Only list frees them at the end; destroying open as
        // well would free a loop twice.
        list.Add(l);
        open.Add(l);
    }
    // The tail of c is 0.1 from the head of a, and the tail of b is then 0.1 from the new head,
    // nearer than b's head is to a's tail (about 0.14). That last gap stays open, and no points
    // are merged: 3 + 2 + 2 = 7.
    hvpexJoinOpenLoops(&open, &list);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0), a);
    EXPECT_EQ(open.GetCount(), 1);
    EXPECT_EQ(a->GetPointCount(), 7);
    EXPECT_EQ(a->IsClosed(), 0);
    // c joined before a's head first, then b before that: b, c, a in their own order.
    const hvpexVec3 order[7] = {{1.9, 2.1, 0}, {0, 2, 0}, {0, 1.9, 0}, {0, 0.1, 0},
                                {0, 0, 0},     {2, 0, 0}, {2, 2, 0}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(a->GetPointVec(i), order[i]) << i;
    hvpexDestroyLoops(&list);
}

TEST(PlaneSection, TouchingLoopsKeepTheLarger) {
    hvpexLoopList list;
    hvpexLoop* small = MakeLoop({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}, {2, 3, 0}}, 1);
    hvpexLoop* big = MakeLoop({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 1);
    hvpexLoop* apart = MakeLoop({{5, 5, 0}, {6, 5, 0}, {6, 6, 0}}, 1);
    list.Add(small);
    list.Add(big);
    list.Add(apart);
    hvpexPostProcessLoops(&list, {0, 0, 1});
    // small and big share the point (2, 2). Their areas are 1 and 4, so big stays although it was
    // added later.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), big);
    EXPECT_EQ(list.GetAt(1), apart);
    hvpexDestroyLoops(&list);
}

TEST(PlaneSection, CleaningDropsSpikesStraightAndShortLoops) {
    hvpexLoopList list;
    hvpexLoop* spiky = MakeLoop({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2.5, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 1);
    hvpexLoop* straight = MakeLoop({{0, 5, 0}, {1, 5, 0}, {2, 5, 0}, {3, 5, 0}}, 1);
    hvpexLoop* pair = MakeLoop({{7, 7, 0}, {8, 7, 0}}, 1);
    for (hvpexLoop* l : {spiky, straight, pair})
        list.Add(l);
    hvpexPostProcessLoops(&list, {0, 0, 1});
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0), spiky);
    // Only (3, 0, 0) goes, where the walk turns back on itself. (2, 0, 0) lies straight between
    // its neighbours and stays, so points in line are no reason to drop anything unless they make
    // up the whole loop.
    EXPECT_EQ(spiky->GetPointCount(), 5);
    EXPECT_FALSE(HasPoint(*spiky, {3, 0, 0}));
    hvpexDestroyLoops(&list);
}
