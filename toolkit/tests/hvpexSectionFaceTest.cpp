/*
 * Checks how a planar cut through a solid body is turned into triangles, using a plate with a
 * square hole and polygonal tubes whose section areas can be worked out by hand. Faces are either
 * built from explicit loops and given to a body, or produced by building the body's section grid
 * and then cutting it by a plane; both kinds are then meshed. A counter passed by pointer runs
 * through the meshing calls and supplies the facet ids, so several tests follow it from face to
 * face. The remaining tests cover loop preparation, index checks, plane coordinates and scaling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "hvmshTriangulation2d.h"
#include "hvpexLibBody.h"
#include "hvpexLoop.h"
#include "hvpexMeshRecord.h"
#include "hvpexRefineSectionMesh.h"
#include "hvpexSectionFace.h"
#include "hvpexTestMath.h"
#include "hvpexTestSolids.h"

namespace {

using hvpexTest::BuildBody;

// Closing the loop makes the last point join the first, so callers list each corner once. The
// caller receives a raw pointer and passes it straight to a face.
hvpexLoop* MakeLoop(const std::vector<hvpexVec3>& points) {
    hvpexLoop* loop = new hvpexLoop();
    for (const hvpexVec3& p : points)
        loop->AppendPoint(p);
    loop->SetClosed(1);
    return loop;
}

// Overlapping facets count twice and gaps leave the sum short, so comparing it with a known area
// tests coverage. A face without facets gives 0.
double FacetArea(hvpexSectionFace* face) {
    double sum = 0.0;
    for (int i = 0; i < face->GetFacetCount(); ++i)
        sum += face->GetFacet(i)->GetArea();
    return sum;
}

// A 10 x 6 rectangle at z = 0.5 in a 10 x 6 x 1 plate, with a 2 x 2 hole.
hvpexSectionFace* RectangleWithHole(hvpexLibBody* body) {
    auto* face = new hvpexSectionFace(0, body, {0, 0, 1}, 0);
    // Seen from +z the outer loop runs clockwise and the hole counterclockwise, though the face
    // normal is +z. The facets must still come out along +z, so their direction cannot simply
    // follow the order of these points.
    face->SetOuterLoop(MakeLoop({{0, 0, 0.5}, {0, 6, 0.5}, {10, 6, 0.5}, {10, 0, 0.5}}));
    face->AddInnerLoop(MakeLoop({{4, 2, 0.5}, {6, 2, 0.5}, {6, 4, 0.5}, {4, 4, 0.5}}));
    body->AdoptSectionFace(face);
    return face;
}

double PolygonArea(double radius, int n) {
    return hvpexTest::RegularPolygonArea(radius, n);
}

} // namespace

TEST(SectionFace, MeshCoversTheRegionWithFacetsAlongTheNormal) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 6, 1));
    hvpexSectionFace* face = RectangleWithHole(body.get());
    int counter = 0;
    ASSERT_EQ(face->Mesh(&counter, 0.05), 0);
    EXPECT_EQ(face->GetLastSize(), 0.05);
    ASSERT_GT(face->GetFacetCount(), 0);
    EXPECT_EQ(counter, face->GetFacetCount());
    // A mesh that filled the hole would give 60 instead of 56.
    EXPECT_NEAR(FacetArea(face), 60.0 - 4.0, 1e-6);
    for (int i = 0; i < face->GetFacetCount(); ++i) {
        hvpexLibFacet* f = face->GetFacet(i);
        EXPECT_EQ(f->Id(), i);
        EXPECT_NEAR((f->Normal() - hvpexVec3(0, 0, 1)).Length(), 0.0, 1e-12);
        // Every vertex lists the facets that use it.
        for (int k = 0; k < 3; ++k) {
            hvpexLibVertex* v = f->GetVertex(k);
            bool listed = false;
            for (int j = 0; j < v->IncidentCount(); ++j)
                listed = listed || v->IncidentFacet(j) == f;
            EXPECT_TRUE(listed);
        }
    }
}

TEST(SectionFace, TubeAnnulusMeshedAcrossBodiesWithRunningIds) {
    const int n = 24;
    auto a = BuildBody(hvpexTest::Tube(10, 8, 20, n), 0);
    auto b = BuildBody(hvpexTest::Tube(10, 8, 20, n), 1);
    // Declared outside the loop so that the second body's ids start where the first body's ended.
    int counter = 0;
    for (auto* body : {a.get(), b.get()}) {
        ASSERT_EQ(body->BuildSectionGrid(), 0);
        // With a normal along z only the 7.5 fixes the plane; the x and y offsets don't move it.
        hvpexVec3 p(0.3, 0.2, 7.5);
        ASSERT_EQ(body->CutByPlane(p, {0, 0, 1}), 0);
        ASSERT_EQ(body->GetSectionFaceCount(), 1);
        int before = counter;
        ASSERT_EQ(body->MeshSectionFaces(&counter, 0.05), 0);
        hvpexSectionFace* face = body->GetSectionFace(0);
        EXPECT_EQ(counter - before, face->GetFacetCount());
        for (int i = 0; i < face->GetFacetCount(); ++i)
            EXPECT_EQ(face->GetFacet(i)->Id(), before + i);
        // The walls are 24-sided, so the area is a difference of polygons. True circles would give
        // 36 pi, about 113.1, far outside the tolerance.
        EXPECT_NEAR(FacetArea(face), PolygonArea(10, n) - PolygonArea(8, n), 1e-6);
    }
}

TEST(SectionFace, FacetIdsRunOnAcrossFacesOfOneBody) {
    auto body = BuildBody(hvpexTest::Tube(10, 8, 20, 24));
    ASSERT_EQ(body->BuildSectionGrid(), 0);
    // The plane x = 0.3 runs along the tube and passes inside the inner radius of 8, so it cuts
    // the wall in two separate strips, hence two faces.
    hvpexVec3 p(0.3, 0, 10);
    ASSERT_EQ(body->CutByPlane(p, {1, 0, 0}), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 2);
    // Starting at 7 shows that ids begin at the caller's value and not at 0.
    int counter = 7;
    ASSERT_EQ(body->MeshSectionFaces(&counter, 0.05), 0);
    int expected = 7;
    for (int f = 0; f < 2; ++f) {
        hvpexSectionFace* face = body->GetSectionFace(f);
        for (int i = 0; i < face->GetFacetCount(); ++i)
            EXPECT_EQ(face->GetFacet(i)->Id(), expected++);
    }
    EXPECT_EQ(counter, expected);
}

TEST(SectionFace, RefinedMeshIsKeptOnlyWhenItHasMoreTriangles) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 6, 1));
    // The same triangulation outside the face, to know what the refinement gives.
    for (double size : {0.05, 0.5}) {
        hvpexSectionFace* face = RectangleWithHole(body.get());
        hvpexPlaneFrame frame(face->Normal(), face->GetOuterLoop()->GetPointVec(0));
        hvmshTriangulation2d tri;
        std::vector<double> xy;
        face->GetOuterLoop()->ToPlanePoints(frame, xy);
        // Four points is right here because these loops have not been through PrepareLoops, which
        // adds points.
        tri.SetOuterBoundary(xy.data(), 4);
        tri.SetHoleCount(1);
        face->GetInnerLoop(0)->ToPlanePoints(frame, xy);
        tri.SetHole(xy.data(), 4, 0);
        ASSERT_EQ(tri.Triangulate(size, size * 10.0, 1), 0); // 10: the plate's largest extent
        hvpexMeshRecord mesh, refined;
        hvpexTrianglesToMesh(tri, frame, mesh);
        // The length passed grows with the size: 3 for 0.05 and 30 for 0.5. When this call returns
        // 0, the expected count comes from the triangulation's own Refine instead, and the -1 is
        // replaced.
        int refinedOk = hvpexRefineSectionMesh(mesh, 60.0 * size, refined);
        int expected = refinedOk ? refined.GetTriangleCount() : -1;
        if (!refinedOk) {
            tri.Refine();
            expected = tri.GetTriangleCount();
        }
        if (refinedOk) {
            EXPECT_GT(refined.GetTriangleCount(), mesh.GetTriangleCount());
        }
        int counter = 0;
        ASSERT_EQ(face->Mesh(&counter, size), 0);
        EXPECT_EQ(face->GetFacetCount(), expected) << size;
    }
}

TEST(SectionFace, OuterLoopUnderFourPointsGivesMinusOneAndNoFacets) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 6, 1));
    auto* face = new hvpexSectionFace(0, body.get(), {0, 0, 1}, 0);
    // Three points do enclose an area, but the face still refuses them and leaves the counter
    // untouched.
    face->SetOuterLoop(MakeLoop({{0, 0, 0.5}, {0, 6, 0.5}, {10, 6, 0.5}}));
    body->AdoptSectionFace(face);
    int counter = 0;
    EXPECT_EQ(face->Mesh(&counter, 0.05), -1);
    EXPECT_EQ(face->GetFacetCount(), 0);
    EXPECT_EQ(counter, 0);
    // One face that can't be meshed makes the whole body's call return -1.
    EXPECT_EQ(body->MeshSectionFaces(&counter, 0.05), -1);
    // This face has no outer loop at all, and gets the same answer as one that is too short.
    auto* empty = new hvpexSectionFace(1, body.get(), {0, 0, 1}, 0);
    body->AdoptSectionFace(empty);
    EXPECT_EQ(empty->Mesh(&counter, 0.05), -1);
}

TEST(SectionFace, SecondPrepareLoopsChangesNothing) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 6, 1));
    hvpexSectionFace* face = RectangleWithHole(body.get());
    EXPECT_EQ(face->PrepareLoops({0, 0, 1}, 0.05), 1);
    // Reads the loops afresh at each call and returns copies of the points, so the two results can
    // be compared exactly.
    auto snapshot = [&]() {
        std::vector<hvpexVec3> out;
        for (hvpexLoop* l : {face->GetOuterLoop(), face->GetInnerLoop(0)})
            for (int i = 0; i < l->GetPointCount(); ++i)
                out.push_back(l->GetPointVec(i));
        return out;
    };
    std::vector<hvpexVec3> first = snapshot();
    EXPECT_GT(first.size(), 8u); // resampled at 10 x size
    EXPECT_EQ(face->GetOuterLoop()->GetEdgeCount(), face->GetOuterLoop()->GetPointCount());
    // The opposite normal and a finer size would show up as reordered or additional points if the
    // loops were prepared again; the return value is still 1.
    EXPECT_EQ(face->PrepareLoops({0, 0, -1}, 0.01), 1);
    EXPECT_EQ(snapshot(), first);
}

TEST(SectionFace, GettersCheckTheirIndex) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 6, 1));
    hvpexSectionFace* face = RectangleWithHole(body.get());
    double out[3 * 8];
    EXPECT_EQ(face->GetOuterLoopPoints(out), 4);
    // Points are packed as x, y, z, so this is the x of the third corner, (10, 6, 0.5).
    EXPECT_EQ(out[3 * 2], 10.0);
    EXPECT_EQ(face->GetInnerLoopPoints(out, 0), 4);
    // The face has one hole, so 1 is the first index past the end.
    for (int bad : {-1, 1, 100}) {
        EXPECT_EQ(face->GetInnerLoop(bad), nullptr);
        EXPECT_EQ(face->GetInnerLoopPointCount(bad), 0);
        EXPECT_EQ(face->GetInnerLoopPoints(out, bad), 0);
    }
    EXPECT_EQ(face->IsMeanEdgeBelow(1.0), 0); // no facets yet
    // Starting from 0 proves that the call writes -1 to both when no coordinate box has been set.
    double u = 0, v = 0;
    face->GetPlaneCoords({1, 1, 0.5}, &u, &v);
    EXPECT_EQ(u, -1.0);
    EXPECT_EQ(v, -1.0);
    int counter = 0;
    ASSERT_EQ(face->Mesh(&counter, 0.05), 0);
    EXPECT_EQ(face->IsMeanEdgeBelow(1.0), 1);
    EXPECT_EQ(face->IsMeanEdgeBelow(1e-6), 0);
}

TEST(SectionFace, PlaneCoordsFromBoxAndPlainTriangulation) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 6, 1));
    hvpexSectionFace* face = RectangleWithHole(body.get());
    const double box[6] = {0, 0, 0.5, 10, 6, 0.5};
    face->SetPlaneCoordBox(box);
    double u, v;
    face->GetPlaneCoords({0, 0, 0.5}, &u, &v);
    EXPECT_NEAR(u, 0.0, 1e-12);
    EXPECT_NEAR(v, 0.0, 1e-12);
    face->GetPlaneCoords({5, 3, 0.5}, &u, &v);
    // Only the length is compared, so the test doesn't depend on how u and v are oriented.
    // Distances are divided by the box's longer side: sqrt(34) / 10, about 0.583.
    EXPECT_NEAR(std::hypot(u, v), std::hypot(5.0, 3.0) / 10.0, 1e-12);
    // Ids continue after every facet of the body: 12 box facets, no other section facets.
    ASSERT_EQ(face->TriangulatePlain(nullptr, 0.05), 0);
    ASSERT_GT(face->GetFacetCount(), 0);
    EXPECT_EQ(face->GetFacet(0)->Id(), 12);
    EXPECT_NEAR(FacetArea(face), 56.0, 1e-6);
    // Unlike Mesh, this path doesn't record the size it was given, so the value stays at -1.
    EXPECT_EQ(face->GetLastSize(), -1.0);
}

TEST(SectionFace, UnitScaleRoundTripKeepsTheMeshAndScalesResults) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 6, 1));
    hvpexSectionFace* face = RectangleWithHole(body.get());
    int counter = 0;
    ASSERT_EQ(face->Mesh(&counter, 0.05), 0);
    // A copy, so it keeps the unscaled position while the body changes.
    hvpexVec3 before = face->GetFacet(0)->GetVertex(0)->Position();
    body->Scale(0, 10.0);
    EXPECT_NEAR((face->GetFacet(0)->GetVertex(0)->Position() - before * 10.0).Length(), 0.0, 1e-9);
    EXPECT_NEAR(face->GetOuterLoop()->GetPointVec(2).x, 100.0, 1e-9);
    // Set while the body is enlarged, so scaling back by 0.1 must take it from 20 to 2 along with
    // the coordinates.
    face->GetFacet(0)->SetThickness(20.0);
    body->Scale(1, 0.1);
    EXPECT_NEAR((face->GetFacet(0)->GetVertex(0)->Position() - before).Length(), 0.0, 1e-9);
    EXPECT_NEAR(face->GetFacet(0)->GetThickness(), 2.0, 1e-12);
    // At ten times the size the area would be 5600; getting 56 again shows that every facet came
    // back.
    EXPECT_NEAR(FacetArea(face), 56.0, 1e-6);
}
