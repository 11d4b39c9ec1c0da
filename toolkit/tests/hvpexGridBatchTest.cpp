#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hvpexCell.h"
#include "hvpexGrid.h"
#include "hvpexLibBody.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexTestSolids.h"
#include "hvpexUniformGrid.h"

namespace {

// Both grids must list the same cells at the point, each with the same facets in the same order; adds the
// facets listed to *listed.
void ExpectSameCellsAt(hvpexGrid& one, hvpexGrid& other, const hvpexVec3& point, int* listed) {
    hvpexPtrArray a, b;
    one.CollectCellsAt(point, &a);
    other.CollectCellsAt(point, &b);
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int c = 0; c < a.GetCount(); ++c) {
        hvpexCell* ca = a.At<hvpexCell>(c);
        hvpexCell* cb = b.At<hvpexCell>(c);
        ASSERT_EQ(ca->GetCount(), cb->GetCount());
        for (int n = 0; n < ca->GetCount(); ++n)
            ASSERT_EQ(ca->GetAt(n), cb->GetAt(n));
        *listed += ca->GetCount();
    }
}

// Inserting by batches (spread over threads once a batch is large) fills every cell with the same facets in
// the same order as inserting one facet after the other.
class GridBatchSizes : public ::testing::TestWithParam<int> {};

TEST_P(GridBatchSizes, UniformBatchInsertEqualsOneByOne) {
    auto body = hvpexTest::BuildBody(hvpexTest::HollowSphere(10, 8, GetParam()));
    std::vector<hvpexLibFacet*> facets;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            facets.push_back(body->GetFace(i)->GetFacet(k));
    const double cell = 0.45 * body->MeanLongestEdge();
    std::unique_ptr<hvpexGrid> one(hvpexCreateGrid(body.get(), cell, hvpexGrid::Uniform));
    std::unique_ptr<hvpexGrid> batch(hvpexCreateGrid(body.get(), cell, hvpexGrid::Uniform));
    ASSERT_TRUE(one && batch);
    for (hvpexLibFacet* f : facets)
        one->Insert(f);
    batch->InsertBatch(facets.data(), static_cast<int>(facets.size()) / 2);
    batch->InsertBatch(facets.data() + facets.size() / 2,
                       static_cast<int>(facets.size() - facets.size() / 2));
    one->Finalize(nullptr);
    batch->Finalize(nullptr);
    int compared = 0;
    for (double x = -10.5; x <= 10.5; x += 0.37)
        for (double y = -10.5; y <= 10.5; y += 0.41) {
            hvpexVec3 p(x, y, 0.3 * x - 0.2 * y);
            ASSERT_NO_FATAL_FAILURE(ExpectSameCellsAt(*one, *batch, p, &compared));
            double da = 1e9, db = 1e9;
            hvpexVec3 dir(0.3, -0.5, 0.8);
            dir.Normalize();
            EXPECT_EQ(one->CastRay(p, dir, nullptr, &da, nullptr),
                      batch->CastRay(p, dir, nullptr, &db, nullptr));
            EXPECT_EQ(da, db);
        }
    EXPECT_GT(compared, 100);
    // And every cell, not only those the samples meet.
    auto& u = static_cast<hvpexUniformGrid&>(*one);
    auto& v = static_cast<hvpexUniformGrid&>(*batch);
    for (int i = 0; i < u.GetCount(0); ++i)
        for (int j = 0; j < u.GetCount(1); ++j)
            for (int k = 0; k < u.GetCount(2); ++k) {
                hvpexCell* a = u.GetCell(i, j, k);
                hvpexCell* b = v.GetCell(i, j, k);
                ASSERT_EQ(a->GetCount(), b->GetCount()) << i << " " << j << " " << k;
                for (int n = 0; n < a->GetCount(); ++n)
                    ASSERT_EQ(a->GetAt(n), b->GetAt(n)) << i << " " << j << " " << k;
            }
}

// 20 bands: batches of about 1,600 facets, on one thread; 60 bands: about 14,000, on all; 200 bands: about
// 160,000, whose references take more than a megabyte before the second batch grows their room.
INSTANTIATE_TEST_SUITE_P(GridBatch, GridBatchSizes, ::testing::Values(20, 60, 200));

// Finishing a grid, adding the rest and finishing again (twice) answers rays as one grid finished once.
TEST(GridBatch, UniformFinalizeBetweenInsertsEqualsOneFinalize) {
    auto body = hvpexTest::BuildBody(hvpexTest::HollowSphere(10, 8, 20));
    std::vector<hvpexLibFacet*> facets;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            facets.push_back(body->GetFace(i)->GetFacet(k));
    const double cell = 0.45 * body->MeanLongestEdge();
    std::unique_ptr<hvpexGrid> once(hvpexCreateGrid(body.get(), cell, hvpexGrid::Uniform));
    std::unique_ptr<hvpexGrid> split(hvpexCreateGrid(body.get(), cell, hvpexGrid::Uniform));
    ASSERT_TRUE(once && split);
    const int half = static_cast<int>(facets.size()) / 2;
    once->InsertBatch(facets.data(), static_cast<int>(facets.size()));
    once->Finalize(nullptr);
    split->InsertBatch(facets.data(), half);
    split->Finalize(nullptr);
    split->Insert(facets[half]);
    split->InsertBatch(facets.data() + half + 1, static_cast<int>(facets.size()) - half - 1);
    split->Finalize(nullptr);
    split->Finalize(nullptr);
    int hits = 0;
    for (hvpexLibFacet* f : facets) {
        double da = 1e9, db = 1e9;
        hvpexLibFacet* a = once->CastRay(f->Centroid(), f->Normal() * -1.0, nullptr, &da, f);
        EXPECT_EQ(a, split->CastRay(f->Centroid(), f->Normal() * -1.0, nullptr, &db, f));
        EXPECT_EQ(da, db);
        hits += a != nullptr;
    }
    EXPECT_GT(hits, static_cast<int>(facets.size()) / 3);
}

// Built and finished on all threads, the grid lists every cell's facets and answers every ray as the
// one-thread build does.
TEST(GridBatch, UniformGridOnAllThreadsIsTheOneThreadGrid) {
    auto body = hvpexTest::BuildBody(hvpexTest::HollowSphere(10, 8, 60));
    std::vector<hvpexLibFacet*> facets = hvpexGridTest::Facets(body.get());
    const double cell = 0.45 * body->MeanLongestEdge();
    auto build = [&] {
        std::unique_ptr<hvpexGrid> g(hvpexCreateGrid(body.get(), cell, hvpexGrid::Uniform));
        g->InsertBatch(facets.data(), static_cast<int>(facets.size()));
        g->Finalize(nullptr);
        return g;
    };
    std::unique_ptr<hvpexGrid> one, all;
    {
        hvpexGridTest::ScopedEnv serial("TV_NUM_PROCESSORS", "1");
        one = build();
    }
    all = build();
    ASSERT_TRUE(one && all);
    int listed = 0;
    for (hvpexLibFacet* f : facets) {
        ASSERT_NO_FATAL_FAILURE(ExpectSameCellsAt(*one, *all, f->Centroid(), &listed));
        double da = 1e9, db = 1e9;
        EXPECT_EQ(one->CastRay(f->Centroid(), f->Normal() * -1.0, nullptr, &da, f),
                  all->CastRay(f->Centroid(), f->Normal() * -1.0, nullptr, &db, f));
        EXPECT_EQ(da, db);
    }
    EXPECT_GT(listed, static_cast<int>(facets.size()));
}

} // namespace
