/*
 * Checks hvpexLibrary through its public calls on small generated plates and tubes whose right
 * answers can be worked out by hand or by brute force. The tests share one path: fill bodies with
 * triangles, build sphere grids if a section is to be cut, run a section or a thickness analysis,
 * then read facets, edges and loops back. Several tests watch the unit scale, which the library
 * picks from the model's size and which must be gone again from geometry and results after a run.
 * The remaining tests cover nearest-element searches, classification, stored results and section
 * display values. Each test makes its own libraries, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "hvpexEdge.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"
#include "hvpexTestSections.h"
#include "hvpexTestSolids.h"

namespace {

// The soup is taken by value, so the caller's copy stays where it was. Corners are moved triangle
// by triangle.
hvpexTest::Soup Shifted(hvpexTest::Soup soup, const hvpexVec3& by) {
    for (auto& t : soup.triangles)
        for (auto& p : t)
            p += by;
    return soup;
}

// Passes the current body count as the first argument, so bodies added one after another are
// reached as GetBody(0), GetBody(1) and so on. The tests use the returned pointer without ever
// deleting it.
hvpexLibBody* AddSolid(hvpexLibrary& lib, const hvpexTest::Soup& soup) {
    hvpexLibBody* body = lib.AddBody(lib.GetBodyCount(), nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, soup);
    return body;
}

// With one body the only valid index is 0, so -1 and 1 probe directly on either side of the range.
TEST(Facade, GetBodyOutsideRangeIsNull) {
    hvpexLibrary lib;
    AddSolid(lib, hvpexTest::BoxPlate(10, 10, 2));
    EXPECT_EQ(lib.GetBody(-1), nullptr);
    EXPECT_EQ(lib.GetBody(1), nullptr);
    EXPECT_NE(lib.GetBody(0), nullptr);
}

// Both bodies cut, the first only, none, and no bodies at all.
TEST(Facade, SectionMissRule) {
    // The second plate sits 20 further along x. Plane y = 5 therefore meets both plates, x = 5
    // only the first, and x = 50 neither, which gives 1005. An empty library returns 0 instead:
    // having nothing to cut is not reported as a miss.
    const struct {
        hvpexVec3 point, normal;
        int bodies;
        int result;
        bool firstCut, secondCut;
    } cases[] = {
        {{5, 5, 1}, {0, 1, 0}, 2, 0, true, true},
        {{5, 5, 1}, {1, 0, 0}, 2, 0, true, false},
        {{50, 5, 1}, {1, 0, 0}, 2, 1005, false, false},
        {{5, 5, 1}, {1, 0, 0}, 0, 0, false, false},
    };
    for (int threeD = 0; threeD < 2; ++threeD)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (threeD ? "3D " : "2D ") << c.normal.x << " " << c.point.x << " " << c.bodies);
            // A fresh library per row keeps section faces of an earlier row from counting as cuts
            // in this one.
            hvpexLibrary lib;
            // The grid build has to stay inside this condition, since BuildSphereGrids returns -1
            // for a library without bodies and the assertion would end the test.
            if (c.bodies) {
                AddSolid(lib, hvpexTest::BoxPlate(10, 10, 2, 2, 2));
                AddSolid(lib, Shifted(hvpexTest::BoxPlate(10, 10, 2, 2, 2), {20, 0, 0}));
                ASSERT_EQ(lib.BuildSphereGrids(), 0);
            }
            int rc = threeD ? lib.RunSection3D(c.point, c.normal, 1.0, nullptr)
                            : lib.RunSection2D(c.point, c.normal, 0.5, 0, nullptr);
            EXPECT_EQ(rc, c.result);
            // Without bodies GetBody(0) is null, so the face counts can only be read when plates
            // were added.
            if (c.bodies) {
                EXPECT_EQ(lib.GetBody(0)->GetSectionFaceCount() > 0, c.firstCut);
                EXPECT_EQ(lib.GetBody(1)->GetSectionFaceCount() > 0, c.secondCut);
            }
        }
}

// The first library shows that this very plate can get its grids, so the -1 from the second one
// comes from the build call left out there. A failed section must also leave no section faces
// behind.
TEST(Facade, SectionCutWithoutGridFailsCleanly) {
    hvpexLibrary lib;
    AddSolid(lib, hvpexTest::BoxPlate(10, 10, 2));
    EXPECT_EQ(lib.BuildSphereGrids(), 0);
    hvpexLibrary bare;
    AddSolid(bare, hvpexTest::BoxPlate(10, 10, 2));
    EXPECT_EQ(bare.RunSection2D({5, 5, 1}, {1, 0, 0}, 0.5, 0, nullptr), -1);
    EXPECT_EQ(bare.RunSection3D({5, 5, 1}, {1, 0, 0}, 1.0, nullptr), -1);
    EXPECT_EQ(bare.GetBody(0)->GetSectionFaceCount(), 0);
    hvpexLibrary empty;
    EXPECT_EQ(empty.BuildSphereGrids(), -1);
}

// The section run scales the model forward and back; the ordinary facets' measuring points were reset to
// their centroids and must come back there, not divided by the scale.
TEST(Facade, SectionRunLeavesOrdinaryResultsInModelUnits) {
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    ASSERT_EQ(lib.BuildSphereGrids(), 0);
    ASSERT_EQ(lib.RunSection2D({5, 5, 1}, {1, 0, 0}, 0.5, 0, nullptr), 0);
    // The check below depends on a scale other than 1: dividing a measuring point by 1 would
    // change nothing and the mistake would go unseen.
    ASSERT_EQ(lib.GetImpl()->GetUnitScale(), 10.0);
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
            EXPECT_LT((f->MeasurePoint() - f->Centroid()).Length(), 1e-9);
        }
    // The section loops came back to model units.
    ASSERT_GT(body->GetSectionFaceCount(), 0);
    // The cut lies in plane x = 5 and the plate's top is at z = 2. Had the loop stayed at scale
    // 10, these entries would read 50 and 20.
    double box[6];
    body->GetSectionFace(0)->GetOuterLoop()->GetBoundingBox(box);
    EXPECT_NEAR(box[0], 5.0, 1e-6);
    EXPECT_NEAR(box[5], 2.0, 1e-6);
}

using hvpexTest::SectionState;

// Compares with EXPECT_EQ instead of a tolerance, so even a rounding change from scaling forward
// and back counts as a difference.
void ExpectSameSections(const SectionState& now, const SectionState& before) {
    EXPECT_EQ(now.results, before.results);
    EXPECT_EQ(now.points, before.points);
}

// A thickness run measures the ordinary faces only: the section results made before it (in model units
// after the section run's own way back) come out of it as they went in, whatever the unit scale.
TEST(Facade, ThicknessRunLeavesEarlierSectionResultsAsTheyWere) {
    // Size 10 is scaled by 10, while size 100 keeps scale 1, so the same expectations run with and
    // without a real change of units.
    const struct {
        double size;
        double scale;
    } models[] = {{10, 10.0}, {100, 1.0}};
    for (const auto& m : models)
        for (int threeD = 0; threeD < 2; ++threeD) {
            SCOPED_TRACE(testing::Message() << (threeD ? "3D " : "2D ") << m.size);
            hvpexLibrary lib;
            hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(m.size, m.size, m.size / 5, 2, 2));
            ASSERT_EQ(lib.BuildSphereGrids(), 0);
            // The centre of the plate, for example (5, 5, 1) for size 10, so the plane is sure to
            // cut it.
            const hvpexVec3 point(m.size / 2, m.size / 2, m.size / 10);
            ASSERT_EQ(threeD ? lib.RunSection3D(point, {1, 0, 0}, m.size / 10, nullptr)
                             : lib.RunSection2D(point, {1, 0, 0}, m.size / 20, 0, nullptr),
                      0);
            ASSERT_EQ(lib.GetImpl()->GetUnitScale(), m.scale);
            ASSERT_GT(body->GetSectionFaceCount(), 0);
            // The snapshot has to be taken between the section run and the thickness run, because
            // it is the reference for both comparisons below.
            const SectionState sections = hvpexTest::SectionStateOf(body);
            hvpexOperationParams params;
            ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
            ExpectSameSections(hvpexTest::SectionStateOf(body), sections);
            // The public pair without results, forward and back, leaves them too.
            lib.ApplyUnitScale(body);
            lib.UndoUnitScale(0, body);
            ExpectSameSections(hvpexTest::SectionStateOf(body), sections);
        }
}

TEST(Facade, StoreResetsEveryValueKeepingNoOpposite) {
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(20, 20, 2, 2, 2));
    hvpexOperationParams params;
    // The ray run returns 0 here although BuildSphereGrids was not called, unlike a section that
    // cuts a body.
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    // Plants the no-opposite value -2 by hand on one facet. Storing must keep it, while all other
    // facets, measured ones included, go back to -1.
    body->GetFace(0)->GetFacet(0)->SetThickness(-2.0);
    EXPECT_EQ(lib.StoreResults(0), 0);
    EXPECT_EQ(lib.HasResults(0), 1);
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            EXPECT_EQ(body->GetFace(i)->GetFacet(k)->GetThickness(), (i == 0 && k == 0) ? -2.0 : -1.0);
}

// The unit scale must not show in the results: thickness 2 reads 2.0 whatever scale the model gets.
TEST(Facade, OneRayReadsModelUnitsAtEveryUnitScale) {
    // The scale follows the extent of the whole model. The 16 wide plate alone gets 10; a helper
    // reaching 41 brings it to 1, and one reaching 5001 to 0.1. The 4 wide plate of thickness 0.5
    // gets 100.
    const struct {
        double t;
        hvpexVec3 helper; // a small second body that widens the model's box
        double scale;
    } cases[] = {
        {2.0, {40, 40, 40}, 1.0},
        {2.0, {5000, 5000, 5000}, 0.1},
        {2.0, {0, 0, 0}, 10.0},
        {0.5, {0, 0, 0}, 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        hvpexLibrary lib;
        hvpexLibBody* plate = AddSolid(lib, hvpexTest::BoxPlate(8 * c.t, 8 * c.t, c.t, 2, 2));
        // A zero helper means that no second body is added.
        if (c.helper.x > 0) AddSolid(lib, Shifted(hvpexTest::BoxPlate(1, 1, 1), c.helper));
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
        EXPECT_DOUBLE_EQ(lib.GetImpl()->GetUnitScale(), c.scale);
        // Only faces 0 and 1 are held against t, as the plate is 8 * t wide in its other two
        // directions.
        for (int face : {0, 1})
            for (int k = 0; k < plate->GetFace(face)->GetFacetCount(); ++k)
                EXPECT_NEAR(plate->GetFace(face)->GetFacet(k)->GetThickness(), c.t, 1e-9 * c.t);
        // Geometry back in model units too.
        hvpexBox box;
        plate->GetBoundingBox(box);
        // Left at scale 10, a plate of thickness 2 would show 20 here.
        EXPECT_NEAR(box.Max(2), c.t, 1e-9);
    }
}

// A reset keeps opposite facets: facets that the run did not measure must not be classified from them.
TEST(Facade, HitClassificationSkipsUnmeasuredFacets) {
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(20, 20, 2, 2, 2));
    hvpexOperationParams params;
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    hvpexLibFacet* f = body->GetFace(1)->GetFacet(0);
    ASSERT_NE(f->GetOppositeFacet(), nullptr);
    f->ResetResult();
    // Confirms the state the test is about: the result is gone but the opposite facet is still
    // set, so a non-null opposite alone does not prove that a facet was measured.
    ASSERT_NE(f->GetOppositeFacet(), nullptr);
    lib.ClassifyFacetHits(0);
    EXPECT_EQ(f->GetContactDistance(), -1.0);
    EXPECT_EQ(f->GetEdgeFlag(), 0);
    EXPECT_EQ(f->GetSteepFlag(), 0);
    // A measured facet is still classified.
    EXPECT_GT(body->GetFace(1)->GetFacet(1)->GetContactDistance(), 0.0);
}

TEST(Facade, NearestFacetAgainstBruteForce) {
    hvpexLibrary lib;
    AddSolid(lib, hvpexTest::Tube(10, 8, 20, 24, 4));
    AddSolid(lib, Shifted(hvpexTest::BoxPlate(10, 10, 2, 3, 3), {30, 0, 0}));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 1000000);
    for (int n = 0; n < 50; ++n) {
        hvpexLibBody* body = lib.GetBody(n % 2);
        hvpexLibFace* face = body->GetFace(pick(rng) % body->GetFaceCount());
        hvpexLibFacet* target = face->GetFacet(pick(rng) % face->GetFacetCount());
        // The query lies just off a real facet, alternating between the two bodies, so both must
        // be searched.
        hvpexVec3 q = target->Centroid() + target->Normal() * 1e-4;
        double best = 1e11;
        for (int b = 0; b < lib.GetBodyCount(); ++b)
            for (int i = 0; i < lib.GetBody(b)->GetFaceCount(); ++i)
                for (int k = 0; k < lib.GetBody(b)->GetFace(i)->GetFacetCount(); ++k)
                    best = std::min(best, (lib.GetBody(b)->GetFace(i)->GetFacet(k)->Centroid() - q).Length());
        hvpexLibFacet* got = lib.FindNearestFacet(q);
        ASSERT_NE(got, nullptr);
        // Compares distances and not pointers, because two facets may be equally near and either
        // is then a right answer.
        EXPECT_DOUBLE_EQ((got->Centroid() - q).Length(), best);
    }
    hvpexLibrary empty;
    EXPECT_EQ(empty.FindNearestFacet({0, 0, 0}), nullptr);
}

TEST(Facade, NearestSectionEdgeAndFacet) {
    hvpexLibrary lib;
    hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
    // A body without section faces yields null, not an error.
    EXPECT_EQ(lib.FindNearestSectionEdge({0, 0, 0}), nullptr);
    EXPECT_EQ(lib.FindNearestSectionFacet({0, 0, 0}), nullptr);
    hvpexSectionFace* face = new hvpexSectionFace(0, body, {0, 0, 1}, 0);
    body->AdoptSectionFace(face);
    auto square = [](double x0, double size) {
        hvpexLoop* l = new hvpexLoop;
        l->AppendPoint({x0, 0, 0});
        l->AppendPoint({x0 + size, 0, 0});
        l->AppendPoint({x0 + size, size, 0});
        l->AppendPoint({x0, size, 0});
        l->BuildEdges();
        l->SetClosed(1);
        return l;
    };
    // The inner square shares the corner region of the bottom side: it spans x from 1 to 2 and y
    // from 0 to 1, which puts edge midpoints of both loops close together.
    face->SetOuterLoop(square(0, 4));
    face->AddInnerLoop(square(1, 1));
    // Collected outer loop first, then inner, each in edge order. The tie rule below relies on
    // this order.
    std::vector<hvpexEdge*> all;
    for (hvpexLoop* l : {face->GetOuterLoop(), face->GetInnerLoop(0)})
        for (int i = 0; i < l->GetEdgeCount(); ++i)
            all.push_back(l->GetEdge(i));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 5);
    for (int n = 0; n < 100; ++n) {
        hvpexVec3 q(u(rng), u(rng), u(rng) * 0.1);
        hvpexEdge* want = nullptr;
        double best = 1e11;
        for (hvpexEdge* e : all) {
            hvpexVec3 m;
            e->GetMidPoint(m);
            // The <= lets a later edge replace an equally near one, matching the library's rule
            // for ties. With < the expected pointer could differ.
            if ((m - q).Length() <= best) {
                best = (m - q).Length();
                want = e;
            }
        }
        EXPECT_EQ(lib.FindNearestSectionEdge(q), want);
    }
    // Ties go to the later edge: across loops (outer edge 0 at (2, 0), inner edge 1 at (2, 0.5)) and within
    // a loop (outer edges 1 and 2 at (4, 2) and (2, 4)).
    EXPECT_EQ(lib.FindNearestSectionEdge({2, 0.25, 0}), face->GetInnerLoop(0)->GetEdge(1));
    // Both midpoints are sqrt(0.5 * 0.5 + 1.5 * 1.5), about 1.58, away from the query.
    EXPECT_EQ(lib.FindNearestSectionEdge({3.5, 3.5, 0}), face->GetOuterLoop()->GetEdge(2));

    // Section facets: the nearest centroid.
    hvpexLibVertex* p[3] = {face->AddVertex(0, 0, 0, 0), face->AddVertex(1, 0, 0, 0),
                            face->AddVertex(0, 1, 0, 0)};
    hvpexLibVertex* r[3] = {face->AddVertex(3, 3, 0, 0), face->AddVertex(4, 3, 0, 0),
                            face->AddVertex(3, 4, 0, 0)};
    // The centroids are (1/3, 1/3, 0) and (10/3, 10/3, 0). The second query stands 1 above the
    // plane, yet is still far nearer to b, about 1.02 against 4.39.
    hvpexLibFacet* a = face->AddFacet(p[0], p[1], p[2], 0, 0);
    hvpexLibFacet* b = face->AddFacet(r[0], r[1], r[2], 1, 0);
    EXPECT_EQ(lib.FindNearestSectionFacet({0.2, 0.2, 0}), a);
    EXPECT_EQ(lib.FindNearestSectionFacet({3.5, 3.2, 1}), b);
}

TEST(Facade, SectionDisplayPassesAndOffsets) {
    hvpexLibrary lib;
    hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
    hvpexSectionFace* face = new hvpexSectionFace(0, body, {0, 0, 1}, 0);
    body->AdoptSectionFace(face);
    hvpexLoop* l = new hvpexLoop;
    l->AppendPoint({0, 0, 0});
    l->AppendPoint({4, 0, 0});
    l->AppendPoint({0, 3, 0});
    l->BuildEdges();
    face->SetOuterLoop(l);
    hvpexEdge* e = l->GetEdge(0);
    e->SetThickness(-2.0);
    e->SetMeasurePoint({2, 3, 0});
    // Must run before the display calls, which show the offset computed here. The offset comes out
    // even though the edge's thickness is -2.
    lib.ComputeSectionEdgeOffsets();
    EXPECT_DOUBLE_EQ(e->GetContactDistance(), 3.0); // midpoint (2, 0) to (2, 3)
    lib.ApplySectionDisplayMode(1, &hvpexLibrary::OpSphereThickness);
    EXPECT_DOUBLE_EQ(e->GetDisplayValue(), 3.0);
    lib.ApplySectionDisplayMode(1, &hvpexLibrary::Op1RayThickness);
    EXPECT_DOUBLE_EQ(e->GetDisplayValue(), -1.0); // a stored -2 shows as -1
    // Same operation as the first display call, but with mode 0 the offset of 3 no longer shows.
    lib.ApplySectionDisplayMode(0, &hvpexLibrary::OpSphereThickness);
    EXPECT_DOUBLE_EQ(e->GetDisplayValue(), -1.0);
}

} // namespace
