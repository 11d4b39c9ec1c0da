// Surface mesh refinement: splitting order, the finished mesh of a square, and the calling protocol.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "hvpexMeshRefiner.h"
#include "hvpexRefineEdge.h"
#include "hvpexRefineElement.h"
#include "hvpexRefineSectionMesh.h"
#include "hvpexRefineVertex.h"

namespace {

// The vector v keeps the order of the points handed to Fill, so the numbers in a test's triangle
// list index straight into it.
struct Built {
    hvpexMeshRefiner refiner;
    std::vector<hvpexRefineVertex*> v;
};

// This returns void because ASSERT_EQ needs it. A failed assertion leaves only Fill, and the
// calling test carries on with a partly built mesh.
void Fill(Built& b, const std::vector<hvpexVec3>& pts, const std::vector<std::array<int, 3>>& tris,
          bool release = true) {
    for (const hvpexVec3& p : pts)
        b.v.push_back(b.refiner.GetMesh().FindOrAddVertex(p));
    for (const auto& t : tris)
        ASSERT_EQ(b.refiner.AddTriangle(b.v[t[0]], b.v[t[1]], b.v[t[2]]), 0);
    // The lists go once the last triangle is in. A test that calls AddTriangle again afterwards
    // passes release = false to keep them.
    if (release) b.refiner.GetMesh().ReleaseVertexEdgeLists();
}

const double kH = std::sqrt(3.0) / 2.0;

TEST(MeshRefiner, EquilateralTriangleAtTargetOneIsNotSplit) {
    Built b;
    Fill(b, {{0, 0, 0}, {1, 0, 0}, {0.5, kH, 0}}, {{0, 1, 2}});
    ASSERT_EQ(b.refiner.SetTargetLength(1.0), 0);
    EXPECT_EQ(b.refiner.MarkFeatureEdges(0), 3); // all three are boundary edges
    testing::internal::CaptureStdout();
    EXPECT_EQ(b.refiner.Refine(0), 0.0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(b.refiner.GetMesh().GetElementCount(), 1);
    EXPECT_EQ(b.refiner.GetMesh().GetVertexCount(), 3);
}

// All three edges are twice the target, yet one pass splits just one of them, so the result
// depends on edge order. Edges are numbered as the triangle's sides are added: 0-1, 1-2, then 2-0
// at index 2.
TEST(MeshRefiner, HalfTargetSplitsOnlyTheLastEdgeInTheFirstLevel) {
    Built b;
    Fill(b, {{0, 0, 0}, {1, 0, 0}, {0.5, kH, 0}}, {{0, 1, 2}});
    hvpexRefineMesh& m = b.refiner.GetMesh();
    ASSERT_EQ(m.GetEdgeCount(), 3);
    hvpexRefineEdge* last = m.GetEdge(2); // joins corner 2 and corner 0
    ASSERT_EQ(b.refiner.SetTargetLength(0.5), 0);
    b.refiner.MarkFeatureEdges(0);
    EXPECT_EQ(b.refiner.RefinePass(), 1);
    EXPECT_EQ(m.GetElementCount(), 2);
    ASSERT_EQ(m.GetVertexCount(), 4);
    // The new vertex is appended at index 3, halfway between corner 2 at (0.5, kH) and corner 0 at
    // the origin.
    const hvpexVec3& mid = m.GetVertex(3)->position;
    EXPECT_NEAR(mid.x, 0.25, 1e-15);
    EXPECT_NEAR(mid.y, kH / 2, 1e-15);
    // The split edge object stays in use for the near half, with its second end moved to the
    // midpoint. The other half is appended as edge 3, so pointers and indices of older edges stay
    // valid.
    EXPECT_EQ(last->vertices[1], m.GetVertex(3));
    EXPECT_TRUE(m.GetEdge(3)->HasFlag(hvpexRefineFeature | hvpexRefineBoundary)); // the split edge's far half
}

TEST(MeshRefiner, ShortMeshEndsAfterOneLevel) {
    Built b;
    Fill(b, {{0, 0, 0}, {1, 0, 0}, {0.5, kH, 0}}, {{0, 1, 2}});
    b.refiner.SetTargetLength(1.1);
    b.refiner.MarkFeatureEdges(0);
    testing::internal::CaptureStdout();
    b.refiner.Refine(0);
    std::string out = testing::internal::GetCapturedStdout();
    // The whole text is compared, so a change to the wording, spacing or line breaks of the
    // progress output fails here.
    EXPECT_EQ(out, "Refinement level 1\nSwapping edges\nTotal faces: 1 Slivers: 0(0 %)\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(b.refiner.GetMesh().GetEdge(i)->HasFlag(hvpexRefineShort));
}

TEST(MeshRefiner, UnitSquareRefinesToTheTarget) {
    const double t = 0.1;
    Built b;
    // The two triangles run through their diagonal in opposite directions.
    Fill(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    ASSERT_EQ(b.refiner.SetTargetLength(t), 0);
    EXPECT_EQ(b.refiner.MarkFeatureEdges(0), 4); // flat: only the boundary
    testing::internal::CaptureStdout();
    double share = b.refiner.Refine(0);
    testing::internal::GetCapturedStdout();
    EXPECT_GE(share, 0.0);
    const hvpexRefineMesh& m = b.refiner.GetMesh();
    // A triangle with no side over 0.125 covers at most 0.433 x 0.125 squared, about 0.00677, so a
    // unit square needs at least 148 of them.
    EXPECT_GT(m.GetElementCount(), 100);

    double area = 0.0;
    // Counts the triangles on each vertex pair. The smaller index goes first, so both directions
    // of a shared side land on the same key.
    std::map<std::pair<int, int>, int> uses;
    for (int i = 0; i < m.GetElementCount(); ++i) {
        const hvpexRefineElement* e = m.GetElement(i);
        hvpexVec3 c = hvpexCross(e->corners[1]->position - e->corners[0]->position,
                                 e->corners[2]->position - e->corners[0]->position);
        // c.z is twice the signed area. Checking each sign matters because a flipped triangle
        // could otherwise cancel out in the sum.
        EXPECT_GT(c.z, 0.0); // every triangle keeps the input's orientation
        area += 0.5 * c.z;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(e->edges[k]->triangles[0] == e || e->edges[k]->triangles[1] == e, true);
            int a = e->corners[k]->index, z = e->corners[(k + 1) % 3]->index;
            ++uses[{std::min(a, z), std::max(a, z)}];
        }
    }
    EXPECT_NEAR(area, 1.0, 1e-12);
    for (int i = 0; i < m.GetEdgeCount(); ++i) {
        const hvpexRefineEdge* e = m.GetEdge(i);
        EXPECT_LT(e->Length(), 1.25 * t);
        const hvpexVec3 &p = e->vertices[0]->position, &q = e->vertices[1]->position;
        // Both ends must lie on the same side of the square: an edge from (0, 0.1) to (0.1, 0)
        // touches two sides but is an inner one. The exact comparisons rely on splits along a side
        // keeping its 0 or 1 unrounded.
        bool onBoundary = (p.x == q.x && (p.x == 0 || p.x == 1)) || (p.y == q.y && (p.y == 0 || p.y == 1));
        // Looking up a missing pair inserts a 0, so an edge that no triangle uses fails the next
        // check.
        int n = uses[{std::min(e->vertices[0]->index, e->vertices[1]->index),
                      std::max(e->vertices[0]->index, e->vertices[1]->index)}];
        EXPECT_EQ(n, onBoundary ? 1 : 2);
        EXPECT_EQ(e->triangles[1] != nullptr, !onBoundary);
    }
    // With every edge found in use, a larger map means a triangle side without an edge, and a
    // smaller one means two edges on the same vertex pair.
    EXPECT_EQ(static_cast<int>(uses.size()), m.GetEdgeCount());
}

TEST(MeshRefiner, RefusesBadTrianglesAndOrientation) {
    Built b;
    // The edge lists are kept, since the test goes on adding triangles.
    Fill(b, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, -1, 0}}, {{0, 1, 2}}, false);
    EXPECT_EQ(b.refiner.AddTriangle(b.v[0], b.v[0], b.v[1]), 1);
    // Runs along the shared edge from 2 to 1, against the first triangle's 1 to 2, and is that
    // edge's second triangle.
    EXPECT_EQ(b.refiner.AddTriangle(b.v[1], b.v[3], b.v[2]), 0);
    EXPECT_EQ(b.refiner.AddTriangle(b.v[1], b.v[0], b.v[4]), 0);
    EXPECT_EQ(b.refiner.AddTriangle(b.v[0], b.v[1], b.v[4]), 1); // a third triangle on edge 0-1

    Built same; // both run through the shared edge 0 -> 1
    Fill(same, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, -1, 0}}, {{0, 1, 2}, {0, 1, 3}});
    // Opposite directions on a shared edge are required in both modes; AddTriangle accepted the
    // pair, so the mismatch only shows here.
    EXPECT_EQ(same.refiner.MarkFeatureEdges(0), -1);
    EXPECT_EQ(same.refiner.MarkFeatureEdges(1), -1);

    Built folded; // consistently oriented, but folded back onto itself
    Fill(folded, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0.001}}, {{0, 1, 2}, {1, 0, 3}});
    // The second normal is about (0, 0.001, -1) against (0, 0, 1), a turn of nearly 180 degrees.
    // Mode 0 refuses that just as it does wrong orientation, while mode 1 counts only the four
    // boundary edges.
    EXPECT_EQ(folded.refiner.MarkFeatureEdges(0), -1);
    EXPECT_EQ(folded.refiner.MarkFeatureEdges(1), 4); // the fold is no feature in mode 1
}

TEST(MeshRefiner, RejectsTargetsAndCapsTheElementCount) {
    Built b;
    Fill(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    // NaN compares false with everything, so a check for values at or below zero would not catch
    // it.
    for (double bad : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(b.refiner.SetTargetLength(bad), -1);
    EXPECT_EQ(b.refiner.Refine(0), hvpexMeshRefiner::kBadTarget); // never set: 0
    // A target this small would take over a hundred million triangles, so the cap of 200 is what
    // ends the run.
    b.refiner.SetTargetLength(1e-4);
    b.refiner.SetMaxElements(200);
    b.refiner.MarkFeatureEdges(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(b.refiner.Refine(0), hvpexMeshRefiner::kTooManyElements);
    testing::internal::GetCapturedStdout();
    EXPECT_LE(b.refiner.GetMesh().GetElementCount(), 200);
}

// An empty mesh must give a share of 0 and not the NaN of 0 / 0, both in the return value and in
// the printed percentage.
TEST(MeshRefiner, NoElementsGiveNoSliverShare) {
    hvpexMeshRefiner r;
    r.SetTargetLength(1.0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.Refine(0), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Refinement level 1\nSwapping edges\nTotal faces: 0 Slivers: 0(0 %)\n");
}

TEST(MeshRefiner, SliverShareCountsTheNeedles) {
    // Two separate triangles, too short to split and with no edge to swap: a needle (longest edge squared
    // 200 times its area) and an equilateral one.
    Built b;
    Fill(b, {{0, 0, 0}, {1, 0, 0}, {0.5, 0.01, 0}, {5, 0, 0}, {6, 0, 0}, {5.5, kH, 0}},
         {{0, 1, 2}, {3, 4, 5}});
    b.refiner.SetTargetLength(10.0);
    b.refiner.MarkFeatureEdges(0);
    testing::internal::CaptureStdout();
    // One sliver of two triangles; 0.5 is exact in binary, so plain equality will do.
    EXPECT_EQ(b.refiner.Refine(0), 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Refinement level 1\nSwapping edges\nTotal faces: 2 Slivers: 1(50 %)\n");
}

TEST(MeshRefiner, VertexMergeTakesTheFirstWithinTolerance) {
    hvpexRefineMesh m;
    m.SetTolerance(1e-6);
    hvpexRefineVertex* a = m.FindOrAddVertex({1, 1, 1});
    // 1.5e-6 from a, beyond the tolerance, so it becomes a vertex of its own.
    hvpexRefineVertex* b = m.FindOrAddVertex({1.0000015, 1, 1});
    EXPECT_NE(a, b);
    // It lies 0.8e-6 from a and 0.7e-6 from b, so the first match wins even over a nearer one.
    EXPECT_EQ(m.FindOrAddVertex({1.0000008, 1, 1}), a); // within reach of both: the lower index
    // The offsets from b are 0.1e-6, 0.9e-6 and 0.9e-6, a distance of about 1.28e-6. It still
    // merges, so the tolerance applies to each coordinate and not to the distance.
    EXPECT_EQ(m.FindOrAddVertex({1.0000016, 1.0000009, 0.9999991}), b);
    EXPECT_EQ(m.GetVertexCount(), 2);
}

TEST(MeshRefiner, ChunkedArrayKeepsElementsInBlocks) {
    hvpexChunkedArray a;
    a.Init(20, 3); // block size raised to 8, two blocks made
    EXPECT_EQ(a.GetBlockSize(), 8);
    EXPECT_EQ(a.GetBlockCount(), 2);
    int x[20];
    // The two blocks hold 16 pointers, so the last four need a third, and index 17 is found there.
    // Only addresses are stored; the ints are never read.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.Append(&x[i]), i);
    EXPECT_EQ(a.GetCount(), 20);
    EXPECT_EQ(a.GetBlockCount(), 3);
    EXPECT_EQ(a.GetAt(17), &x[17]);
    EXPECT_TRUE(a.Contains(&x[9]));
    EXPECT_FALSE(a.Contains(&a));
}

// Points 0 and 3 coincide, as do 2 and 4, so the triangles share their diagonal only after
// vertices are merged. The indices run clockwise seen from +z.
hvpexMeshRecord SquareRecord() {
    // Each triangle with points of its own, as the section face hands them over.
    hvpexMeshRecord r;
    for (auto p : {hvpexVec3(0, 0, 0), hvpexVec3(1, 0, 0), hvpexVec3(1, 1, 0), hvpexVec3(0, 0, 0),
                   hvpexVec3(1, 1, 0), hvpexVec3(0, 1, 0)})
        r.AddPoint(p.x, p.y, p.z);
    r.AddTriangle(2, 1, 0);
    r.AddTriangle(5, 4, 3);
    return r;
}

TEST(RefineSectionMesh, RefinedMeshReplacesTheInput) {
    hvpexMeshRecord in = SquareRecord(), out;
    testing::internal::CaptureStdout();
    ASSERT_EQ(hvpexRefineSectionMesh(in, 0.2, out), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_GT(out.GetTriangleCount(), in.GetTriangleCount());
    double area = 0.0;
    for (int t = 0; t < out.GetTriangleCount(); ++t) {
        auto P = [&](int k) {
            // Indices come three to a triangle and points as three coordinates each, so corner k
            // of triangle t starts at points[3 * i].
            int i = out.indices[3 * t + k];
            return hvpexVec3(out.points[3 * i], out.points[3 * i + 1], out.points[3 * i + 2]);
        };
        hvpexVec3 c = hvpexCross(P(1) - P(0), P(2) - P(0));
        EXPECT_LT(c.z, 0.0); // the input's clockwise order
        area -= 0.5 * c.z;
    }
    EXPECT_NEAR(area, 1.0, 1e-12);
}

TEST(RefineSectionMesh, NothingGainedOrNothingValidGivesZero) {
    hvpexMeshRecord in = SquareRecord(), out;
    testing::internal::CaptureStdout();
    // The longest edge is the diagonal, about 1.41, far below the target. An unchanged mesh counts
    // as no result, and out stays empty.
    EXPECT_EQ(hvpexRefineSectionMesh(in, 10.0, out), 0); // nothing to split
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.GetTriangleCount(), 0);
    EXPECT_EQ(hvpexRefineSectionMesh(in, 0.0, out), 0);
    EXPECT_EQ(hvpexRefineSectionMesh(in, 1e-7, out), 0);
    hvpexMeshRecord bad = in;
    // Makes the middle corner of the second triangle point past the record's six points.
    bad.indices[4] = 99;
    EXPECT_EQ(hvpexRefineSectionMesh(bad, 0.2, out), 0);
    EXPECT_EQ(hvpexRefineSectionMesh(hvpexMeshRecord(), 0.2, out), 0);
}

} // namespace
