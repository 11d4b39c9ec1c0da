// The ray BVH: built on many threads, the nodes and items of the one-thread build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <omp.h>
#include <vector>

#include "hvpexGridTestHelpers.h"
#include "hvpexRayBvh.h"

namespace {

// Boxes on a jittered shell with a dense cluster: SAH splits at the top, median splits deep down.
void Boxes(int n, std::vector<int32_t>* items, std::vector<hvpexBox>* boxes) {
    for (int i = 0; i < n; ++i) {
        double u = std::fmod(i * 0.6180339887, 1.0), v = std::fmod(i * 0.7548776662, 1.0);
        double th = 6.283185307 * u, ph = std::acos(2.0 * v - 1.0);
        double r = i % 7 == 0 ? 0.5 : 10.0;
        hvpexVec3 c(r * std::sin(ph) * std::cos(th), r * std::sin(ph) * std::sin(th), r * std::cos(ph));
        double h = 0.01 + 0.002 * (i % 5);
        hvpexBox b;
        for (int a = 0; a < 3; ++a) {
            b.m[a] = c[a] - h;
            b.m[a + 3] = c[a] + h;
        }
        items->push_back(3 * i + 1);
        boxes->push_back(b);
    }
}

// The two pools hold the same nodes, byte for byte, and the same items.
::testing::AssertionResult SamePool(const hvpexRayBvh& a, const hvpexRayBvh& b) {
    if (a.NodeCount() != b.NodeCount() || a.ItemCount() != b.ItemCount())
        return ::testing::AssertionFailure() << "nodes " << a.NodeCount() << " / " << b.NodeCount()
                                             << ", items " << a.ItemCount() << " / " << b.ItemCount();
    for (size_t i = 0; i < a.NodeCount(); ++i)
        if (std::memcmp(&a.GetNode(i), &b.GetNode(i), sizeof(hvpexRayBvh::Node)) != 0)
            return ::testing::AssertionFailure() << "node " << i;
    for (size_t i = 0; i < a.ItemCount(); ++i)
        if (a.GetItem(i) != b.GetItem(i)) return ::testing::AssertionFailure() << "item " << i;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(RayBvh, ManyThreadsBuildTheOneThreadTree) {
    std::vector<int32_t> items;
    std::vector<hvpexBox> boxes;
    Boxes(200000, &items, &boxes);
    omp_set_num_threads(std::max(4, omp_get_max_threads()));
    hvpexRayBvh one, many;
    int rootOne, rootMany;
    {
        hvpexGridTest::ScopedEnv serial("TV_NUM_PROCESSORS", "1");
        // A tree already there: the new one is numbered after it.
        one.Build(items, boxes);
        rootOne = one.Build(items, boxes);
    }
    {
        hvpexGridTest::ScopedEnv all("TV_NUM_PROCESSORS", nullptr);
        many.Build(items, boxes);
        rootMany = many.Build(items, boxes);
    }
    EXPECT_EQ(rootOne, rootMany);
    ASSERT_TRUE(SamePool(one, many));
}

// Every node's box is the float box, rounded outwards, of all the item boxes below it, and every item is
// in one leaf: found by walking the tree and bounding each subtree's items anew, on one thread and on
// all, for trees of SAH splits, median splits and a single leaf.
TEST(RayBvh, EveryNodeBoundsTheItemsBelowIt) {
    std::vector<int32_t> items;
    std::vector<hvpexBox> boxes;
    Boxes(60000, &items, &boxes);
    omp_set_num_threads(std::max(4, omp_get_max_threads()));
    for (int n : {5, 300, 60000}) {
        for (const char* procs : {"1", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(::testing::Message()
                         << n << " items, TV_NUM_PROCESSORS " << (procs ? procs : "unset"));
            hvpexGridTest::ScopedEnv env("TV_NUM_PROCESSORS", procs);
            hvpexRayBvh tree;
            const int root = tree.Build(std::vector<int32_t>(items.begin(), items.begin() + n),
                                        std::vector<hvpexBox>(boxes.begin(), boxes.begin() + n));
            std::vector<int> seen(static_cast<size_t>(n), 0);
            // The box of the subtree's items, as doubles; the node must hold it rounded outwards to floats.
            size_t checked = 0;
            std::function<hvpexBox(int)> bound = [&](int node) {
                const hvpexRayBvh::Node& nd = tree.GetNode(static_cast<size_t>(node));
                hvpexBox b;
                for (int a = 0; a < 3; ++a) {
                    b.m[a] = 1e300;
                    b.m[a + 3] = -1e300;
                }
                auto grow = [&](const hvpexBox& o) {
                    for (int a = 0; a < 3; ++a) {
                        b.m[a] = std::min(b.m[a], o.m[a]);
                        b.m[a + 3] = std::max(b.m[a + 3], o.m[a + 3]);
                    }
                };
                if (nd.count > 0) {
                    for (int k = 0; k < nd.count; ++k) {
                        const int item = tree.GetItem(static_cast<size_t>(nd.first + k));
                        const int at = (item - 1) / 3;
                        ++seen[static_cast<size_t>(at)];
                        grow(boxes[static_cast<size_t>(at)]);
                    }
                } else {
                    grow(bound(nd.first));
                    grow(bound(nd.first + 1));
                }
                for (int a = 0; a < 3; ++a) {
                    EXPECT_EQ(nd.lo[a], hvpexRayBvh::Down(b.m[a])) << "node " << node << " axis " << a;
                    EXPECT_EQ(nd.hi[a], hvpexRayBvh::Up(b.m[a + 3])) << "node " << node << " axis " << a;
                }
                ++checked;
                return b;
            };
            bound(root);
            EXPECT_EQ(checked, tree.NodeCount());
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), n);
        }
    }
}

// A large node's split on all threads leaves its items exactly where std::partition leaves them, whatever
// share goes left and however the two sides lie mixed.
TEST(RayBvh, SplitOnAllThreadsIsStdPartition) {
    struct Case {
        const char* name;
        int n;
        int (*left)(int value, int place);
    };
    const Case cases[] = {
        {"half, scattered", 100000, [](int v, int) { return static_cast<int>((v * 2654435761u) >> 31); }},
        {"every item", 70000, [](int, int) { return 1; }},
        {"no item", 70000, [](int, int) { return 0; }},
        {"one in a hundred", 131072, [](int v, int) { return static_cast<int>(v * 2654435761u % 100 == 0); }},
        {"left side already left", 90001,
         [](int, int p) { return static_cast<int>(p < 60000 || p % 3 == 0); }},
        {"sides swapped", 65536, [](int, int p) { return static_cast<int>(p >= 30000); }},
    };
    hvpexRayBvh::Scratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> values(static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i)
            values[i] = (i * 7919) % c.n; // distinct, out of order
        // The rule is read off each value's first place, so that both sides answer alike as values move.
        std::vector<int> rule(static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i)
            rule[values[i]] = c.left(values[i], i);
        auto goesLeft = [&](int32_t v) { return rule[v] != 0; };
        std::vector<int32_t> expected = values;
        const int cut =
            static_cast<int>(std::partition(expected.begin(), expected.end(), goesLeft) - expected.begin());
        for (int threads : {1, 3, 8}) {
            SCOPED_TRACE(threads);
            std::vector<int32_t> got = values;
            EXPECT_EQ(hvpexRayBvh::Partition(got.data(), c.n, goesLeft, scratch, threads), cut);
            EXPECT_EQ(got, expected);
        }
    }
}

// Joining pools on all threads numbers and lays out every tree as appending them one after the other does,
// for pools small and large (these are copied a stretch at a time).
TEST(RayBvh, AppendAllIsAppendingEachPoolInTurn) {
    std::vector<int32_t> items;
    std::vector<hvpexBox> boxes;
    Boxes(160000, &items, &boxes);
    for (int size : {500, 40000}) {
        SCOPED_TRACE(size);
        auto pools = [&] {
            std::vector<hvpexRayBvh> p(5);
            for (size_t k = 0; k < p.size(); ++k)
                for (size_t t = 0; t < k; ++t) // pool 0 empty, the others with k trees of their own
                    p[k].Build(std::vector<int32_t>(items.begin(), items.begin() + size * (t + 1)),
                               std::vector<hvpexBox>(boxes.begin(), boxes.begin() + size * (t + 1)));
            return p;
        };
        hvpexRayBvh inTurn, all;
        // A tree already there: the pools come after it.
        inTurn.Build(items, boxes);
        all.Build(items, boxes);
        std::vector<hvpexRayBvh> a = pools(), b = pools();
        std::vector<int> expected;
        for (hvpexRayBvh& p : a)
            expected.push_back(inTurn.Append(std::move(p)));
        std::vector<int> offsets;
        all.AppendAll(b, offsets);
        EXPECT_EQ(offsets, expected);
        ASSERT_TRUE(SamePool(inTurn, all));
        for (const hvpexRayBvh& p : b)
            EXPECT_EQ(p.NodeCount() + p.ItemCount(), 0u);
    }
}

namespace {

// The slab test as it was before a ray's direction signs were formed once: each axis's two parameters
// sorted by a comparison, a NaN parameter moving neither bound.
bool SortedSlab(const hvpexRayBvh::Node& n, const hvpexVec3& o, const double inv[3], double* tnear,
                double* tfar) {
    double t0 = 0.0, t1 = 1e300;
    for (int a = 0; a < 3; ++a) {
        if (inv[a] == 0.0) {
            if (o[a] < static_cast<double>(n.lo[a]) || o[a] > static_cast<double>(n.hi[a])) return false;
            continue;
        }
        const double ta = (static_cast<double>(n.lo[a]) - o[a]) * inv[a];
        const double tb = (static_cast<double>(n.hi[a]) - o[a]) * inv[a];
        const double enter = ta > tb ? tb : ta, leave = ta > tb ? ta : tb;
        t0 = enter > t0 ? enter : t0;
        t1 = leave < t1 ? leave : t1;
    }
    if (t0 > t1) return false;
    *tnear = t0;
    *tfar = t1;
    return true;
}

} // namespace

// Every node and ray gets the sorted test's answer and the same two parameters, bit for bit: origins on a
// box's faces, directions along axes, so small that their inverse overflows, or huge, boxes flat or
// reaching infinity.
TEST(RayBvh, SlabOfAFormedRayIsTheSortedSlab) {
    const float bounds[] = {-3.0f, -1.0f, -0.5f, 0.0f, 0.25f, 1.0f, 2.0f, 3.4e38f, -HUGE_VALF, HUGE_VALF};
    const double parts[] = {0.0, -0.0, 1.0, -1.0, 0.3, -0.7, 1e-310, -1e-310, 1e-300, -1e300, 5e-324};
    const double origins[] = {-3.0, -1.0, 0.0, 0.25, 0.6, 1.0, 2.5, 1e30, -1e30};
    unsigned state = 12345u;
    auto next = [&](unsigned m) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % m;
    };
    int met = 0, missed = 0, ordered = 0;
    for (int trial = 0; trial < 400000; ++trial) {
        hvpexRayBvh::Node n{};
        for (int a = 0; a < 3; ++a) {
            float x = bounds[next(std::size(bounds))], y = bounds[next(std::size(bounds))];
            n.lo[a] = std::min(x, y);
            n.hi[a] = std::max(x, y);
        }
        hvpexVec3 o, d;
        for (int a = 0; a < 3; ++a) {
            // Half the origins lie on one of the box's bounds.
            o[a] = next(2) ? static_cast<double>(next(2) ? n.lo[a] : n.hi[a])
                           : origins[next(std::size(origins))];
            if (!std::isfinite(o[a])) o[a] = origins[next(std::size(origins))];
            d[a] = parts[next(std::size(parts))];
        }
        double inv[3];
        hvpexRayBvh::Inverse(d, inv);
        const hvpexRayBvh::Ray ray(o, inv);
        ordered += ray.ordered;
        double en = -7.0, ef = -7.0, gn = -7.0, gf = -7.0;
        const bool expected = SortedSlab(n, o, inv, &en, &ef);
        const bool got = hvpexRayBvh::Slab(n, ray, &gn, &gf);
        ASSERT_EQ(got, expected) << trial;
        ASSERT_EQ(std::memcmp(&gn, &en, sizeof en), 0) << trial;
        ASSERT_EQ(std::memcmp(&gf, &ef, sizeof ef), 0) << trial;
        (expected ? met : missed)++;
    }
    // Both answers and both forms of the test are exercised.
    EXPECT_GT(met, 10000);
    EXPECT_GT(missed, 10000);
    EXPECT_GT(ordered, 10000);
    EXPECT_GT(400000 - ordered, 10000);
}

// The test of two sibling nodes at once answers for each as the sorted test does, entry parameter bit for
// bit, whether the pair's boxes are alike, nested, apart or flat, for ordered rays and all others.
TEST(RayBvh, SlabOfAPairIsTheSortedSlabOfEach) {
    const float bounds[] = {-3.0f, -1.0f, -0.5f,   -0.0f,      0.0f,     0.25f,
                            1.0f,  2.0f,  3.4e38f, -HUGE_VALF, HUGE_VALF};
    const double parts[] = {0.0, -0.0, 1.0, -1.0, 0.3, -0.7, 1e-310, 1e-300, -1e300, 5e-324, 2.0};
    const double origins[] = {-3.0, -1.0, 0.0, -0.0, 0.25, 0.6, 1.0, 2.5, 1e30, -1e30};
    unsigned state = 777u;
    auto next = [&](unsigned m) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % m;
    };
    int hits[4] = {0, 0, 0, 0}, ordered = 0;
    for (int trial = 0; trial < 400000; ++trial) {
        hvpexRayBvh::Node pair[2] = {};
        for (hvpexRayBvh::Node& n : pair)
            for (int a = 0; a < 3; ++a) {
                float x = bounds[next(std::size(bounds))], y = bounds[next(std::size(bounds))];
                n.lo[a] = std::min(x, y);
                n.hi[a] = std::max(x, y);
            }
        if (next(4) == 0) pair[1] = pair[0]; // the same box twice: a tie between the two
        hvpexVec3 o, d;
        for (int a = 0; a < 3; ++a) {
            const hvpexRayBvh::Node& n = pair[next(2)];
            o[a] = next(2) ? static_cast<double>(next(2) ? n.lo[a] : n.hi[a])
                           : origins[next(std::size(origins))];
            if (!std::isfinite(o[a])) o[a] = origins[next(std::size(origins))];
            d[a] = parts[next(std::size(parts))] * (next(2) ? 1.0 : -1.0);
        }
        double inv[3];
        hvpexRayBvh::Inverse(d, inv);
        const hvpexRayBvh::Ray ray(o, inv);
        ordered += ray.ordered;
        double got[2] = {-7.0, -7.0};
        const int mask = hvpexRayBvh::SlabPair(pair, ray, got);
        for (int k = 0; k < 2; ++k) {
            double en = -7.0, ef = -7.0;
            const bool expected = SortedSlab(pair[k], o, inv, &en, &ef);
            ASSERT_EQ((mask >> k & 1) != 0, expected) << trial << " node " << k;
            if (expected) {
                ASSERT_EQ(std::memcmp(&got[k], &en, sizeof en), 0) << trial << " node " << k;
            }
        }
        ++hits[mask & 3];
    }
    // Neither, either and both met; ordered rays and others.
    for (int m = 0; m < 4; ++m)
        EXPECT_GT(hits[m], 5000) << m;
    EXPECT_GT(ordered, 10000);
    EXPECT_GT(400000 - ordered, 10000);
}

// The nearest-first walk finds the nearest item of a plain loop over all of them: boxes on a lattice, some
// flat and some repeated under another item (ties go to the smaller item), rays from lattice points and
// between them, along the axes, the lattice's diagonals and elsewhere, so that many pass through edges and
// corners of boxes and nodes.
TEST(RayBvh, NearestFindsTheNearestItemOfAPlainLoop) {
    unsigned state = 4242u;
    auto next = [&](unsigned m) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % m);
    };
    std::vector<int32_t> items;
    std::vector<hvpexBox> boxes;
    for (int i = 0; i < 3000; ++i) {
        hvpexBox b;
        if (i > 0 && next(5) == 0) {
            b = boxes.back();
        } else {
            for (int a = 0; a < 3; ++a) {
                b.m[a] = next(20) - 10.0;
                b.m[a + 3] = b.m[a] + (next(8) == 0 ? 0.0 : 1.0 + next(2));
            }
        }
        items.push_back(static_cast<int32_t>(items.size() * 3 + 1));
        boxes.push_back(b);
    }
    // Where the ray enters the box, from t = 0 on; false where it misses.
    auto entry = [](const hvpexBox& b, const hvpexVec3& o, const hvpexVec3& d, double* t) {
        double lo = 0.0, hi = HUGE_VAL;
        for (int a = 0; a < 3; ++a) {
            if (d[a] == 0.0) {
                if (o[a] < b.Min(a) || o[a] > b.Max(a)) return false;
                continue;
            }
            double t0 = (b.Min(a) - o[a]) / d[a], t1 = (b.Max(a) - o[a]) / d[a];
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        }
        *t = lo;
        return lo <= hi;
    };
    std::vector<hvpexBox> byItem(items.back() + 1);
    for (size_t i = 0; i < items.size(); ++i)
        byItem[items[i]] = boxes[i];
    hvpexRayBvh bvh;
    const int root = bvh.Build(items, boxes);
    const double parts[] = {0.0, 1.0, -1.0, 0.5, -2.0, 0.37, -0.61};
    int hits = 0, misses = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        hvpexVec3 o, d;
        for (int a = 0; a < 3; ++a) {
            o[a] = next(28) - 14.0 + (next(3) == 0 ? 0.5 : 0.0);
            d[a] = parts[next(std::size(parts))];
        }
        if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0) d.x = 1.0;
        double want = HUGE_VAL;
        int wantItem = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            double t;
            if (entry(boxes[i], o, d, &t) && (t < want || (t == want && items[i] < wantItem))) {
                want = t;
                wantItem = items[i];
            }
        }
        double got = HUGE_VAL;
        int gotItem = -1;
        double inv[3];
        hvpexRayBvh::Inverse(d, inv);
        bvh.Nearest(root, o, inv, 1e300, [&](const int32_t* its, int count) {
            for (int k = 0; k < count; ++k) {
                double t;
                if (entry(byItem[its[k]], o, d, &t) && (t < got || (t == got && its[k] < gotItem))) {
                    got = t;
                    gotItem = its[k];
                }
            }
            return gotItem < 0 ? 1e300 : got;
        });
        ASSERT_EQ(gotItem, wantItem) << trial;
        ASSERT_EQ(got, want) << trial;
        (wantItem >= 0 ? hits : misses)++;
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 200);
}
