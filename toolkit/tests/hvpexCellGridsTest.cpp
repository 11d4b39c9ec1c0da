// Uniform, two-level and multi grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <omp.h>

#include "hvpexCell.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexMultiGrid.h"
#include "hvpexPtrArray.h"
#include "hvpexTwoLevelCell.h"
#include "hvpexTwoLevelGrid.h"
#include "hvpexUniformGrid.h"

using namespace hvpexGridTest;

TEST(CellGrids, FactoryMakesEachType) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    for (int type : {0, 1, 2, 3}) {
        std::unique_ptr<hvpexGrid> g(hvpexCreateGrid(body.get(), 1.0, type));
        ASSERT_TRUE(g) << type;
        EXPECT_EQ(g->GetType(), type);
    }
    EXPECT_EQ(hvpexCreateGrid(body.get(), 1.0, 4), nullptr);
    EXPECT_EQ(hvpexCreateGrid(body.get(), 1.0, -1), nullptr);
    hvpexGrid* g = hvpexCreateGrid(body.get(), 1.0, 0);
    hvpexDeleteGrid(g);
    EXPECT_EQ(g, nullptr);
}

TEST(UniformGrid, CapExampleKeepsTheWholeCellCountWithinTheCap) {
    // 100 x 100 x 100 at 0.1 would need 10^9 cells. cbrt(10^6 / 200000) = 1.71 still rounds up to 59 cells
    // per axis, 205,379 in all; the cap holds for the integer count, so 58 per axis.
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(100, 100, 100));
    hvpexUniformGrid g(body.get(), 0.1);
    EXPECT_TRUE(g.IsValid());
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(g.GetCount(a), 58);
    EXPECT_NEAR(g.GetCellSize(), 100.0 / 58.0, 1e-9);
}

TEST(UniformGrid, PlateThinnerThanACellStaysWithinTheCap) {
    const double extent[3] = {1000.0, 1000.0, 0.01};
    double s = hvpexUniformGrid::LimitCellSize(extent, 0.5, hvpexUniformGrid::kCellCap);
    double cells = std::ceil(1000.0 / s) * std::ceil(1000.0 / s) * std::ceil(0.01 / s);
    EXPECT_LE(cells, 200000.0);
    EXPECT_GT(cells, 190000.0); // no larger than needed
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(1000, 1000, 0.01));
    hvpexUniformGrid g(body.get(), 0.5);
    EXPECT_LE(static_cast<double>(g.GetCount(0)) * g.GetCount(1) * g.GetCount(2), 200000.0);
    // A size that already fits is kept.
    const double small[3] = {10.0, 10.0, 10.0};
    EXPECT_EQ(hvpexUniformGrid::LimitCellSize(small, 0.5, hvpexUniformGrid::kCellCap), 0.5);
}

TEST(UniformGrid, FlatBodyOrBadSizeGivesAnInvalidGrid) {
    hvpexTest::Soup sheet;
    sheet.AddQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0);
    auto flat = hvpexTest::BuildBody(sheet);
    hvpexUniformGrid g(flat.get(), 0.1);
    EXPECT_EQ(g.GetCount(2), 0);
    EXPECT_FALSE(g.IsValid());
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    EXPECT_FALSE(hvpexUniformGrid(body.get(), 0.0).IsValid());
    EXPECT_FALSE(hvpexUniformGrid(nullptr, 1.0).IsValid());
    // Queries on an invalid grid find nothing and do not fail.
    double d = 0;
    EXPECT_EQ(g.CastRay({0.5, 0.5, 0}, {0, 0, 1}, nullptr, &d, nullptr), nullptr);
    hvpexPtrArray cells;
    g.CollectCellsAt({0.5, 0.5, 0}, &cells);
    EXPECT_EQ(cells.GetCount(), 0);
}

TEST(UniformGrid, CellsCollectedAtAPoint) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(4, 4, 4));
    hvpexUniformGrid g(body.get(), 1.0);
    ASSERT_EQ(g.GetCount(0), 4);
    struct Case {
        hvpexVec3 p;
        int cells;
    } cases[] = {
        {{2, 2, 2}, 8},        // inner corner
        {{2, 2, 2.5}, 4},      // inner edge
        {{2, 2.5, 2.5}, 2},    // inner face
        {{2.5, 2.5, 2.5}, 1},  // inside a cell
        {{4, 2.5, 2.5}, 1},    // on the grid's outer face: the inner cell only
        {{0, 2.5, 2.5}, 1},    // the other outer face
        {{0, 0, 0}, 1},        // outer corner
        {{4, 4, 4}, 1},        // the far outer corner
        {{4.1, 2.5, 2.5}, 0},  // outside
        {{2.5, -0.1, 2.5}, 0}, // outside
        {{2, 2, 2 + 5e-6}, 8}, // within 1e-5 of the corner
    };
    for (const Case& c : cases) {
        hvpexPtrArray out;
        g.CollectCellsAt(c.p, &out);
        EXPECT_EQ(out.GetCount(), c.cells) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    hvpexPtrArray out;
    g.CollectCellsAt({2, 2.5, 2.5}, &out);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.At<hvpexCell>(0)->i, 1);
    EXPECT_EQ(out.At<hvpexCell>(1)->i, 2);
}

TEST(UniformGrid, InsertionListsEachFacetInTheCellsItOverlaps) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(4, 4, 4, 4, 4));
    auto grid = MakeGrid(body.get(), hvpexGrid::Uniform, 1.0);
    auto* g = static_cast<hvpexUniformGrid*>(grid.get());
    // The cell at the centre touches no wall; a corner cell holds facets of three faces.
    EXPECT_TRUE(g->GetCell(1, 1, 1)->IsEmpty());
    hvpexCell* corner = g->GetCell(0, 0, 0);
    ASSERT_FALSE(corner->IsEmpty());
    for (int i = 0; i < corner->GetCount(); ++i) {
        hvpexBox box, fb;
        g->GetCellBox(0, 0, 0, &box);
        corner->GetAt(i)->GetBoundingBox(fb);
        EXPECT_TRUE(hvpexBoxesOverlap(box, fb));
    }
}

TEST(UniformGrid, CellListsOutliveFinalizeAndLaterInsertions) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(4, 4, 4, 4, 4));
    const std::vector<hvpexLibFacet*> facets = Facets(body.get());
    const size_t half = facets.size() / 2;
    hvpexUniformGrid g(body.get(), 1.0);
    auto lists = [&] {
        std::vector<std::vector<hvpexLibFacet*>> all;
        for (int i = 0; i < g.GetCount(0); ++i)
            for (int j = 0; j < g.GetCount(1); ++j)
                for (int k = 0; k < g.GetCount(2); ++k) {
                    hvpexCell* cell = g.GetCell(i, j, k);
                    all.emplace_back();
                    for (int n = 0; n < cell->GetCount(); ++n)
                        all.back().push_back(cell->GetAt(n));
                    EXPECT_EQ(cell->GetAt(cell->GetCount()), nullptr);
                    EXPECT_EQ(cell->IsEmpty() != 0, all.back().empty());
                }
        return all;
    };
    g.InsertBatch(facets.data(), static_cast<int>(half));
    const auto firstHalf = lists();
    g.Finalize(nullptr);
    EXPECT_EQ(lists(), firstHalf);
    // Facets after Finalize, one by one and as a batch, append to the lists the cells had.
    g.Insert(facets[half]);
    g.Finalize(nullptr);
    g.InsertBatch(facets.data() + half + 1, static_cast<int>(facets.size() - half - 1));
    const auto before = lists();
    g.Finalize(nullptr);
    EXPECT_EQ(lists(), before);
    hvpexUniformGrid oneByOne(body.get(), 1.0);
    for (hvpexLibFacet* f : facets)
        oneByOne.Insert(f);
    for (int i = 0; i < g.GetCount(0); ++i)
        for (int j = 0; j < g.GetCount(1); ++j)
            for (int k = 0; k < g.GetCount(2); ++k) {
                hvpexCell* a = g.GetCell(i, j, k);
                hvpexCell* b = oneByOne.GetCell(i, j, k);
                ASSERT_EQ(a->GetCount(), b->GetCount());
                for (int n = 0; n < a->GetCount(); ++n)
                    EXPECT_EQ(a->GetAt(n), b->GetAt(n));
            }
}

// Before Finalize a cell lists what overlaps it in insertion order once it is read, whichever thread reads
// it first and however many read at once, and takes later facets after those it listed. The oracle is the
// insertion's overlap test over every cell and facet.
TEST(UniformGrid, UnfinishedCellsListTheirFacetsWhenReadFromAnyThread) {
    auto body = hvpexTest::BuildBody(hvpexTest::Tube(4.0, 3.0, 6.0, 24, 6));
    const std::vector<hvpexLibFacet*> facets = Facets(body.get());
    const size_t half = facets.size() / 2;
    hvpexUniformGrid g(body.get(), 0.8);
    const int cells = g.GetCount(0) * g.GetCount(1) * g.GetCount(2);
    auto expected = [&](size_t upTo) {
        std::vector<std::vector<hvpexLibFacet*>> all(static_cast<size_t>(cells));
        for (int c = 0; c < cells; ++c) {
            const int i = c / (g.GetCount(1) * g.GetCount(2)), j = c / g.GetCount(2) % g.GetCount(1);
            hvpexBox cb;
            g.GetCellBox(i, j, c % g.GetCount(2), &cb);
            for (size_t n = 0; n < upTo; ++n) {
                hvpexBox fb;
                facets[n]->GetBoundingBox(fb);
                if (hvpexUniformGrid::FacetOverlapsCell(fb, cb, facets[n])) all[c].push_back(facets[n]);
            }
        }
        return all;
    };
    auto read = [&](int c) {
        hvpexCell* cell = g.GetCell(c / (g.GetCount(1) * g.GetCount(2)), c / g.GetCount(2) % g.GetCount(1),
                                    c % g.GetCount(2));
        std::vector<hvpexLibFacet*> list;
        for (int n = 0; n < cell->GetCount(); ++n)
            list.push_back(cell->GetAt(n));
        return list;
    };
    g.InsertBatch(facets.data(), static_cast<int>(half));
    const auto firstHalf = expected(half);
    std::vector<std::vector<hvpexLibFacet*>> seen(static_cast<size_t>(cells));
#pragma omp parallel for schedule(dynamic, 1) num_threads(8)
    for (int c = cells - 1; c >= 0; --c)
        seen[c] = read(c);
    EXPECT_EQ(seen, firstHalf);
    g.InsertBatch(facets.data() + half, static_cast<int>(facets.size() - half));
    const auto whole = expected(facets.size());
    for (int c = 0; c < cells; ++c)
        ASSERT_EQ(read(c), whole[c]) << c;
    g.Finalize(nullptr);
    for (int c = 0; c < cells; ++c)
        ASSERT_EQ(read(c), whole[c]) << c;
}

TEST(UniformGrid, ParallelRayCrossesNoPlaneOfThatAxis) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(4, 4, 4));
    hvpexUniformGrid g(body.get(), 1.0);
    hvpexRayWalk w;
    g.StartRayWalk({0.5, 0.5, 0.5}, {1, 0, 0}, &w);
    EXPECT_EQ(w.index[1], -1);
    EXPECT_EQ(w.index[2], -1);
    EXPECT_EQ(w.plane[1], 1e9);
    EXPECT_EQ(w.plane[2], 1e9);
    EXPECT_EQ(w.index[0], 1);
    EXPECT_DOUBLE_EQ(w.plane[0], 0.5);
    EXPECT_EQ(w.axis, 0);
    int steps = 0;
    while (g.StepRayWalk(&w))
        ++steps;
    EXPECT_EQ(steps, 4); // planes 1 to 4, then out of the grid
    // Equal parameters: z ends the segment before y before x.
    g.StartRayWalk({0.5, 0.5, 0.5}, {1, 1, 1}, &w);
    EXPECT_EQ(w.axis, 2);
}

// A walk takes its cell from its plane indices only where that is the one cell the boundary rule gives the
// segment's mid point, and the planes it finds a step early are the parameters formed at once. Rays from
// random points and from points on planes, edges and corners, along axes, diagonals and in planes, with
// tiny and with huge components; the oracles are CellsAt of the mid point, the cell's box, and each plane's
// parameter formed from its index.
TEST(UniformGrid, WalkCellIsTheCellOfTheMidPoint) {
    struct Case {
        const char* name;
        hvpexVec3 min;
        double size;
        bool proves; // the grid's magnitudes let the walk prove its cells
    };
    const Case cases[] = {
        {"near the origin", {-1.25, 0.5, 2.0}, 0.75, true},
        {"unit cells", {0.0, 0.0, 0.0}, 1.0, true},
        {"far from the origin", {1e12, -1e12, 3e12}, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hvpexBox box;
        const double extent[3] = {7.0, 5.0, 6.0};
        for (int a = 0; a < 3; ++a) {
            box.m[a] = c.min[a];
            box.m[a + 3] = c.min[a] + extent[a] * c.size;
        }
        hvpexUniformGrid g(box, c.size);
        ASSERT_TRUE(g.IsValid());
        const int n[3] = {g.GetCount(0), g.GetCount(1), g.GetCount(2)};
        const hvpexVec3 origin = g.GetOrigin();
        const double h = g.GetCellSize();
        auto onPlanes = [&](Random& rnd, int mask) {
            hvpexVec3 p;
            for (int a = 0; a < 3; ++a) {
                const int i = static_cast<int>(rnd.Next() * (n[a] + 1));
                p[a] = (mask >> a & 1) ? origin[a] + i * h : origin[a] + (i + rnd.Next()) * h;
            }
            return p;
        };
        std::vector<hvpexVec3> directions;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z)
                    if (x || y || z) directions.emplace_back(x, y, z);
        Random rnd(17);
        long long steps = 0, claimed = 0, randomSteps = 0, randomClaimed = 0;
        for (int r = 0; r < 6000; ++r) {
            const int family = r % 4;
            hvpexVec3 o, d;
            if (family == 0) { // anywhere, anyhow
                for (int a = 0; a < 3; ++a)
                    o[a] = origin[a] + rnd.Uniform(-0.5, n[a] + 0.5) * h;
                d = rnd.Direction();
            } else if (family == 1) { // on planes, edges and corners, along axes and diagonals
                o = onPlanes(rnd, r / 4 % 8);
                d = directions[static_cast<size_t>(rnd.Next() * directions.size())];
            } else if (family == 2) { // nearly along axes and planes, on or just off them
                const int mask = r / 4 % 8;
                o = onPlanes(rnd, mask);
                for (int a = 0; a < 3; ++a)
                    if ((mask >> a & 1) && rnd.Next() < 0.5)
                        o[a] += rnd.Uniform(0.0, 3.0) * kCellBoundaryTol * h;
                d = directions[static_cast<size_t>(rnd.Next() * directions.size())];
                const int a = static_cast<int>(rnd.Next() * 3);
                const double drift = rnd.Next() < 0.2 ? 1e-17 : std::pow(10.0, rnd.Uniform(-9.0, -3.0));
                d[a] += rnd.Next() < 0.5 ? drift : -drift;
            } else { // long and short direction vectors
                o = onPlanes(rnd, r / 4 % 8);
                d = rnd.Direction() * (rnd.Next() < 0.5 ? 1e-3 : 1e3);
            }
            hvpexRayWalk w;
            g.StartRayWalk(o, d, &w);
            for (int k = 0; k < 200; ++k) {
                for (int a = 0; a < 3; ++a) {
                    if (d[a] == 0.0) continue;
                    ASSERT_EQ(w.plane[a], (origin[a] + w.index[a] * h - o[a]) / d[a]);
                }
                const double m = 0.5 * (w.previous + w.next);
                const hvpexVec3 mid = o + d * m;
                int cells[8];
                const int count = g.CellsAt(mid, cells);
                steps += count == 1;
                randomSteps += family == 0 && count == 1;
                if (g.MidCellIsWalkCell(w, m)) {
                    ++claimed;
                    randomClaimed += family == 0;
                    ASSERT_EQ(count, 1) << r << " " << k;
                    ASSERT_EQ(cells[0], (w.cell[0] * n[1] + w.cell[1]) * n[2] + w.cell[2]) << r << " " << k;
                    ASSERT_EQ(cells[0], w.linear);
                    hvpexBox cb;
                    g.GetCellBox(w.cell[0], w.cell[1], w.cell[2], &cb);
                    for (int a = 0; a < 3; ++a) {
                        EXPECT_GT(mid[a], cb.Min(a) + 0.99 * kCellBoundaryTol * h) << r << " " << k;
                        EXPECT_LT(mid[a], cb.Max(a)) << r << " " << k;
                    }
                }
                if (!g.StepRayWalk(&w)) break;
            }
        }
        if (c.proves) {
            // Of the mid points in one cell, those of random rays nearly all proven.
            EXPECT_GT(randomClaimed, 0.95 * randomSteps);
            EXPECT_GT(claimed, steps / 2);
        } else {
            EXPECT_EQ(claimed, 0);
        }
    }
}

TEST(UniformGrid, RayHitsTheOppositeWallOfAPlate) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, 2, 10, 10));
    auto grid = MakeGrid(body.get(), hvpexGrid::Uniform, 0.45 * body->MeanLongestEdge());
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(40); // bottom, inward normal +z
    ASSERT_DOUBLE_EQ(f->Normal().z, 1.0);
    double sq = 0;
    hvpexLibFacet* hit = grid->CastRay(f->Centroid(), f->Normal(), nullptr, &sq, f);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetFace()->Id(), 1);
    EXPECT_NEAR(std::sqrt(sq), 2.0, 1e-12);
}

TEST(UniformGrid, ConcurrentRaysGiveTheSerialAnswers) {
    auto body = hvpexTest::BuildBody(hvpexTest::Tube(10, 8, 20, 48, 6));
    auto grid = MakeGrid(body.get(), hvpexGrid::Uniform, 0.45 * body->MeanLongestEdge());
    std::vector<hvpexLibFacet*> facets = Facets(body.get());
    const int n = static_cast<int>(facets.size());
    std::vector<hvpexLibFacet*> serial(n), parallel(n);
    for (int i = 0; i < n; ++i) {
        double d;
        serial[i] = grid->CastRay(facets[i]->Centroid(), facets[i]->Normal(), nullptr, &d, facets[i]);
    }
#pragma omp parallel for num_threads(4)
    for (int i = 0; i < n; ++i) {
        double d;
        parallel[i] = grid->CastRay(facets[i]->Centroid(), facets[i]->Normal(), nullptr, &d, facets[i]);
    }
    EXPECT_EQ(serial, parallel);
}

TEST(UniformGrid, SphereTestOnTwoWalls) {
    // Walls at z = 0 and z = 2 (a plate 2 thick): a sphere of radius 0.9 at mid-height is free, 1.1 is not.
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, 2, 10, 10));
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(40);
    for (int type : {hvpexGrid::Uniform, hvpexGrid::TwoLevel, hvpexGrid::Multi}) {
        auto grid = MakeGrid(body.get(), type, 0.5);
        hvpexVec3 c = f->Centroid() + hvpexVec3(0, 0, 1);
        // The measured facet's own wall (same normal) never blocks.
        EXPECT_EQ(grid->IsSphereFree(f, f->Centroid(), c, 0.9), 1) << type;
        EXPECT_EQ(grid->IsSphereFree(f, f->Centroid(), c, 1.1), 0) << type;
        // Far from every wall a big sphere is free too.
        EXPECT_EQ(grid->IsSphereFree(f, f->Centroid(), hvpexVec3(10, 10, -20), 5.0), 1) << type;
    }
}

TEST(UniformGrid, BisectionFindsHalfTheWall) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, 2, 10, 10));
    auto grid = MakeGrid(body.get(), hvpexGrid::Uniform, 0.5);
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(40);
    hvpexOperationParams params;
    hvpexVec3 p = f->Centroid(), q = p + f->Normal() * 2.0;
    double r = grid->FindInscribedSphere(&params, f, &p, &q);
    EXPECT_NEAR(r, 1.0, params.minThickness);
}

TEST(TwoLevelGrid, FlatBodyIsInvalidInsteadOfDividingByZero) {
    hvpexTest::Soup sheet;
    sheet.AddQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0);
    auto flat = hvpexTest::BuildBody(sheet);
    hvpexTwoLevelGrid g(flat.get(), 0.1);
    EXPECT_FALSE(g.IsValid());
    for (hvpexLibFacet* f : Facets(flat.get()))
        g.Insert(f);
    g.Finalize(nullptr);
    hvpexPtrArray cells;
    g.CollectCellsAt({0.5, 0.5, 0}, &cells);
    EXPECT_EQ(cells.GetCount(), 0);
    hvpexLibBody empty(0, nullptr);
    EXPECT_FALSE(hvpexTwoLevelGrid(&empty, 0.1).IsValid());
}

TEST(TwoLevelGrid, RefinesEveryCellThatHoldsAFacet) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(10, 10, 10, 4, 4));
    const double x = 0.5;
    hvpexTwoLevelGrid g(body.get(), x);
    ASSERT_TRUE(g.IsValid());
    // s = (3 V x^3 / A)^(1/4) for V = 1000 and A = 600.
    EXPECT_NEAR(g.GetCellSize(), std::pow(3.0 * 1000.0 * x * x * x / 600.0, 0.25), 1e-12);
    for (hvpexLibFacet* f : Facets(body.get()))
        g.Insert(f);
    g.Finalize(nullptr);
    int refined = 0;
    for (int i = 0; i < g.GetCount(0); ++i)
        for (int j = 0; j < g.GetCount(1); ++j)
            for (int k = 0; k < g.GetCount(2); ++k) {
                hvpexTwoLevelCell* c = g.GetCell(i, j, k);
                if (c->GetChild()) {
                    ++refined;
                    EXPECT_TRUE(c->IsEmpty());
                    EXPECT_EQ(c->GetChild()->GetLevel(), 1);
                }
            }
    // The cube's surface passes through every cell of the grid's outer layer and through no other.
    const int nx = g.GetCount(0), ny = g.GetCount(1), nz = g.GetCount(2);
    ASSERT_GE(std::min({nx, ny, nz}), 3);
    EXPECT_EQ(refined, nx * ny * nz - (nx - 2) * (ny - 2) * (nz - 2));
    // Cells at a point come from the child grids.
    hvpexPtrArray cells;
    g.CollectCellsAt({0.1, 0.1, 0.0}, &cells);
    ASSERT_GT(cells.GetCount(), 0);
    EXPECT_NE(cells.At<hvpexCell>(0), g.GetCell(0, 0, 0));
    EXPECT_FALSE(cells.At<hvpexCell>(0)->IsEmpty());
    double d = 0;
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
    EXPECT_EQ(g.CastRay(f->Centroid(), f->Normal(), nullptr, &d, f), nullptr);
}

TEST(TwoLevelGrid, TopCellWithOneFacetGetsAChild) {
    hvpexTest::Soup s = hvpexTest::BoxPlate(10, 10, 10);
    auto body = hvpexTest::BuildBody(s);
    hvpexTwoLevelGrid g(body.get(), 1.0);
    hvpexLibFacet* only = body->GetFace(0)->GetFacet(0);
    g.Insert(only);
    g.Finalize(nullptr);
    int refined = 0, withOne = 0;
    for (int i = 0; i < g.GetCount(0); ++i)
        for (int j = 0; j < g.GetCount(1); ++j)
            for (int k = 0; k < g.GetCount(2); ++k)
                if (hvpexTwoLevelCell* c = g.GetCell(i, j, k); c->GetChild()) {
                    ++refined;
                    bool holds = false;
                    hvpexTwoLevelGrid* child = c->GetChild();
                    for (int a = 0; a < child->GetCount(0); ++a)
                        for (int b = 0; b < child->GetCount(1); ++b)
                            for (int e = 0; e < child->GetCount(2); ++e)
                                holds |= child->GetCell(a, b, e)->GetCount() == 1;
                    withOne += holds;
                }
    EXPECT_GT(refined, 0);
    EXPECT_EQ(withOne, refined);
}

TEST(MultiGrid, SizesGrowToTheBodySize) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(100, 100, 1));
    hvpexMultiGrid g(body.get(), 1.0);
    ASSERT_EQ(g.GetGridCount(), 5);
    const double sizes[] = {1, 2, 8, 64, 1024};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g.GetGridSize(i), sizes[i]);
    EXPECT_TRUE(g.IsValid());
    // The child whose size puts the radius nearest five cells: 10 / 2 = 5.
    EXPECT_EQ(g.PickGridForRadius(10.0), g.GetGrid(1));
    EXPECT_EQ(g.PickGridForRadius(0.1), g.GetGrid(0));
    EXPECT_EQ(g.PickGridForRadius(1e6), g.GetGrid(4));
}

TEST(MultiGrid, WithoutChildrenNothingIsHitAndSpheresAreFree) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    auto grid = MakeGrid(body.get(), hvpexGrid::Multi, 5.0);
    auto* g = static_cast<hvpexMultiGrid*>(grid.get());
    EXPECT_EQ(g->GetGridCount(), 0);
    EXPECT_TRUE(g->IsValid());
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
    double d = 0;
    EXPECT_EQ(g->CastRay(f->Centroid(), f->Normal(), nullptr, &d, f), nullptr);
    EXPECT_EQ(d, 1e9);
    EXPECT_EQ(g->IsSphereFree(f, f->Centroid(), f->Centroid() + hvpexVec3(0, 0, 0.4), 0.4), 1);
}

TEST(MultiGrid, RaysUseTheFinestChild) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, 2, 10, 10));
    auto grid = MakeGrid(body.get(), hvpexGrid::Multi, 0.5);
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(40);
    double sq = 0;
    hvpexLibFacet* hit = grid->CastRay(f->Centroid(), f->Normal(), nullptr, &sq, f);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(std::sqrt(sq), 2.0, 1e-12);
}
