#pragma once

#include <cstdlib>
#include <cstring>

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
