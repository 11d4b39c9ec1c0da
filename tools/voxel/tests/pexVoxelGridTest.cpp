/*
 * Checks the voxel grid against bodies whose voxel counts and thickness differences can be worked
 * out by hand. AddQuad() and AddBox() build the surfaces, BoxOf() supplies the box for Build(),
 * and NonEmpty() counts the voxels that received a facet. The cases cover grid sizes, facets on
 * voxel planes or outside the box, and unmeasured thicknesses. The last test takes the same
 * arithmetic through files and the comparison's error codes.
 */
#include "pexVoxelComparison.h"
#include "pexVoxelDialogs.h"
#include "pexVoxelGrid.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibrary.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

using P = std::array<double, 3>;

// Two triangles of the quad a-b-c-d, each with the thickness.
void AddQuad(hvpexLibFace* face, P a, P b, P c, P d, double thickness) {
    auto* va = face->AddVertex(a[0], a[1], a[2], 0);
    auto* vb = face->AddVertex(b[0], b[1], b[2], 0);
    auto* vc = face->AddVertex(c[0], c[1], c[2], 0);
    auto* vd = face->AddVertex(d[0], d[1], d[2], 0);
    // The quad is split along the diagonal a-c, which decides the voxels both triangles touch.
    face->AddFacet(va, vb, vc, face->GetFacetCount(), 0)->SetThickness(thickness);
    face->AddFacet(va, vc, vd, face->GetFacetCount(), 0)->SetThickness(thickness);
}

// The surface of the box [0, sx] x [0, sy] x [0, sz], every facet with the thickness.
void AddBox(hvpexLibBody& body, double sx, double sy, double sz, double thickness) {
    hvpexLibFace* f = body.AddFace(body.GetFaceCount(), 0);
    // The corners of each quad run so that its normal points out of the box.
    AddQuad(f, {0, 0, 0}, {0, sy, 0}, {sx, sy, 0}, {sx, 0, 0}, thickness);
    AddQuad(f, {0, 0, sz}, {sx, 0, sz}, {sx, sy, sz}, {0, sy, sz}, thickness);
    AddQuad(f, {0, 0, 0}, {sx, 0, 0}, {sx, 0, sz}, {0, 0, sz}, thickness);
    AddQuad(f, {0, sy, 0}, {0, sy, sz}, {sx, sy, sz}, {sx, sy, 0}, thickness);
    AddQuad(f, {0, 0, 0}, {0, 0, sz}, {0, sy, sz}, {0, sy, 0}, thickness);
    AddQuad(f, {sx, 0, 0}, {sx, sy, 0}, {sx, sy, sz}, {sx, 0, sz}, thickness);
}

int NonEmpty(const pexVoxelGrid& g) {
    int n = 0;
    for (int i = 0; i < g.Nx(); ++i)
        for (int j = 0; j < g.Ny(); ++j)
            for (int k = 0; k < g.Nz(); ++k)
                n += !g.At(i, j, k).IsEmpty();
    // Counts voxels with at least one facet from either body.
    return n;
}

hvpexBox BoxOf(hvpexLibBody& body) {
    hvpexBox b;
    body.GetBoundingBox(b);
    return b;
}

TEST(pexVoxelGrid, VoxelCountsFollowTheResolution) {
    hvpexLibBody body(0, nullptr);
    AddBox(body, 10, 4, 2, 1.0);
    struct Case {
        double resolution;
        int nx, ny, nz;
    };
    // The longest side is 10, so 30 % gives edge 3 and the counts round up: 10 / 3 to 4, 4 / 3 to
    // 2, 2 / 3 to 1. The last case is the finest resolution the dialog accepts, with 200 x 80 x 40
    // = 640000 voxels.
    const Case cases[] = {{100, 1, 1, 1}, {50, 2, 1, 1}, {20, 5, 2, 1}, {30, 4, 2, 1}, {0.5, 200, 80, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        pexVoxelGrid g;
        ASSERT_EQ(g.Build(BoxOf(body), c.resolution), 0);
        EXPECT_EQ(g.Nx(), c.nx);
        EXPECT_EQ(g.Ny(), c.ny);
        EXPECT_EQ(g.Nz(), c.nz);
        EXPECT_DOUBLE_EQ(g.Edge(), c.resolution / 10.0);
    }
    pexVoxelGrid g;
    // Zero lies outside the allowed range and 101 just above it; the default box has no extent.
    // After these failures the grid must hold no voxels.
    EXPECT_EQ(g.Build(BoxOf(body), 0), -1);
    EXPECT_EQ(g.Build(BoxOf(body), 101), -1);
    EXPECT_EQ(g.Build(hvpexBox{}, 5), -1);
    EXPECT_EQ(g.Count(), 0u);
}

// The surface of a 10-cube at 20 %: 5 x 5 x 5 voxels of which the 3 x 3 x 3 inside touch no facet.
TEST(pexVoxelGrid, SurfaceVoxelsOfACubeAndTheirDifference) {
    hvpexLibBody current(0, nullptr), base(1, nullptr);
    AddBox(current, 10, 10, 10, 3.0);
    AddBox(base, 10, 10, 10, 1.0);
    pexVoxelGrid g;
    ASSERT_EQ(g.Build(BoxOf(base), 20), 0);
    g.AddBody(current, 0);
    g.AddBody(base, 1);
    EXPECT_EQ(NonEmpty(g), 125 - 27);
    double lo = 0, hi = 0;
    g.GetRange(lo, hi);
    // Voxels on edges and corners collect facets from several faces, but every facet of a body has
    // the same thickness, so the means stay 3 and 1 and the difference 2 everywhere.
    EXPECT_DOUBLE_EQ(lo, 2.0);
    EXPECT_DOUBLE_EQ(hi, 2.0);
    EXPECT_TRUE(g.At(2, 2, 2).IsEmpty());
    // This voxel covers 4 to 6 in y and z, so the diagonal of the face runs through it and both
    // triangles count.
    EXPECT_EQ(g.At(0, 2, 2).counts[0], 2); // the two triangles of face x = 0
}

TEST(pexVoxelGrid, FacetsOnGridPlanesAndOutsideTheBox) {
    hvpexLibBody base(1, nullptr);
    AddBox(base, 10, 10, 10, 1.0);
    hvpexLibBody current(0, nullptr);
    hvpexLibFace* f = current.AddFace(0, 0);
    // On the inner plane x = 5: the voxel above the plane (the floor index) counts it.
    AddQuad(f, {5, 1, 1}, {5, 4, 1}, {5, 4, 4}, {5, 1, 4}, 7.0);
    // On the box's far boundary x = 10.
    AddQuad(f, {10, 6, 6}, {10, 9, 6}, {10, 9, 9}, {10, 6, 9}, 5.0);
    // Outside the base body's box, and unmeasured.
    AddQuad(f, {20, 1, 1}, {20, 4, 1}, {20, 4, 4}, {20, 1, 4}, 9.0);
    // Lies inside the box, but its negative thickness keeps it out of voxel (0, 0, 0).
    AddQuad(f, {1, 1, 1}, {4, 1, 1}, {4, 4, 1}, {1, 4, 1}, -1.0);
    pexVoxelGrid g;
    ASSERT_EQ(g.Build(BoxOf(base), 50), 0); // e = 5, 2 x 2 x 2
    g.AddBody(current, 0);
    EXPECT_EQ(g.At(1, 0, 0).counts[0], 2);
    EXPECT_EQ(g.At(0, 0, 0).counts[0], 0);
    EXPECT_EQ(g.At(1, 1, 1).counts[0], 2);
    EXPECT_EQ(NonEmpty(g), 2);
    double lo = 0, hi = 0;
    g.GetRange(lo, hi);
    EXPECT_DOUBLE_EQ(lo, 5.0);
    EXPECT_DOUBLE_EQ(hi, 7.0);
    // Only base facets: minus the base mean.
    g.AddBody(base, 1);
    // No current facet reached this voxel, so its current mean is 0 and the value is 0 - 1.
    EXPECT_DOUBLE_EQ(g.At(0, 0, 0).GetValue(), -1.0);
}

TEST(pexVoxelGrid, EveryVoxelEmptyGivesTheOpenRange) {
    hvpexLibBody base(1, nullptr);
    // The negative thickness leaves the geometry intact: Build() still gets a proper box, yet
    // AddBody() skips every facet.
    AddBox(base, 10, 10, 10, -2.0);
    pexVoxelGrid g;
    ASSERT_EQ(g.Build(BoxOf(base), 50), 0);
    g.AddBody(base, 1);
    double lo = 0, hi = 0;
    g.GetRange(lo, hi);
    // The limits keep their starting values, with min above max, which tells a caller that no
    // voxel had a value.
    EXPECT_EQ(lo, 1e9);
    EXPECT_EQ(hi, -1e9);
    // The labels leave out the ends of the range, so 0 and 8 do not appear among them.
    EXPECT_EQ(pexVoxelLabelTexts(0, 8, 2, "mm").front(), "1.00 mm");
    EXPECT_EQ(pexVoxelLabelTexts(0, 8, 2, "mm").back(), "7.00 mm");
}

TEST(pexVoxelComparison, FilesInAndNoBodyRefused) {
    QTemporaryDir dir;
    const std::string cur = dir.path().toStdString() + "/current.xml",
                      base = dir.path().toStdString() + "/base.xml";
    {
        // These bodies serve to write the files; the comparison has to load its own from disk.
        hvpexLibBody a(0, nullptr), b(0, nullptr);
        AddBox(a, 10, 10, 10, 2.5);
        AddBox(b, 10, 10, 10, 1.0);
        ASSERT_TRUE(a.ExportByExtension(cur.c_str()));
        ASSERT_TRUE(b.ExportByExtension(base.c_str()));
    }
    pexVoxelComparison c;
    ASSERT_EQ(c.SetInputs(cur, base, 50), pexVoxelComparison::kOk);
    ASSERT_EQ(c.Compute(), pexVoxelComparison::kOk);
    double lo = 0, hi = 0;
    c.GetRange(lo, hi);
    // A tolerance is used because the thicknesses have been through a file; the expected value is
    // 2.5 - 1.0.
    EXPECT_NEAR(lo, 1.5, 1e-9);
    EXPECT_NEAR(hi, 1.5, 1e-9);
    EXPECT_EQ(c.SetInputs(cur, dir.path().toStdString() + "/missing.xml", 5),
              pexVoxelComparison::kNoBaseBody);
    // Compute() must repeat the input error and not fall back on the pair that was compared
    // successfully before.
    EXPECT_EQ(c.Compute(), pexVoxelComparison::kNoBaseBody);
    EXPECT_EQ(c.SetInputs(dir.path().toStdString() + "/missing.xml", base, 5),
              pexVoxelComparison::kNoCurrentBody);
}

} // namespace
