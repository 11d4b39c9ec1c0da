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
