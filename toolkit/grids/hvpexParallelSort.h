#pragma once

#include <algorithm>
#include <vector>

#include "hvpexThreads.h"

// Sorts distinct keys on all threads: blocks sorted apart, then merged pairwise. Distinct keys have one
// sorted order, so the result is std::sort's on any number of threads.
template <class T> void hvpexSortDistinct(std::vector<T>& v) {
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
    std::vector<T> other(v.size());
    std::vector<T>* from = &v;
    std::vector<T>* to = &other;
    for (int width = 1; width < blocks; width *= 2) {
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
        for (int b = 0; b < blocks; b += 2 * width)
            std::merge(from->begin() + edge(b), from->begin() + edge(b + width),
                       from->begin() + edge(b + width), from->begin() + edge(std::min(blocks, b + 2 * width)),
                       to->begin() + edge(b));
        std::swap(from, to);
    }
    if (from != &v) v.swap(*from);
}
