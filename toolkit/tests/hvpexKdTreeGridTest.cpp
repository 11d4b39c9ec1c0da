// The kd-tree grid: build, rays, nearest facet, sphere search and test, plane-cut collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <omp.h>

#include "hvpexCursorList.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexKdTreeGrid.h"
#include "hvpexLibVertex.h"
#include "hvpexPtrArray.h"
#include "hvpexSphereCalculation.h"

using namespace hvpexGridTest;

namespace {

void CollectLeaves(hvpexKdTreeGrid* node, std::vector<hvpexKdTreeGrid*>& out) {
    if (node->IsLeaf()) {
        out.push_back(node);
        return;
    }
    CollectLeaves(node->First(), out);
    CollectLeaves(node->Second(), out);
}

double BruteNearestDistance(const std::vector<hvpexLibFacet*>& facets, const hvpexVec3& q) {
    double best = 1e300;
    for (hvpexLibFacet* f : facets) {
        hvpexVec3 c;
        best = std::min(best, std::sqrt(hvpexClosestPointOnTriangle(q, f->GetVertex(0)->Position(),
                                                                    f->GetVertex(1)->Position(),
                                                                    f->GetVertex(2)->Position(), c)));
    }
    return best;
}

// The sphere search as the walk alone runs it: growth steps, each walking from the start leaves in turn.
double WalkedSphere(hvpexKdTreeGrid* g, hvpexLibFacet* f, const hvpexVec3& p, const hvpexVec3& q) {
    double r = hvpexDistance(p, q) / 2.0;
    hvpexVec3 s = q - p;
    hvpexNormalize(s);
    hvpexPtrArray starts;
    g->CollectStartLeaves(p, &starts);
    if (starts.GetCount() == 0) return -1.0;
    for (int step = 0; step < 6; ++step) {
        r += g->GetMeanLongestEdge();
        for (int i = 0; i < starts.GetCount(); ++i)
            if (g->SearchSphere(p, s, f, starts.At<hvpexKdTreeGrid>(i), nullptr, &r)) return r;
    }
    return -1.0;
}

// The same sphere by brute force: the smallest radius any facet offers, taken at the first growth step it
// lies below.
double BruteSphere(const std::vector<hvpexLibFacet*>& all, hvpexLibFacet* f, const hvpexVec3& p,
                   const hvpexVec3& q, double meanEdge) {
    double best = HUGE_VAL;
    for (hvpexLibFacet* g : all) {
        const hvpexVec3& n = g->Normal();
        if (g == f || hvpexKdTreeGrid::IsBehind(f, g) || (n.x == 0.0 && n.y == 0.0 && n.z == 0.0)) continue;
        double out = 0.0;
        if (hvpexSphereCalculation(f, g).Compute(&out)) best = std::min(best, out);
    }
    double r = hvpexDistance(p, q) / 2.0;
    for (int step = 0; step < 6; ++step) {
        r += meanEdge;
        if (best < r) return best;
    }
    return -1.0;
}

// A finely split plate whose top rises along x (thickness 1 at x = 0, 3 at x = 8): the sphere on a bottom
// facet touches the top off its normal's ray, mostly on another facet than the one the ray meets, and the
// flat top's bounds come as near the sphere as the facet it touches.
hvpexTest::Soup WedgePlate() {
    hvpexTest::Soup soup = hvpexTest::BoxPlate(8, 4, 1, 16, 8);
    for (auto& t : soup.triangles)
        for (hvpexVec3& v : t)
            v.z *= 1.0 + 0.25 * v.x;
    return soup;
}

} // namespace

TEST(KdTreeGrid, MinimumVolumeAndDenseFloor) {
    // Largest extent 100: (100^(1/13))^3 = 2.894. All facets of this plate have longest edge sqrt(2).
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(100, 10, 1, 100, 10));
    hvpexKdTreeGrid g(body.get());
    EXPECT_NEAR(g.GetMinVolume(), 2.8943, 1e-4);
    EXPECT_NEAR(g.GetMeanLongestEdge(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(g.GetDenseFloor(), 2.0 * std::sqrt(2.0), 1e-12);
    EXPECT_EQ(g.GetType(), 2);
    EXPECT_EQ(g.GetCellSize(), 0.0);
}

TEST(KdTreeGrid, LeavesSplitAboveTheFloorAndHoldEveryFacet) {
    auto body = hvpexTest::BuildBody(hvpexTest::HollowSphere(10, 8, 16));
    auto g = MakeKdTree(body.get());
    std::vector<hvpexKdTreeGrid*> leaves;
    CollectLeaves(g.get(), leaves);
    ASSERT_GT(leaves.size(), 10u);
    for (hvpexKdTreeGrid* leaf : leaves) {
        // Only a leaf below the volume floor holds more than 20 facets.
        if (leaf->GetItemCount() > 20) {
            EXPECT_LT(leaf->GetVolume(), g->GetMinVolume());
        }
        EXPECT_LE(leaf->GetItemCount(), 20 * hvpexKdTreeGrid::kDenseFactor);
    }
    // Every facet lies in some leaf, and tightened leaf boxes lie within the facets' boxes.
    std::unordered_set<hvpexEntity*> stored;
    for (hvpexKdTreeGrid* leaf : leaves)
        for (int i = 0; i < leaf->GetItemCount(); ++i)
            stored.insert(leaf->GetItem(i));
    EXPECT_EQ(stored.size(), static_cast<size_t>(body->GetFacetCount()));
}

TEST(KdTreeGrid, DenseRegionSplitsBelowTheVolumeFloor) {
    // A fine fan of 400 facets about one point on a large body: beyond the volume floor the crowded
    // leaves still split, down to the cube of the mean longest edge.
    hvpexTest::Soup s = hvpexTest::BoxPlate(100, 100, 100);
    const int n = 400;
    for (int k = 0; k < n; ++k) {
        double a0 = 2 * 3.14159265358979 * k / n, a1 = 2 * 3.14159265358979 * (k + 1) / n;
        s.Add({50, 50, 50}, {50 + 0.5 * std::cos(a0), 50 + 0.5 * std::sin(a0), 50},
              {50 + 0.5 * std::cos(a1), 50 + 0.5 * std::sin(a1), 50}, 6);
    }
    auto body = hvpexTest::BuildBody(s);
    auto g = MakeKdTree(body.get());
    std::vector<hvpexKdTreeGrid*> leaves;
    CollectLeaves(g.get(), leaves);
    int deepest = 0;
    for (hvpexKdTreeGrid* leaf : leaves)
        deepest = std::max(deepest, leaf->GetDepth());
    EXPECT_LE(deepest, hvpexKdTreeGrid::kMaxDepth);
    EXPECT_GT(deepest, 12);
}

TEST(KdTreeGrid, FarthestHitMayBeTheFacetItself) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(10, 10, 2, 5, 5));
    auto g = MakeKdTree(body.get());
    hvpexLibFacet* top = body->GetFace(1)->GetFacet(12);
    hvpexVec3 o = top->Centroid() + hvpexVec3(0, 0, -1);
    double sq = 0;
    EXPECT_EQ(g->CastRayFarthest(o, {0, 0, 1}, &sq), top);
    EXPECT_NEAR(sq, 1.0, 1e-12);
    // The nearest ray from a facet never returns it.
    EXPECT_NE(g->CastRay(top->Centroid(), top->Normal(), nullptr, &sq, top), top);
}

TEST(KdTreeGrid, OriginInNoLeafHitsNothing) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(10, 10, 2, 5, 5));
    auto g = MakeKdTree(body.get());
    double sq = 0;
    EXPECT_EQ(g->CastRay({5, 5, -3}, {0, 0, 1}, nullptr, &sq, nullptr), nullptr);
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
    hvpexVec3 p(5, 5, -3), q(5, 5, -1);
    hvpexOperationParams params;
    EXPECT_EQ(g->FindInscribedSphere(&params, f, &p, &q), -1.0);
}

TEST(KdTreeGrid, NearestFacetAgreesWithBruteForce) {
    auto body = hvpexTest::BuildBody(Jitter(hvpexTest::Tube(10, 7, 12, 24, 4), 0.05));
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    auto g = MakeKdTree(body.get());
    Random rnd(3);
    for (int n = 0; n < 1500; ++n) {
        hvpexVec3 q(-12 + 24 * rnd.Next(), -12 + 24 * rnd.Next(), -2 + 16 * rnd.Next());
        double expect = BruteNearestDistance(facets, q);
        double d = 100.0;
        hvpexLibFacet* f = g->FindNearestFacet(q, &d);
        ASSERT_NE(f, nullptr);
        // Within the 1e-5 margin of the true nearest, and the distance is the found facet's own.
        EXPECT_NEAR(d, expect, 1e-5);
        hvpexVec3 c;
        EXPECT_NEAR(
            std::sqrt(hvpexClosestPointOnTriangle(q, f->GetVertex(0)->Position(), f->GetVertex(1)->Position(),
                                                  f->GetVertex(2)->Position(), c)),
            d, 1e-12);
    }
}

TEST(KdTreeGrid, FindNearestWithoutAFacetReportsNotFound) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(10, 10, 2, 5, 5));
    auto g = MakeKdTree(body.get());
    // A margin larger than the distance can find nothing.
    double d = 0.5;
    hvpexLibFacet* out = nullptr;
    EXPECT_EQ(g->FindNearest({5, 5, 1}, &d, &out, 1.0), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(d, 0.5);
    // Nothing within the distance.
    d = 0.5;
    EXPECT_EQ(g->FindNearest({5, 5, 1}, &d, &out, 0.01), 0);
    EXPECT_EQ(out, nullptr);
    d = 0.5;
    EXPECT_EQ(g->FindNearestFacet({5, 5, 1}, &d), nullptr);
    // Found: the nearest wall is 1 away.
    d = 5.0;
    EXPECT_EQ(g->FindNearest({5, 5, 1}, &d, &out, 0.01), 1);
    ASSERT_NE(out, nullptr);
    EXPECT_NEAR(d, 1.0, 1e-12);
}

TEST(KdTreeGrid, InscribedSphereBetweenParallelWallsIsHalfTheGap) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, 2, 10, 10));
    auto g = MakeKdTree(body.get());
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(40);
    hvpexOperationParams params;
    hvpexVec3 p = f->MeasurePoint(), q = p + f->Normal() * 2.0;
    EXPECT_DOUBLE_EQ(g->FindInscribedSphere(&params, f, &p, &q), 1.0);
    ASSERT_NE(f->GetOppositeFacet(), nullptr);
    EXPECT_EQ(f->GetOppositeFacet()->GetFace()->Id(), 1);
}

TEST(KdTreeGrid, SphereTestBlocksOnlyWhenAWallComesNear) {
    // Two plates 1 apart: a sphere in the gap touching the lower plate's top.
    hvpexTest::Soup a = hvpexTest::BoxPlate(10, 10, 1, 5, 5);
    hvpexTest::Soup b = Translate(hvpexTest::BoxPlate(10, 10, 1, 5, 5), {0, 0, 2}, 10);
    auto body = hvpexTest::BuildBody(Merge(a, b));
    auto g = MakeKdTree(body.get());
    hvpexLibFacet* f = body->GetFace(1)->GetFacet(24); // lower plate's top, normal -z
    ASSERT_DOUBLE_EQ(f->Normal().z, -1.0);
    hvpexVec3 p = f->Centroid();
    EXPECT_EQ(g->IsSphereFree(f, p, p + hvpexVec3(0, 0, 0.4), 0.4), 1);
    EXPECT_EQ(g->IsSphereFree(f, p, p + hvpexVec3(0, 0, 0.6), 0.6), 0);
    // Below the lower plate there is open air.
    hvpexLibFacet* bottom = body->GetFace(0)->GetFacet(24);
    hvpexVec3 pb = bottom->Centroid();
    EXPECT_EQ(g->IsSphereFree(bottom, pb, pb + hvpexVec3(0, 0, -3), 3.0), 1);
    // Threads share the grid: the same answers in parallel.
    int blocked = 0;
#pragma omp parallel for reduction(+ : blocked) num_threads(4)
    for (int i = 0; i < 400; ++i)
        blocked += g->IsSphereFree(f, p, p + hvpexVec3(0, 0, i % 2 ? 0.6 : 0.4), i % 2 ? 0.6 : 0.4) == 0;
    EXPECT_EQ(blocked, 200);
}

// The clearance sphere's test on the finished tree, whose bounds pass facets over, against every facet asked
// by the exact test: outside the material, touching each facet at its measuring point.
TEST(KdTreeGrid, SphereTestAgreesWithBruteForce) {
    struct Case {
        const char* name;
        hvpexTest::Soup soup;
        std::vector<double> diameters;
    } cases[] = {
        {"hollow sphere", hvpexTest::HollowSphere(10.0, 9.0, 16), {0.5, 4.0, 12.0, 18.0, 18.5}},
        {"plates 1 apart",
         Merge(hvpexTest::BoxPlate(10, 10, 1, 5, 5),
               Translate(hvpexTest::BoxPlate(10, 10, 1, 5, 5), {0, 0, 2}, 10)),
         // 1.002: the other plate comes within a few thousandths of the radius.
         {0.4, 0.6, 1.0, 1.002, 1.5}},
        // Facets far larger than the sphere: the walls that block it have their middles far from it.
        {"coarse plates 1 apart",
         Merge(hvpexTest::BoxPlate(10, 10, 1, 1, 1),
               Translate(hvpexTest::BoxPlate(10, 10, 1, 1, 1), {0, 0, 2}, 10)),
         {0.6, 1.5}},
        {"tube", hvpexTest::Tube(5, 4, 6, 24, 6), {1.0, 7.9, 8.0, 8.1}},
        {"L bracket",
         hvpexTest::Prism({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 2.0, 0.5, 0.5),
         {0.5, 1.0, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = hvpexTest::BuildBody(c.soup);
        auto g = MakeKdTree(body.get());
        const std::vector<hvpexLibFacet*> all = Facets(body.get());
        int blocked = 0, free = 0;
        for (double d : c.diameters)
            for (hvpexLibFacet* f : all) {
                const double radius = d / 2.0;
                const hvpexVec3 p = f->MeasurePoint(), centre = p - f->Normal() * radius;
                const double limit = radius * radius - kSphereContactTol;
                int expect = 1;
                for (hvpexLibFacet* other : all) {
                    const hvpexVec3 m = other->Normal() - f->Normal();
                    if (std::fabs(m.x) < kSameNormalTol && std::fabs(m.y) < kSameNormalTol &&
                        std::fabs(m.z) < kSameNormalTol)
                        continue;
                    hvpexVec3 q;
                    if (hvpexClosestPointOnTriangle(centre, other->GetVertex(0)->Position(),
                                                    other->GetVertex(1)->Position(),
                                                    other->GetVertex(2)->Position(), q) < limit)
                        expect = 0;
                }
                ASSERT_EQ(g->IsSphereFree(f, p, centre, radius), expect) << d << " " << f->Id();
                (expect ? free : blocked) += 1;
            }
        EXPECT_GT(blocked, 0);
        EXPECT_GT(free, 0);
    }
}

TEST(KdTreeGrid, PlaneCutCollectsEachCutFacetOnce) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(10, 10, 2, 4, 4));
    auto g = MakeKdTree(body.get());
    // Every facet is visited beforehand, as a finished run leaves them: the cut still finds them.
    for (hvpexLibFacet* f : Facets(body.get()))
        f->SetVisited(1);
    hvpexCursorList cut;
    int n = g->CollectCutFacets({5, 5, 1}, {0, 0, 1}, &cut);
    EXPECT_EQ(n, 2 * 4 * 4); // the side walls: 16 quads of 2 triangles
    EXPECT_EQ(cut.GetCount(), n);
    std::unordered_set<void*> unique;
    for (hvpexListNode* node = cut.SeekHead(); node; node = cut.Next())
        unique.insert(node->element);
    EXPECT_EQ(unique.size(), static_cast<size_t>(n));
    for (hvpexLibFacet* f : Facets(body.get()))
        EXPECT_EQ(f->IsVisited(), 1);
    // A plane through a row of shared vertices.
    hvpexCursorList through;
    int m = g->CollectCutFacets({5, 5, 1}, {1, 0, 0}, &through);
    std::unordered_set<void*> u2;
    for (hvpexListNode* node = through.SeekHead(); node; node = through.Next())
        u2.insert(node->element);
    EXPECT_EQ(u2.size(), static_cast<size_t>(m));
    // Every facet with a corner on x = 5: on top and bottom the quads of the two columns beside it (4 rows,
    // 2 triangles), 32; on the walls y = 0 and y = 10 the two quads beside it, 8.
    EXPECT_EQ(m, 40);
}

TEST(KdTreeGrid, PlaneOutsideTheBodyMissesIt) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(10, 10, 2, 4, 4));
    auto g = MakeKdTree(body.get());
    EXPECT_EQ(g->CutByPlane({0, 0, 5}, {0, 0, 2}, nullptr), 1005);
    for (hvpexLibFacet* f : Facets(body.get()))
        EXPECT_EQ(f->IsVisited(), 0);
    EXPECT_EQ(g->CutByPlane({0, 0, 1}, {0, 0, 1}, nullptr), 0);
}

TEST(KdTreeGrid, FacetsAddedAfterFinalizeAreFound) {
    // Body after body, finished after each, as a grid over several bodies is built.
    hvpexTest::Soup a = hvpexTest::BoxPlate(10, 10, 1, 5, 5);
    auto body = hvpexTest::BuildBody(Merge(a, Translate(a, {0, 0, 3}, 10)));
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    hvpexKdTreeGrid g(body.get());
    size_t half = facets.size() / 2;
    for (size_t i = 0; i < half; ++i)
        g.Insert(facets[i]);
    g.Finalize(nullptr);
    // A clearance sphere on the lower plate's top reaching the upper plate: the bounds of the first
    // finish hold nothing of it, whether or not the tree is finished again.
    hvpexLibFacet* top = nullptr;
    for (size_t i = 0; i < half && !top; ++i)
        if (facets[i]->Normal().z == -1.0) top = facets[i];
    ASSERT_NE(top, nullptr);
    const hvpexVec3 p = top->MeasurePoint(), centre = p + hvpexVec3(0, 0, 1.25);
    EXPECT_EQ(g.IsSphereFree(top, p, centre, 1.25), 1);
    for (size_t i = half; i < facets.size(); ++i)
        g.Insert(facets[i]);
    EXPECT_EQ(g.IsSphereFree(top, p, centre, 1.25), 0);
    g.Finalize(nullptr);
    EXPECT_EQ(g.IsSphereFree(top, p, centre, 1.25), 0);
    for (hvpexLibFacet* f : facets) {
        double d = 1e-3;
        EXPECT_EQ(g.FindNearestFacet(f->Centroid(), &d), f);
    }
}

TEST(KdTreeGrid, UnfinishedTreeAnswersRaysAsTheFinishedOne) {
    auto body = hvpexTest::BuildBody(hvpexTest::Tube(10, 8, 20, 24, 4));
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    hvpexKdTreeGrid raw(body.get());
    for (hvpexLibFacet* f : facets)
        raw.Insert(f);
    auto done = MakeKdTree(body.get());
    for (hvpexLibFacet* f : facets) {
        double a = 0, b = 0;
        EXPECT_EQ(raw.CastRay(f->Centroid(), f->Normal(), nullptr, &a, f),
                  done->CastRay(f->Centroid(), f->Normal(), nullptr, &b, f));
        EXPECT_EQ(a, b);
    }
}

// A grid that builds its ray index at the first ray answers every ray as one that built it when finished,
// also when many threads cast the first rays at once.
TEST(KdTreeGrid, RaysOnDemandAnswerAsTheFinishedTree) {
    auto body = hvpexTest::BuildBody(hvpexTest::Tube(5, 4, 6, 24, 6));
    auto eager = MakeKdTree(body.get());
    hvpexKdTreeGrid lazy(body.get());
    lazy.ExpectRays(0);
    const std::vector<hvpexLibFacet*> facets = Facets(body.get());
    for (hvpexLibFacet* f : facets)
        lazy.Insert(f);
    lazy.Finalize(nullptr);
    hvpexOperationParams params;
    const long long n = static_cast<long long>(facets.size());
    std::vector<hvpexLibFacet*> hits(facets.size());
    std::vector<double> d2(facets.size());
#pragma omp parallel for num_threads(4)
    for (long long i = 0; i < n; ++i)
        hits[i] = lazy.CastRay(facets[i]->MeasurePoint(), facets[i]->Normal(), &params, &d2[i], facets[i]);
    int hit = 0;
    for (long long i = 0; i < n; ++i) {
        double expect = 0.0;
        EXPECT_EQ(hits[i], eager->CastRay(facets[i]->MeasurePoint(), facets[i]->Normal(), &params, &expect,
                                          facets[i]));
        EXPECT_EQ(d2[i], expect);
        hit += hits[i] != nullptr;
    }
    EXPECT_GT(hit, 0);
}

TEST(KdTreeGrid, TreeWithoutABoxStaysOneLeaf) {
    // Made without a body the tree has no box to split: its facets stay in the root, none lost.
    hvpexTest::Soup s = hvpexTest::BoxPlate(1, 1, 1, 6, 6);
    auto body = hvpexTest::BuildBody(s);
    hvpexKdTreeGrid g(static_cast<hvpexLibBody*>(nullptr));
    for (hvpexLibFacet* f : Facets(body.get()))
        g.Insert(f);
    g.Finalize(nullptr);
    EXPECT_TRUE(g.IsLeaf());
    EXPECT_EQ(g.GetItemCount(), body->GetFacetCount());
    double d = 0;
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
    EXPECT_EQ(g.CastRay(f->Centroid(), f->Normal(), nullptr, &d, f), nullptr); // no box holds the origin
}

// The search may start from the facet its normal's ray meets and visit the leaves in any order; it must still
// give the walk's radius and opposite facet, bit for bit, also where several facets offer one radius (the
// plates' centroids face their mirror's shared edges and corners) and from short and long estimates. The
// walk's radius is the smallest any facet offers.
TEST(KdTreeGrid, SeededSphereSearchGivesTheWalksSphereAndFacet) {
    hvpexTest::Soup offCentre = hvpexTest::HollowSphere(10.0, 8.0, 12);
    for (size_t i = 0; i < offCentre.Size(); ++i)
        if (offCentre.faceIds[i] == 1)
            for (hvpexVec3& v : offCentre.triangles[i])
                v += hvpexVec3(0.7, 0.2, 0.0);
    struct Case {
        const char* name;
        hvpexTest::Soup soup;
    } cases[] = {
        {"hollow sphere off centre", offCentre},
        // Walls curving away from the sphere on both sides of it, finely tessellated: the near-tangent
        // facets around both contacts are passed over by the bounds of their groups and leaves.
        {"hollow sphere", hvpexTest::HollowSphere(10.0, 9.0, 20)},
        // Far from the origin the coordinates' rounding outgrows the share of the radius the bounds leave.
        {"hollow sphere far out", Translate(hvpexTest::HollowSphere(10.0, 9.0, 20), {3e4, -2e4, 1e4}, 0)},
        {"plate", hvpexTest::BoxPlate(6, 4, 1, 6, 4)},
        {"wedge plate", WedgePlate()},
        {"jittered plate", Jitter(hvpexTest::BoxPlate(6, 4, 1, 6, 4), 0.05)},
        {"tube", hvpexTest::Tube(5, 4, 6, 24, 6)},
        {"plate with hole", hvpexTest::PlateWithHole(5, 1, 2, 16)},
        {"L bracket", hvpexTest::Prism({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 2.0, 0.5, 0.5)},
    };
    hvpexOperationParams params;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = hvpexTest::BuildBody(c.soup);
        auto g = MakeKdTree(body.get());
        int measured = 0;
        const std::vector<hvpexLibFacet*> all = Facets(body.get());
        for (hvpexLibFacet* f : all) {
            const hvpexVec3 p = f->MeasurePoint();
            double d2 = 0.0;
            hvpexLibFacet* hit = g->CastRay(p, f->Normal(), &params, &d2, f);
            if (!hit) continue;
            for (double scale : {0.5, 1.0, 2.0})
                for (hvpexLibFacet* seed : {static_cast<hvpexLibFacet*>(nullptr), hit}) {
                    hvpexVec3 pp = p, q = p + f->Normal() * (scale * std::sqrt(d2));
                    f->SetOppositeFacet(nullptr);
                    const double walked = WalkedSphere(g.get(), f, pp, q);
                    hvpexLibFacet* walkedFacet = f->GetOppositeFacet();
                    // The tests that pass candidates over before their calculation lose none.
                    if (!seed) {
                        ASSERT_EQ(walked, BruteSphere(all, f, pp, q, g->GetMeanLongestEdge())) << f->Id();
                    }
                    f->SetOppositeFacet(seed);
                    ASSERT_EQ(g->FindInscribedSphere(&params, f, &pp, &q), walked) << f->Id();
                    ASSERT_EQ(f->GetOppositeFacet(), walked < 0.0 ? seed : walkedFacet) << f->Id();
                    ++measured;
                }
        }
        EXPECT_GT(measured, 0);
    }
}

namespace {

// Node by node: the same splits, boxes (full and tightened) and leaf items in the same order.
void ExpectSameTree(hvpexKdTreeGrid* a, hvpexKdTreeGrid* b, int* leaves) {
    ASSERT_EQ(a->IsLeaf(), b->IsLeaf());
    for (int k = 0; k < 6; ++k)
        ASSERT_EQ(a->GetBox().m[k], b->GetBox().m[k]);
    if (!a->IsLeaf()) {
        ExpectSameTree(a->First(), b->First(), leaves);
        ExpectSameTree(a->Second(), b->Second(), leaves);
        return;
    }
    ASSERT_EQ(a->GetItemCount(), b->GetItemCount());
    for (int i = 0; i < a->GetItemCount(); ++i)
        ASSERT_EQ(a->GetItem(i), b->GetItem(i));
    ++*leaves;
}

// A finalised inner node's search box is the union of its children's that hold facets and its rounding
// reach the larger of theirs; node for node the same on both trees.
void ExpectFinishedAlike(const hvpexKdTreeGrid* a, const hvpexKdTreeGrid* b) {
    for (int k = 0; k < 6; ++k)
        ASSERT_EQ(a->SearchBox().m[k], b->SearchBox().m[k]);
    ASSERT_EQ(a->GetRoundingReach(), b->GetRoundingReach());
    if (a->IsLeaf()) return;
    hvpexBox u;
    for (int k = 0; k < 3; ++k)
        u.m[k] = HUGE_VAL, u.m[k + 3] = -HUGE_VAL;
    for (const hvpexKdTreeGrid* c : {a->First(), a->Second()}) {
        if (c->IsLeaf() && c->IsEmpty()) continue;
        for (int k = 0; k < 3; ++k) {
            u.m[k] = std::min(u.m[k], c->SearchBox().m[k]);
            u.m[k + 3] = std::max(u.m[k + 3], c->SearchBox().m[k + 3]);
        }
    }
    for (int k = 0; k < 6; ++k)
        ASSERT_EQ(a->SearchBox().m[k], u.m[k]);
    ASSERT_EQ(a->GetRoundingReach(),
              std::max(a->First()->GetRoundingReach(), a->Second()->GetRoundingReach()));
    ExpectFinishedAlike(a->First(), b->First());
    ExpectFinishedAlike(a->Second(), b->Second());
}

} // namespace

// The tree built by batches on many threads, on one thread and facet after facet is one tree, also when
// facets come after a Finalize; rays and spheres answer alike.
TEST(KdTreeGrid, BatchesOnManyThreadsBuildTheSerialTree) {
    // A fine shell with a dense plate inside: deep splits and a region below the minimum volume.
    hvpexTest::Soup plate = Translate(hvpexTest::BoxPlate(0.5, 0.5, 0.05, 60, 60), {1, 1, 1}, 2);
    auto body = hvpexTest::BuildBody(Merge(hvpexTest::HollowSphere(10, 8, 64), plate));
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    ASSERT_GT(facets.size(), 4u * 8192u);
    const int half = static_cast<int>(facets.size()) / 2;
    const int count = static_cast<int>(facets.size());
    auto build = [&](int mode) {
        auto g = std::make_unique<hvpexKdTreeGrid>(body.get());
        if (mode == 0) {
            for (hvpexLibFacet* f : facets)
                g->Insert(f);
        } else {
            hvpexGridTest::ScopedEnv env("TV_NUM_PROCESSORS", mode == 1 ? "1" : nullptr);
            g->InsertBatch(facets.data(), half);
            g->Finalize(nullptr);
            g->InsertBatch(facets.data() + half, count - half);
        }
        return g;
    };
    omp_set_num_threads(std::max(4, omp_get_max_threads()));
    auto serial = build(0), one = build(1), many = build(2);
    int leaves = 0;
    ExpectSameTree(serial.get(), one.get(), &leaves);
    ExpectSameTree(serial.get(), many.get(), &leaves);
    serial->Finalize(nullptr);
    many->Finalize(nullptr);
    leaves = 0;
    ExpectSameTree(serial.get(), many.get(), &leaves);
    EXPECT_GT(leaves, 1000);
    {
        hvpexGridTest::ScopedEnv env("TV_NUM_PROCESSORS", "1");
        one->Finalize(nullptr);
    }
    ExpectFinishedAlike(many.get(), one.get());
    ExpectFinishedAlike(serial.get(), one.get());
    hvpexOperationParams params;
    for (size_t i = 0; i < facets.size(); i += 97) {
        hvpexLibFacet* f = facets[i];
        const hvpexVec3 p = f->MeasurePoint();
        double a = 0, b = 0;
        hvpexLibFacet* hit = serial->CastRay(p, f->Normal(), &params, &a, f);
        EXPECT_EQ(hit, many->CastRay(p, f->Normal(), &params, &b, f));
        EXPECT_EQ(a, b);
        hvpexVec3 pa = p, pb = p, qa = p + f->Normal(), qb = qa;
        f->SetOppositeFacet(nullptr);
        const double ra = serial->FindInscribedSphere(&params, f, &pa, &qa);
        f->SetOppositeFacet(nullptr);
        EXPECT_EQ(ra, many->FindInscribedSphere(&params, f, &pb, &qb));
    }
}

// A root leaf that holds a few facets and then takes a whole batch on many threads splits over its own
// facets first and the batch's after them, as facet after facet.
TEST(KdTreeGrid, LeafWithEarlierFacetsSplitsOverThemAndTheBatch) {
    auto body = hvpexTest::BuildBody(hvpexTest::HollowSphere(10, 8, 64));
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    constexpr int kEarlier = 10; // below a leaf's capacity: the root stays one leaf
    ASSERT_GT(facets.size(), 2u * 8192u);
    auto serial = std::make_unique<hvpexKdTreeGrid>(body.get());
    for (hvpexLibFacet* f : facets)
        serial->Insert(f);
    auto batch = std::make_unique<hvpexKdTreeGrid>(body.get());
    for (int i = 0; i < kEarlier; ++i)
        batch->Insert(facets[i]);
    ASSERT_TRUE(batch->IsLeaf());
    omp_set_num_threads(std::max(4, omp_get_max_threads()));
    batch->InsertBatch(facets.data() + kEarlier, static_cast<int>(facets.size()) - kEarlier);
    int leaves = 0;
    ExpectSameTree(serial.get(), batch.get(), &leaves);
    EXPECT_GT(leaves, 100);
}
