#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <omp.h>

// TV_NUM_PROCESSORS set to exactly "1" keeps every part of the toolkit on one thread; it is read anew at
// every use.
inline bool hvpexSerialRequested() {
    const char* v = std::getenv("TV_NUM_PROCESSORS");
    return v && std::strcmp(v, "1") == 0;
}

// Threads for a parallel loop of the toolkit.
inline int hvpexThreadCount() {
    return hvpexSerialRequested() ? 1 : omp_get_max_threads();
}

// Threads for a parallel loop over n light items: one below a size where starting the threads costs more
// than the loop.
inline int hvpexThreadCountFor(long long n) {
    return n < 8192 ? 1 : hvpexThreadCount();
}

// n pieces taken in lanes (equal runs of pieces, taken from in turn), for a team that hands them out as
// threads come free: threads at work at one time are then far apart, and first touch pages of their own.
// The k-th taken, 0 <= k < hvpexLaneTurns(n, lanes), is hvpexLanePiece(k, n, lanes), or none (-1).
inline long long hvpexLaneTurns(long long n, int lanes) {
    return (n + lanes - 1) / lanes * lanes;
}
inline long long hvpexLanePiece(long long k, long long n, int lanes) {
    const long long piece = k % lanes * ((n + lanes - 1) / lanes) + k / lanes;
    return piece < n ? piece : -1;
}

// Where each stretch of [0, n) (stretch places long) starts among the places that count (counts(i) is 0
// or 1), counted on all threads: starts[c] places count before stretch c, starts.back() in all. A second
// loop over the same stretches can then write them in place, each stretch on its own.
template <class Counts>
std::vector<int32_t> hvpexStretchStarts(long long n, long long stretch, int threads, Counts counts) {
    const long long stretches = (n + stretch - 1) / stretch;
    std::vector<int32_t> starts(static_cast<size_t>(stretches) + 1, 0);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (long long c = 0; c < stretches; ++c) {
        int32_t count = 0;
        for (long long i = c * stretch; i < std::min(n, (c + 1) * stretch); ++i)
            count += counts(i);
        starts[c + 1] = count;
    }
    for (long long c = 0; c < stretches; ++c)
        starts[c + 1] += starts[c];
    return starts;
}
