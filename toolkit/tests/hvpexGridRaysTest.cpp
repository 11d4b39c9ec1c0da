// Rays through every grid type that casts them, against the facets' own test over all facets.
#include <gtest/gtest.h>

#include "hvpexGridTestHelpers.h"

using namespace hvpexGridTest;

TEST(GridRays, NearestAndFarthestHitsAgreeWithBruteForce) {
    struct Case {
        const char* name;
        int type;
        double cellFactor; // of the mean longest edge
        uint64_t seed;
        bool farthest; // the grid answers farthest-hit queries
    };
    const Case cases[] = {
        {"uniform, fine cells", hvpexGrid::Uniform, 0.45, 7, false},
        {"uniform, coarse cells", hvpexGrid::Uniform, 2.0, 7, false},
        {"kd-tree", hvpexGrid::KdTree, 1.0, 11, true},
        {"multi", hvpexGrid::Multi, 1.0, 13, false},
    };
    auto body = hvpexTest::BuildBody(Jitter(hvpexTest::HollowSphere(10, 7, 14), 0.05));
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = MakeGrid(body.get(), c.type, c.cellFactor * body->MeanLongestEdge());
        ASSERT_TRUE(grid && grid->IsValid());
        Random rnd(c.seed);
        int hits = 0;
        for (int n = 0; n < 3000; ++n) {
            hvpexLibFacet* from = facets[static_cast<size_t>(rnd.Next() * facets.size())];
            hvpexVec3 o = rnd.OnFacet(from), d = rnd.Direction();
            double expect = 0, got = 0;
            hvpexLibFacet* e = BruteNearest(facets, o, d, from, &expect);
            hvpexLibFacet* h = grid->CastRay(o, d, nullptr, &got, from);
            ASSERT_EQ(h, e) << n;
            ASSERT_EQ(got, expect) << n;
            ASSERT_NE(h, from);
            hits += h != nullptr;
            if (!c.farthest) continue;
            hvpexLibFacet* ef = BruteFarthest(facets, o, d, &expect);
            hvpexLibFacet* hf = grid->CastRayFarthest(o, d, &got);
            ASSERT_EQ(hf, ef) << n;
            ASSERT_EQ(got, expect) << n;
        }
        EXPECT_GT(hits, 1500);
    }
}

// Pick rays start far outside the model, where the walk must first reach the grid, and many pass it by.
// (The kd-tree grid starts from the leaves holding the origin, so it answers only rays from inside.)
TEST(GridRays, RaysFromOutsideTheGridAgreeWithBruteForce) {
    struct Case {
        const char* name;
        int type;
        double cellFactor;
        uint64_t seed;
    };
    const Case cases[] = {
        {"uniform, fine cells", hvpexGrid::Uniform, 0.5, 3},
        {"uniform, coarse cells", hvpexGrid::Uniform, 2.0, 5},
        {"multi", hvpexGrid::Multi, 1.0, 19},
    };
    auto body = hvpexTest::BuildBody(Jitter(hvpexTest::HollowSphere(10, 7, 14), 0.05));
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = MakeGrid(body.get(), c.type, c.cellFactor * body->MeanLongestEdge());
        ASSERT_TRUE(grid && grid->IsValid());
        Random rnd(c.seed);
        int hits = 0, misses = 0;
        for (int n = 0; n < 2000; ++n) {
            hvpexVec3 o = rnd.Direction() * 60.0;
            // Aim at points out to 1.5 radii, so about half the rays miss the sphere.
            const hvpexVec3 towards = rnd.Direction();
            const hvpexVec3 target = towards * (15.0 * rnd.Next());
            hvpexVec3 d = target - o;
            hvpexNormalize(d);
            double expect = 0, got = 0;
            hvpexLibFacet* e = BruteNearest(facets, o, d, nullptr, &expect);
            hvpexLibFacet* h = grid->CastRay(o, d, nullptr, &got, nullptr);
            ASSERT_EQ(h, e) << n;
            if (e) {
                ASSERT_EQ(got, expect) << n;
            }
            (e ? hits : misses) += 1;
        }
        EXPECT_GT(hits, 300);
        EXPECT_GT(misses, 300);
    }
}

// A plate whose corners lie on the cell planes: rays through its shared edges and corners meet several
// facets at the same distance, and the walk meets cell boundaries at every step. Ties go to the facet
// inserted first, as in the brute force over the facets in insertion order.
TEST(GridRays, TiesOnSharedEdgesAndCornersGoToTheEarlierFacet) {
    struct Case {
        const char* name;
        double cellSize;
    };
    const Case cases[] = {{"cells on the facets' grid", 1.0}, {"half cells", 0.5}, {"crowded cells", 4.0}};
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(8, 8, 2, 8, 8));
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    // Origins on the top face on corners, edge midpoints and diagonals of its squares; aims at corners and
    // edge points of the bottom face.
    std::vector<hvpexVec3> origins, targets;
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j)
            for (double f : {0.0, 0.5}) {
                origins.emplace_back(i + f, j, 2.0);
                origins.emplace_back(i + f, j + f, 2.0);
                targets.emplace_back(i + f, j, 0.0);
                targets.emplace_back(i, j + f, 0.0);
            }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = MakeGrid(body.get(), hvpexGrid::Uniform, c.cellSize);
        ASSERT_TRUE(grid && grid->IsValid());
        int hits = 0;
        for (size_t n = 0; n < origins.size(); ++n)
            for (size_t m = n % 7; m < targets.size(); m += 7) {
                hvpexVec3 d = targets[m] - origins[n];
                if (!(d.Length() > 0.0) || std::fabs(d.x) > 3.0 || std::fabs(d.y) > 3.0) continue;
                hvpexNormalize(d);
                double expect = 0, got = 0;
                hvpexLibFacet* e = BruteNearest(facets, origins[n], d, nullptr, &expect);
                hvpexLibFacet* h = grid->CastRay(origins[n], d, nullptr, &got, nullptr);
                ASSERT_EQ(h, e) << n << " " << m;
                ASSERT_EQ(got, expect) << n << " " << m;
                hits += h != nullptr;
            }
        EXPECT_GT(hits, 1000);
    }
}
