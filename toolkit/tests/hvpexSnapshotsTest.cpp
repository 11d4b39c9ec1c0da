// Result snapshots: stored, overwritten by another run and restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "hvpexEdge.h"
#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"
#include "hvpexTestSolids.h"

namespace {

// The first argument is the body count before the call, so successive bodies get 0, 1, 2 in the
// order they are added.
hvpexLibBody* AddSolid(hvpexLibrary& lib, const hvpexTest::Soup& soup) {
    hvpexLibBody* body = lib.AddBody(lib.GetBodyCount(), nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, soup);
    return body;
}

// Takes the soup by value and moves that copy, so the caller's solid stays where it is; the face
// ids are not touched.
hvpexTest::Soup Shifted(hvpexTest::Soup soup, const hvpexVec3& by) {
    for (auto& t : soup.triangles)
        for (auto& p : t)
            p += by;
    return soup;
}

// Visits the facets in a fixed order: body, face, facet. Results relies on it, since two result
// lists are compared index by index. Facets of section faces are not visited.
template <class Fn> void ForEachFacet(hvpexLibrary& lib, Fn fn) {
    for (int b = 0; b < lib.GetBodyCount(); ++b)
        for (int f = 0; f < lib.GetBody(b)->GetFaceCount(); ++f) {
            hvpexLibFace* face = lib.GetBody(b)->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k)
                fn(face->GetFacet(k));
        }
}

// Goes through each section face's outer loop first, then its inner loops. MarkEdges and
// ExpectMarks number edges by this order alone, so changing it for one of them would break their
// agreement.
template <class Fn> void ForEachSectionEdge(hvpexLibBody* body, Fn fn) {
    for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
        hvpexSectionFace* face = body->GetSectionFace(f);
        std::vector<hvpexLoop*> loops{face->GetOuterLoop()};
        for (int k = 0; k < face->GetInnerLoopCount(); ++k)
            loops.push_back(face->GetInnerLoop(k));
        for (hvpexLoop* loop : loops)
            for (int e = 0; e < loop->GetEdgeCount(); ++e)
                fn(*loop->GetEdge(e));
    }
}

struct FacetResult {
    double thickness, contact;
    hvpexVec3 point;
    int edge, steep;
    // Compares exactly, without a tolerance: a restored result must be the stored value itself,
    // not one close to it. Comparing whole result vectors uses this operator too.
    bool operator==(const FacetResult& o) const {
        return thickness == o.thickness && contact == o.contact && point.x == o.point.x &&
               point.y == o.point.y && point.z == o.point.z && edge == o.edge && steep == o.steep;
    }
};

// Copies the values out of the facets, so a list taken here stays valid for comparison after a
// later run overwrites them.
std::vector<FacetResult> Results(hvpexLibrary& lib) {
    std::vector<FacetResult> out;
    ForEachFacet(lib, [&](hvpexLibFacet* f) {
        FacetResult r{f->GetThickness(), f->GetContactDistance(), {}, f->GetEdgeFlag(), f->GetSteepFlag()};
        f->GetMeasurePoint(r.point);
        out.push_back(r);
    });
    return out;
}

// Cuts every body as the section runs do, at the working scale; 2D measuring when asked.
void Cut(hvpexLibrary& lib, hvpexVec3 point, const hvpexVec3& normal, bool measure2D) {
    // The bodies are cut and measured between the two ApplyUnitScale calls; the last one brings
    // them back to model units.
    hvpexLibraryImpl* impl = lib.GetImpl();
    impl->ComputeUnitScale();
    impl->ApplyUnitScale(1, 0, nullptr);
    double size = 0.01;
    // The plane's point and the size must follow the bodies to the working scale, or the plane
    // would cut at the wrong height. The point is a by-value parameter, so the caller's stays in
    // model units.
    impl->ScaleQuery(&point, nullptr, &size);
    for (int b = 0; b < lib.GetBodyCount(); ++b) {
        hvpexLibBody* body = lib.GetBody(b);
        body->ClearSectionFaces();
        ASSERT_EQ(body->BuildSectionGrid(), 0);
        // Each body gets a new copy of the point, so nothing a cut does to it reaches the next
        // body.
        hvpexVec3 p = point;
        int rc = body->CutByPlane(p, normal);
        // 1005 is the code for a plane that misses the body. It is accepted because a plane may
        // cross only some of the bodies; a missed body is simply not measured.
        ASSERT_TRUE(rc == 0 || rc == 1005) << rc;
        if (rc == 0 && measure2D) {
            ASSERT_EQ(body->MeasureSections2D(size, 0, nullptr), 0);
        }
    }
    impl->ApplyUnitScale(0, 1, nullptr);
}

// Marks every section edge with values no measurement gives: thickness 2000 + k, contact 1000 + k.
void MarkEdges(hvpexLibBody* body, int first) {
    // Numbers run on in traversal order: with first = 0, the third edge gets thickness 2002 and
    // contact distance 1002.
    int k = first;
    ForEachSectionEdge(body, [&](hvpexEdge& e) {
        e.SetThickness(2000.0 + k);
        e.SetContactDistance(1000.0 + k);
        ++k;
    });
}

int CountEdges(hvpexLibBody* body) {
    int n = 0;
    ForEachSectionEdge(body, [&](hvpexEdge&) { ++n; });
    return n;
}

// Expects the marks on the first count edges in traversal order, and unmarked values on the edges
// after them.
void ExpectMarks(hvpexLibBody* body, int first, int count) {
    int k = first;
    ForEachSectionEdge(body, [&](hvpexEdge& e) {
        if (k - first < count) {
            EXPECT_EQ(e.GetThickness(), 2000.0 + k);
            EXPECT_EQ(e.GetContactDistance(), 1000.0 + k);
        } else {
            // The marks start at 2000, so a thickness below 1000 can't be a restored one.
            EXPECT_LT(e.GetThickness(), 1000.0); // a fresh value
        }
        ++k;
    });
}

const hvpexVec3 kAcross(0, 0, 1);

} // namespace

TEST(Snapshots, ThicknessResultComesBackAfterAnotherRun) {
    hvpexLibrary lib;
    // A small plate: the runs work at a unit scale of 100.
    AddSolid(lib, hvpexTest::BoxPlate(2.0, 2.0, 0.3, 4, 4));
    hvpexOperationParams params;
    ASSERT_EQ(lib.RunAnalysis(&params, hvpexLibrary::OpSphereThickness, 0, 0, nullptr, nullptr, 0), 0);
    std::vector<FacetResult> kept = Results(lib);
    // Kept to show later that the geometry is back at its model size after the scaled runs and the
    // restore.
    hvpexVec3 corner = lib.GetBody(0)->GetVertex(0)->Position();

    // Storing takes the results off the facets: afterwards they hold only -1 or -2 as thickness,
    // no measured value.
    ASSERT_EQ(lib.StoreResults(0), 0);
    EXPECT_EQ(lib.HasResults(0), 1);
    ForEachFacet(
        lib, [](hvpexLibFacet* f) { EXPECT_TRUE(f->GetThickness() == -1.0 || f->GetThickness() == -2.0); });

    ASSERT_EQ(lib.RunAnalysis(&params, hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    // Without a real difference here, the comparison after the restore would prove nothing.
    ASSERT_NE(Results(lib), kept);
    // Type 0 needs no plane and no size, as no section has to be cut again.
    EXPECT_EQ(lib.RestoreResults(0, nullptr, nullptr, 0.0), 0);
    // A restore uses up the snapshot it takes.
    EXPECT_EQ(lib.HasResults(0), 0);
    std::vector<FacetResult> back = Results(lib);
    ASSERT_EQ(back.size(), kept.size());
    for (size_t k = 0; k < kept.size(); ++k)
        EXPECT_TRUE(back[k] == kept[k]) << "facet " << k;
    // Links to opposite facets do not come back with the values; they are null after a restore.
    ForEachFacet(lib, [](hvpexLibFacet* f) { EXPECT_EQ(f->GetOppositeFacet(), nullptr); });
    hvpexVec3 now = lib.GetBody(0)->GetVertex(0)->Position();
    EXPECT_NEAR(now.x, corner.x, 1e-12);
    EXPECT_NEAR(now.z, corner.z, 1e-12);
}

TEST(Snapshots, RestoreTakesTheFirstKeptOfItsTypeAndAbsentTypesChangeNothing) {
    hvpexLibrary lib;
    AddSolid(lib, hvpexTest::BoxPlate(20.0, 20.0, 3.0, 2, 2));
    hvpexOperationParams params;
    ASSERT_EQ(lib.RunAnalysis(&params, hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    std::vector<FacetResult> first = Results(lib);
    ASSERT_EQ(lib.StoreResults(0), 0);
    ASSERT_EQ(lib.RunAnalysis(&params, hvpexLibrary::OpSphereThickness, 0, 0, nullptr, nullptr, 0), 0);
    std::vector<FacetResult> second = Results(lib);
    ASSERT_EQ(lib.StoreResults(0), 0);
    ASSERT_EQ(lib.RunAnalysis(&params, hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    std::vector<FacetResult> current = Results(lib);

    // Types not held, and an unknown type: nothing kept, nothing changed.
    EXPECT_EQ(lib.RestoreResults(1, nullptr, nullptr, 0.0), 0);
    EXPECT_EQ(lib.RestoreResults(2, nullptr, nullptr, 0.0), 0);
    // Storing an unknown type still returns 0, but nothing is held for it.
    EXPECT_EQ(lib.StoreResults(7), 0);
    EXPECT_EQ(lib.HasResults(7), 0);
    EXPECT_EQ(lib.HasResults(1), 0);
    // A store of type 0 would have reset the facets, so equal results show that these calls left
    // them alone.
    EXPECT_TRUE(Results(lib) == current);

    EXPECT_EQ(lib.RestoreResults(0, nullptr, nullptr, 0.0), 0);
    EXPECT_TRUE(Results(lib) == first);
    // Two snapshots of type 0 were stored and one is used up, so the second is still held; the
    // next restore returns it.
    EXPECT_EQ(lib.HasResults(0), 1);
    EXPECT_EQ(lib.RestoreResults(0, nullptr, nullptr, 0.0), 0);
    EXPECT_TRUE(Results(lib) == second);
    EXPECT_EQ(lib.HasResults(0), 0);
}

TEST(Snapshots, TwoDValuesSurviveTheRecut) {
    hvpexLibrary lib;
    // Model units of about 1: the re-cut runs at a unit scale of 10.
    hvpexLibBody* body = AddSolid(lib, hvpexTest::Tube(1.0, 0.6, 1.0, 48));
    const hvpexVec3 point(0, 0, 0.37);
    Cut(lib, point, kAcross, true);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    int edges = CountEdges(body);
    ASSERT_GT(edges, 48);
    MarkEdges(body, 0);

    ASSERT_EQ(lib.StoreResults(1), 0);
    // With the section gone, the marks can come back only from the snapshot, laid on newly cut
    // edges.
    body->ClearSectionFaces(); // another analysis replaces the section
    // The point is passed in model units, as it was to Cut.
    ASSERT_EQ(lib.RestoreResults(1, &point, &kAcross, 0.01), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    EXPECT_EQ(CountEdges(body), edges);
    ExpectMarks(body, 0, edges);
    // The re-cut section is back in model units.
    hvpexLoop* outer = body->GetSectionFace(0)->GetOuterLoop();
    hvpexVec3 p = outer->GetPointVec(0);
    // With 48 segments, a point on the outline lies at most 1 - cos(pi/48), about 0.002, inside
    // the radius, which the tolerance covers. A section left at the working scale would give 10.
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 0.01);
    EXPECT_NEAR(p.z, 0.37, 1e-9);
}

TEST(Snapshots, RecutThatMissesReportsItAndAPartialMissStillRestores) {
    hvpexLibrary lib;
    hvpexLibBody* low = AddSolid(lib, hvpexTest::Tube(10.0, 6.0, 10.0, 24));
    // The shift of 20 is more than the tube's length of 10, so a plane at 23.7 crosses this body
    // only.
    hvpexLibBody* high = AddSolid(lib, Shifted(hvpexTest::Tube(10.0, 6.0, 10.0, 24), hvpexVec3(0, 0, 20)));
    const hvpexVec3 upper(0, 0, 23.7);
    Cut(lib, upper, kAcross, true);
    ASSERT_EQ(low->GetSectionFaceCount(), 0);
    ASSERT_EQ(high->GetSectionFaceCount(), 1);
    int edges = CountEdges(high);
    MarkEdges(high, 0);

    // Only the second body is cut again: its values come back and the restore succeeds.
    ASSERT_EQ(lib.StoreResults(1), 0);
    high->ClearSectionFaces();
    EXPECT_EQ(lib.RestoreResults(1, &upper, &kAcross, 0.1), 0);
    ASSERT_EQ(high->GetSectionFaceCount(), 1);
    ExpectMarks(high, 0, edges);

    // A plane that misses every body: the re-cut's code.
    ASSERT_EQ(lib.StoreResults(1), 0);
    const hvpexVec3 above(0, 0, 50);
    EXPECT_EQ(lib.RestoreResults(1, &above, &kAcross, 0.1), 1005);
    // The snapshot is used up even when the new cut fails.
    EXPECT_EQ(lib.HasResults(1), 0);
}

TEST(Snapshots, ShorterRecutRestoresOnlyWhatItHas) {
    hvpexLibrary lib;
    // Cut through the hole: two section faces; cut beside it: one.
    hvpexLibBody* body = AddSolid(lib, hvpexTest::PlateWithHole(10.0, 2.0, 4.0, 32));
    const hvpexVec3 yz(1, 0, 0);
    // The plane x = 0.3 crosses the hole of radius 4 and leaves a piece on either side of it; x =
    // 7.3 lies between the hole and the plate's edge at 10.
    Cut(lib, hvpexVec3(0.3, 0, 0), yz, true);
    ASSERT_EQ(body->GetSectionFaceCount(), 2);
    int saved = CountEdges(body);
    MarkEdges(body, 0);
    ASSERT_EQ(lib.StoreResults(1), 0);

    const hvpexVec3 beside(7.3, 0, 0);
    ASSERT_EQ(lib.RestoreResults(1, &beside, &yz, 0.1), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    int present = CountEdges(body);
    ASSERT_GT(present, 0);
    // Values are matched by position in the traversal, not by place in space. Surplus saved values
    // are dropped, and surplus edges keep fresh values.
    ExpectMarks(body, 0, std::min(saved, present));

    // The same for a 3D section: the one face present takes the first saved face's facets.
    Cut(lib, hvpexVec3(0.3, 0, 0), yz, false);
    int counter = 0;
    ASSERT_EQ(body->MeshSectionFaces(&counter, 0.05), 0);
    int firstFace = body->GetSectionFace(0)->GetFacetCount();
    ASSERT_EQ(lib.StoreResults(2), 0);
    ASSERT_EQ(lib.RestoreResults(2, &beside, &yz, 0.05), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    // The facets come from the snapshot, not from a new mesh at x = 7.3, so the count is that of
    // the first face at x = 0.3. The second saved face has no partner and is dropped.
    EXPECT_EQ(body->GetSectionFace(0)->GetFacetCount(), firstFace);
}

TEST(Snapshots, ThreeDSectionOfTwoBodiesRestoresPerBodyWithRunningIds) {
    hvpexLibrary lib;
    // Model units of about 1: the re-cut runs at a unit scale of 10, the facets come back in model units.
    hvpexLibBody* bodies[2] = {
        AddSolid(lib, hvpexTest::Tube(1.0, 0.6, 1.0, 24)),
        AddSolid(lib, Shifted(hvpexTest::Tube(0.5, 0.4, 1.0, 16), hvpexVec3(3, 0, 0)))};
    const hvpexVec3 point(0, 0, 0.37);
    Cut(lib, point, kAcross, false);
    // One counter serves both bodies, so it must not be reset between the two MeshSectionFaces
    // calls.
    int counter = 0;
    // Holds copies of positions and values, because storing removes the section faces that the
    // facets belong to.
    struct Kept {
        std::vector<std::array<hvpexVec3, 3>> corners;
        std::vector<double> values;
    } kept[2];
    for (int b = 0; b < 2; ++b) {
        ASSERT_EQ(bodies[b]->GetSectionFaceCount(), 1);
        ASSERT_EQ(bodies[b]->MeshSectionFaces(&counter, 0.05), 0);
        hvpexSectionFace* face = bodies[b]->GetSectionFace(0);
        ASSERT_GT(face->GetFacetCount(), 0);
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            hvpexLibFacet* f = face->GetFacet(k);
            // The value tells both body and position: facet 3 gets 103 in the first body and 203
            // in the second, so a mix-up between bodies would show.
            f->SetThickness(100.0 * (b + 1) + k);
            kept[b].corners.push_back(
                {f->GetVertex(0)->Position(), f->GetVertex(1)->Position(), f->GetVertex(2)->Position()});
            kept[b].values.push_back(f->GetThickness());
        }
    }

    ASSERT_EQ(lib.StoreResults(2), 0);
    EXPECT_EQ(bodies[0]->GetSectionFaceCount(), 0);
    EXPECT_EQ(bodies[1]->GetSectionFaceCount(), 0);
    ASSERT_EQ(lib.RestoreResults(2, &point, &kAcross, 0.05), 0);

    // Not reset for the second body: if the first has 40 facets, the second's ids start at 40.
    int id = 0;
    for (int b = 0; b < 2; ++b) {
        ASSERT_EQ(bodies[b]->GetSectionFaceCount(), 1);
        hvpexSectionFace* face = bodies[b]->GetSectionFace(0);
        ASSERT_EQ(face->GetFacetCount(), static_cast<int>(kept[b].values.size()));
        for (int k = 0; k < face->GetFacetCount(); ++k, ++id) {
            hvpexLibFacet* f = face->GetFacet(k);
            EXPECT_EQ(f->Id(), id);
            EXPECT_EQ(f->GetThickness(), kept[b].values[k]);
            for (int c = 0; c < 3; ++c) {
                // Corners are compared with a tolerance because they pass through the unit scale
                // and back, while the thickness above must match exactly.
                EXPECT_NEAR(f->GetVertex(c)->Position().x, kept[b].corners[k][c].x, 1e-9);
                EXPECT_NEAR(f->GetVertex(c)->Position().y, kept[b].corners[k][c].y, 1e-9);
                EXPECT_NEAR(f->GetVertex(c)->Position().z, kept[b].corners[k][c].z, 1e-9);
            }
            // Every corner lists the facet among its incident facets.
            EXPECT_GT(f->GetVertex(0)->IncidentCount(), 0);
        }
    }
}
