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

// For a scope of short, memory-bound loops: the OpenMP runtime may give their teams fewer threads than asked
// when the machine is busy (it looks at the load average). A full team on a busy machine waits at every
// barrier for threads that are not running, and such loops then ran several times slower than on one
// thread. The results never depend on the team size. OMP_DYNAMIC, when set, is left to decide.
class hvpexLoadAwareTeams {
public:
    hvpexLoadAwareTeams() : m_was(omp_get_dynamic()) {
        if (!std::getenv("OMP_DYNAMIC")) omp_set_dynamic(1);
    }
    ~hvpexLoadAwareTeams() { omp_set_dynamic(m_was); }
    hvpexLoadAwareTeams(const hvpexLoadAwareTeams&) = delete;
    hvpexLoadAwareTeams& operator=(const hvpexLoadAwareTeams&) = delete;

private:
    int m_was;
};
