#pragma once

#include <algorithm>
#include <vector>

#include "hvpexLargeBuffer.h"
#include "hvpexThreads.h"

// Sorts distinct keys on all threads: blocks sorted apart, then merged pairwise. Distinct keys have one
// sorted order, so the result is std::sort's on any number of threads.
template <class V> void hvpexSortDistinct(V& v) {
    const long long n = static_cast<long long>(v.size());
    const int threads = hvpexThreadCountFor(n);
    if (threads <= 1) {
        std::sort(v.begin(), v.end());
        return;
    }
    int blocks = 1;
    while (blocks < threads)
        blocks *= 2;
    auto edge = [&](long long b) { return n * b / blocks; };
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int b = 0; b < blocks; ++b)
        std::sort(v.begin() + edge(b), v.begin() + edge(b + 1));
    V other(v.size());
    V* from = &v;
    V* to = &other;
    for (int width = 1; width < blocks; width *= 2) {
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
        for (int b = 0; b < blocks; b += 2 * width)
            std::merge(from->begin() + edge(b), from->begin() + edge(b + width),
                       from->begin() + edge(b + width), from->begin() + edge(std::min(blocks, b + 2 * width)),
                       to->begin() + edge(b));
        std::swap(from, to);
    }
    if (from != &v) v.swap(*from);
    hvpexFreeLargeList(other);
}

// Sorts distinct (key, value) pairs whose keys hold at most `bits` bits on all threads: a stable partition
// by the keys' top bits into parts that follow each other in key order, every part then split the same way
// by its next bits and those small stretches sorted; distinct pairs have one sorted order, so the result is
// std::sort's. Keys crowded into one part take the merge sort above instead.
template <class V> void hvpexSortDistinctPairs(V& v, int bits) {
    const long long n = static_cast<long long>(v.size());
    const int threads = hvpexThreadCountFor(n);
    // Below this many the partition costs more than it saves, on any number of threads.
    constexpr long long kPartitionFrom = 1 << 13;
    if (n < kPartitionFrom) {
        std::sort(v.begin(), v.end());
        return;
    }
    constexpr int kParts = 1 << 12;
    const int shift = std::max(0, bits - 12);
    auto part = [&](long long i) {
        return static_cast<int>(std::min<unsigned long long>(v[i].first >> shift, kParts - 1));
    };
    auto chunk = [&](int t) { return n * t / threads; };
    // at[t][p]: how many of chunk t fall into part p, then where the first of them goes.
    std::vector<long long> at(static_cast<size_t>(threads) * kParts, 0);
#pragma omp parallel for schedule(static, 1) num_threads(threads)
    for (int t = 0; t < threads; ++t)
        for (long long i = chunk(t); i < chunk(t + 1); ++i)
            ++at[static_cast<size_t>(t) * kParts + part(i)];
    std::vector<long long> start(kParts + 1, 0);
    long long sum = 0, largest = 0;
    for (int p = 0; p < kParts; ++p) {
        start[p] = sum;
        for (int t = 0; t < threads; ++t) {
            const long long c = at[static_cast<size_t>(t) * kParts + p];
            at[static_cast<size_t>(t) * kParts + p] = sum;
            sum += c;
        }
        largest = std::max(largest, sum - start[p]);
    }
    start[kParts] = sum;
    if (largest > n / 2) {
        hvpexSortDistinct(v);
        return;
    }
    V out(v.size());
    hvpexTouchPages(out.data(),
                    out.size() * sizeof(typename V::value_type)); // written all over by every thread
#pragma omp parallel for schedule(static, 1) num_threads(threads)
    for (int t = 0; t < threads; ++t)
        for (long long i = chunk(t); i < chunk(t + 1); ++i)
            out[at[static_cast<size_t>(t) * kParts + part(i)]++] = v[i];
    // Each part goes back into v by the next bits of its keys, in stretches that follow each other in key
    // order and hold a few pairs each: sorting those costs far less than sorting the part.
    const int subShift = std::max(0, shift - 8);
    const int subBuckets = 1 << (shift - subShift);
#pragma omp parallel for schedule(dynamic, 16) num_threads(threads)
    for (int p = 0; p < kParts; ++p) {
        const long long from = start[p], to = start[p + 1];
        // The last part also takes any key wider than `bits`: its next bits need not follow its order.
        if (to - from < 2 * subBuckets || p == kParts - 1) {
            std::copy(out.begin() + from, out.begin() + to, v.begin() + from);
            std::sort(v.begin() + from, v.begin() + to);
            continue;
        }
        long long place[257] = {};
        auto sub = [&](long long i) {
            return static_cast<int>((out[i].first >> subShift) & (subBuckets - 1));
        };
        for (long long i = from; i < to; ++i)
            ++place[sub(i) + 1];
        place[0] = from;
        for (int b = 0; b < subBuckets; ++b)
            place[b + 1] += place[b];
        long long fill[256];
        for (int b = 0; b < subBuckets; ++b)
            fill[b] = place[b];
        for (long long i = from; i < to; ++i)
            v[fill[sub(i)]++] = out[i];
        for (int b = 0; b < subBuckets; ++b)
            std::sort(v.begin() + place[b], v.begin() + place[b + 1]);
    }
    hvpexFreeLargeList(out); // its pages handed back on all threads
}
