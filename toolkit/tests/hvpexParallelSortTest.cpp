// Sorting distinct pairs on all threads gives std::sort's order, for spread, crowded and short keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "hvpexGridTestHelpers.h"
#include "hvpexParallelSort.h"

TEST(ParallelSort, DistinctPairsComeOutInStdSortOrder) {
    struct Case {
        const char* name;
        int bits;       // key width given to the sort
        // Each range is at most 2^bits, so no key needs more bits than the sort is told: 256 just
        // fits 8 bits, and 1000 is below 2^20 = 1048576.
        uint64_t range; // keys drawn from [0, range)
        int n;
    };
    const Case cases[] = {
        {"spread 63-bit keys", 63, uint64_t(1) << 63, 300000},
        {"most keys in one part: the merge sort", 63, uint64_t(1) << 40, 100000},
        {"a few crowded parts, each split by its next bits", 63, uint64_t(1) << 55, 100000},
        {"keys shorter than the parts", 8, 256, 50000},
        {"repeated keys, told apart by the value", 20, 1000, 60000},
        {"too few for threads", 63, uint64_t(1) << 63, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937_64 rng(42);
        std::vector<std::pair<uint64_t, int32_t>> v(static_cast<size_t>(c.n));
        // The values run down from n to 1, so each pair is distinct and the sorted order is
        // unique. Equal keys arrive with falling values, so a sort that compared keys alone and
        // kept ties in place would fail.
        for (int i = 0; i < c.n; ++i)
            v[i] = {rng() % c.range, static_cast<int32_t>(c.n - i)};
        std::vector<std::pair<uint64_t, int32_t>> expected = v;
        std::sort(expected.begin(), expected.end());
        for (const char* threads : {"1", static_cast<const char*>(nullptr)}) {
            hvpexGridTest::ScopedEnv env("TV_NUM_PROCESSORS", threads);
            // The sort works in place, so each thread setting starts from a fresh copy of the same
            // unsorted pairs.
            std::vector<std::pair<uint64_t, int32_t>> got = v;
            hvpexSortDistinctPairs(got, c.bits);
            EXPECT_TRUE(got == expected) << (threads ? "one thread" : "all threads");
        }
    }
}
