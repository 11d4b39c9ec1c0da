#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "hvpexFaceSurface.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"
#include "hvpexSectionFace.h"
#include "hvpexTestSections.h"
#include "hvpexTestSolids.h"

namespace {

TEST(UnitScale, DecimalExponent) {
    const struct {
        double x;
        int n;
    } cases[] = {{0.5, 1}, {0.05, 2}, {1.0, 0}, {5.0, 0}, {10.0, 0}, {11.0, -1}, {1500.0, -3}, {1000.0, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(hvpexDecimalExponent(c.x), c.n) << c.x;
}

TEST(UnitScale, SmallestExtentIntoTensLargestOutOfThousands) {
    const struct {
        double sx, sy, t;
        double scale;
    } cases[] = {
        {2, 2, 0.5, 100.0}, // 0.5 -> 50
        {20, 20, 5, 10.0},  // 5 -> 50
        {20, 20, 9.5, 1.0}, // at least 8.99999: left alone
        {1000, 1000, 1000, 1.0}, {1500, 1500, 1500, 0.1},
        {1e-6, 1, 1, 1.0}, // a flat part: the smallest extent says nothing
    };
    for (const auto& c : cases) {
        hvpexLibrary lib;
        hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, hvpexTest::BoxPlate(c.sx, c.sy, c.t));
        lib.GetImpl()->ComputeUnitScale();
        EXPECT_DOUBLE_EQ(lib.GetImpl()->GetUnitScale(), c.scale) << c.sx << " " << c.t;
        // Forward and back: the geometry returns to model units.
        hvpexVec3 before = body->GetVertex(1)->Position();
        lib.ApplyUnitScale(nullptr);
        EXPECT_NEAR(body->GetVertex(1)->Position().x, before.x * c.scale, 1e-9 * c.sx * c.scale);
        lib.UndoUnitScale(0, nullptr);
        EXPECT_NEAR((body->GetVertex(1)->Position() - before).Length(), 0.0, 1e-12 * c.sx);
    }
}

// The model's own coordinates, bit for bit: corners, facet centroids, the body's box and a revolved face's
// surface record.
std::vector<double> Geometry(hvpexLibBody* body) {
    std::vector<double> g;
    for (int i = 0; i < body->GetVertexCount(); ++i) {
        const hvpexVec3& p = body->GetVertex(i)->Position();
        g.insert(g.end(), {p.x, p.y, p.z});
    }
    for (int i = 0; i < body->GetFaceCount(); ++i) {
        hvpexLibFace* face = body->GetFace(i);
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            const hvpexVec3& c = face->GetFacet(k)->Centroid();
            g.insert(g.end(), {c.x, c.y, c.z});
        }
        if (const hvpexFaceSurface* s = face->GetSurface())
            g.insert(g.end(), {s->axis[0], s->axis[1], s->axis[2], s->centre[0], s->centre[1], s->centre[2],
                               s->radius, s->spineRadius});
    }
    hvpexBox box;
    body->GetBoundingBox(box);
    g.insert(g.end(), std::begin(box.m), std::end(box.m));
    return g;
}

// Multiplied by ten and then by a tenth, coordinates such as 4.4 / 3 do not come back bit for bit: whatever
// scales the model for its work and back (runs of every method, the sphere grids, a snapshot's restore)
// leaves the model exactly as it was, so that a later run measures the same model. Also where a corner was
// moved after its facets were made, so that their centroids are no longer their corners' mean. The section
// faces of a 2D or a 3D cut made before come back with their results too.
TEST(UnitScale, EveryScaledPassLeavesTheModelBitForBit) {
    // The bracket shrunk to a third gets the unit scale 100, grown by ten thirds 10; a tilted cut across
    // the L's long leg and its corner, off every vertex, gives loop points, edges and mesh corners that
    // do not come back from the scale 10 (made at the scale 100 and brought back, they happen to).
    const struct {
        double size, scale;
        double spacing2D, mesh3D;
    } shapes[] = {{1.0 / 3.0, 100.0, 0.05, 0.1}, {10.0 / 3.0, 10.0, 0.2, 0.5}};
    for (const auto& shape : shapes)
        for (bool moved : {false, true})
            for (int cut : {0, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "scale " << shape.scale
                                                << (moved ? ", a corner moved" : "") << ", section " << cut);
                hvpexTest::Soup bracket = hvpexTest::Prism(
                    {{0, 0}, {4.4, 0}, {4.4, 1.1}, {1.1, 1.1}, {1.1, 4.4}, {0, 4.4}}, 2.2, 0.55, 0.55);
                const hvpexVec3 offset(0.1, 0.2, 0.3);
                for (auto& t : bracket.triangles)
                    for (hvpexVec3& p : t)
                        p = p * shape.size + offset;
                hvpexLibrary lib;
                hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
                hvpexTest::FillBody(*body, bracket);
                if (moved)
                    body->GetVertex(3)->SetPosition(body->GetVertex(3)->Position() + hvpexVec3(1e-3, 0, 0));
                if (cut) {
                    const hvpexVec3 point = hvpexVec3(0.5, 2.0, 1.0) * shape.size + offset,
                                    normal(1, 0.3, 0.2);
                    ASSERT_EQ(lib.BuildSphereGrids(), 0);
                    ASSERT_EQ(cut == 2 ? lib.RunSection2D(point, normal, shape.spacing2D, 0, nullptr)
                                       : lib.RunSection3D(point, normal, shape.mesh3D, nullptr),
                              0);
                    ASSERT_GT(body->GetSectionFaceCount(), 0);
                    if (cut == 3) {
                        ASSERT_GT(body->GetSectionFace(0)->GetFacetCount(), 0);
                    }
                }
                const hvpexTest::SectionState sections = hvpexTest::SectionStateOf(body);
                hvpexFaceSurface revolved;
                revolved.type = 2;
                revolved.scaleSwitch = 1;
                revolved.radius = 0.7 / 3.0;
                revolved.spineRadius = 1.1 / 3.0;
                for (int a = 0; a < 3; ++a) {
                    revolved.axis[a] = 0.1 * (a + 1) / 3.0;
                    revolved.centre[a] = 0.3 * (a + 1) / 7.0;
                }
                body->GetFace(2)->SetSurface(revolved);
                const std::vector<double> model = Geometry(body);
                hvpexOperationParams params;
                for (hvpexOperationFn op :
                     {&hvpexLibrary::Op1RayThickness, &hvpexLibrary::Op5RayThickness,
                      &hvpexLibrary::OpSphereThickness, &hvpexLibrary::OpSphereClearance}) {
                    ASSERT_EQ(lib.RunAnalysis(&params, op, 0, 0, nullptr, nullptr, 0), 0);
                    ASSERT_EQ(Geometry(body), model);
                    ASSERT_EQ(hvpexTest::SectionStateOf(body), sections);
                }
                EXPECT_DOUBLE_EQ(lib.GetImpl()->GetUnitScale(), shape.scale);
                EXPECT_EQ(lib.BuildSphereGrids(), 0);
                EXPECT_EQ(Geometry(body), model);
                EXPECT_EQ(hvpexTest::SectionStateOf(body), sections);
                EXPECT_EQ(lib.StoreResults(0), 0);
                EXPECT_EQ(lib.RestoreResults(0, nullptr, nullptr, 0.0), 0);
                EXPECT_EQ(Geometry(body), model);
                EXPECT_EQ(hvpexTest::SectionStateOf(body), sections);
                // Without results both ways, the section results stay in model units too.
                lib.ApplyUnitScale(body);
                EXPECT_NE(Geometry(body), model);
                lib.UndoUnitScale(0, body);
                EXPECT_EQ(Geometry(body), model);
                EXPECT_EQ(hvpexTest::SectionStateOf(body), sections);
                lib.ApplyUnitScale(body);
                lib.UndoUnitScale(1, body);
                EXPECT_EQ(Geometry(body), model);
            }
}

TEST(Library, BodyIndexOutsideGivesNullAndRunsRefuseIt) {
    hvpexLibrary lib;
    EXPECT_EQ(lib.GetBody(-1), nullptr);
    EXPECT_EQ(lib.GetBody(0), nullptr);
    hvpexOperationParams params;
    EXPECT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), -1);
    lib.AddBody(0, nullptr, nullptr, 1.0);
    EXPECT_EQ(lib.GetBodyCount(), 1);
    EXPECT_EQ(lib.GetBody(1), nullptr);
    const int bad[] = {3};
    EXPECT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 1, bad, nullptr, 0), -1);
    EXPECT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 5, 0, nullptr, nullptr, 0), -1);
}

} // namespace
