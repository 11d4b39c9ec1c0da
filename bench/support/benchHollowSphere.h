#pragma once
// The benchmarks' hollow-sphere STL model, their thread setting and the grid build's end in a run's progress.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <omp.h>
#include <string>
#include <unistd.h>

#include "benchStl.h"
#include "hvpexTestSolids.h"

namespace benchRun {

using clock_type = std::chrono::steady_clock;

inline double Seconds(clock_type::time_point a, clock_type::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The hollow sphere of outer radius 10 and inner 8 as a binary STL, written once per process and removed at
// its exit.
inline const std::string& HollowSphereStl(const char* prefix, int bands) {
    static std::map<std::string, std::string> paths;
    const std::string key = std::string(prefix) + std::to_string(bands);
    auto it = paths.find(key);
    if (it != paths.end()) return it->second;
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp ? tmp : "/tmp") + "/" + key + "_" + std::to_string(getpid()) + ".stl";
    WriteBinaryStl(hvpexTest::HollowSphere(10.0, 8.0, bands), path);
    if (paths.empty())
        std::atexit([] {
            for (auto& [k, p] : paths)
                std::remove(p.c_str());
        });
    return paths[key] = path;
}

// One thread also makes the toolkit's own loops serial.
inline void SetThreads(int threads) {
    if (threads == 1)
        setenv("TV_NUM_PROCESSORS", "1", 1);
    else
        unsetenv("TV_NUM_PROCESSORS");
    omp_set_num_threads(threads);
}

// The first stage-2 report of a run: the grid is built and measuring begins.
inline clock_type::time_point g_gridDone;
inline bool g_gridSeen = false;
inline int NoteGridDone(unsigned stage, int) {
    if (stage == 2 && !g_gridSeen) {
        g_gridDone = clock_type::now();
        g_gridSeen = true;
    }
    return 1;
}

} // namespace benchRun
