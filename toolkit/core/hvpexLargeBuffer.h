#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "hvpexThreads.h"

// Frees a scratch array of n items, its pages handed back on all threads first: freeing alone unmaps
// every page on the calling thread, which after a stage spread over the threads costs about as much as
// that thread's share of the stage. Small arrays are just freed.
template <class T> void hvpexFreeLarge(std::unique_ptr<T[]>& data, size_t n) {
    static_assert(std::is_trivially_destructible_v<T>, "the items are gone before the array is freed");
#if defined(__unix__)
    constexpr size_t kParallelBytes = size_t(1) << 20;
    const size_t bytes = n * sizeof(T);
    const int threads = bytes < kParallelBytes ? 1 : hvpexThreadCount();
    if (data && threads > 1) {
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const uintptr_t at = reinterpret_cast<uintptr_t>(data.get());
        // Whole pages inside the array only: the allocator's own words around it stay as they are.
        const uintptr_t from = (at + page - 1) / page * page, pages = (at + bytes) / page - from / page;
#pragma omp parallel num_threads(threads)
        {
            const uintptr_t t = static_cast<uintptr_t>(omp_get_thread_num());
            const uintptr_t team = static_cast<uintptr_t>(omp_get_num_threads());
            const uintptr_t lo = pages * t / team, hi = pages * (t + 1) / team;
            // A refusal only leaves the pages to the free below.
            if (hi > lo) madvise(reinterpret_cast<void*>(from + lo * page), (hi - lo) * page, MADV_DONTNEED);
        }
    }
#endif
    data.reset();
}
