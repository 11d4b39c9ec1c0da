#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "hvpexLargeBlocks.h"
#include "hvpexThreads.h"

// Share t of team of the whole pages inside data .. data + bytes handed back to the system, called by every
// thread of a region before the array is freed: freeing alone unmaps every page on the calling thread,
// which after a stage spread over the threads costs about as much as that thread's share of the stage.
// The contents are gone; the allocator's own words around the array stay as they are. Small arrays are
// left to the free.
inline void hvpexReleasePageShare(const void* data, size_t bytes, int t, int team) {
    if (!data || bytes < kLargeBlockBytes || team < 2) return;
    const uintptr_t page = hvpexPageSize();
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    const uintptr_t from = (at + page - 1) / page * page, to = (at + bytes) / page * page;
    const uintptr_t pages = to > from ? (to - from) / page : 0;
    const uintptr_t lo = pages * static_cast<uintptr_t>(t) / static_cast<uintptr_t>(team);
    const uintptr_t hi = pages * static_cast<uintptr_t>(t + 1) / static_cast<uintptr_t>(team);
    if (hi > lo) hvpexDiscardPages(reinterpret_cast<const void*>(from + lo * page), (hi - lo) * page);
}

// Hands the whole pages of a large array back on all threads, just before the array is freed.
inline void hvpexReleasePages(const void* data, size_t bytes) {
    if (!data || bytes < kLargeBlockBytes || hvpexThreadCount() < 2) return;
#pragma omp parallel num_threads(hvpexThreadCount())
    hvpexReleasePageShare(data, bytes, omp_get_thread_num(), omp_get_num_threads());
}

// Frees a scratch array of n items, its pages handed back on all threads first.
template <class T> void hvpexFreeLarge(std::unique_ptr<T[]>& data, size_t n) {
    static_assert(std::is_trivially_destructible_v<T>, "the items are gone before the array is freed");
    hvpexReleasePages(data.get(), n * sizeof(T));
    data.reset();
}

// Frees a large list (a vector of trivially destructible items) the same way.
template <class V> void hvpexFreeLargeList(V& list) {
    static_assert(std::is_trivially_destructible_v<typename V::value_type>,
                  "the items are gone before the list is freed");
    hvpexReleasePages(list.data(), list.capacity() * sizeof(typename V::value_type));
    V().swap(list);
}

// Writes to every page of a large fresh block on all threads, so that a list then constructed in it on one
// thread takes none of the page faults. For room whose contents do not matter yet: a byte of every page is
// zeroed (a read first would fault each page twice).
inline void hvpexTouchPages(void* data, size_t bytes) {
    const int threads = hvpexThreadCount();
    if (!data || bytes < kLargeBlockBytes || threads < 2) return;
    volatile unsigned char* at = static_cast<unsigned char*>(data);
    constexpr size_t page = 4096; // at most a page apart on every system
    const long long pages = static_cast<long long>((bytes + page - 1) / page);
#pragma omp parallel for schedule(static) num_threads(threads)
    for (long long p = 0; p < pages; ++p) {
        const size_t k = static_cast<size_t>(p) * page;
        at[k] = 0;
    }
}
