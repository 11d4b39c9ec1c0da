#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "hvpexLargeBlocks.h"
#include "hvpexThreads.h"

// The address range that one page table maps: 512 entries of 4 KB pages (x86-64, AArch64). The kernel
// takes that table's lock for every fresh page it faults in there and for every page handed back, so
// threads that touch fresh pages of one range at the same time queue on that lock.
constexpr uintptr_t kPageTableReach = uintptr_t{1} << 21;

// Items 0 .. n-1 of an array at data, itemBytes each, in stretches along the page tables' ranges: stretch
// s holds the items that start in the s-th range the array reaches into, so a pass that hands out whole
// stretches first-touches each range on one thread. Where the array reaches into fewer than `least`
// ranges, each range is cut into equal parts to give at least `least` stretches: a small array then
// keeps every thread busy, a few of them sharing a range.
class hvpexPageStretches {
public:
    hvpexPageStretches(const void* data, size_t itemBytes, long long n, long long least = 1)
        : m_at(reinterpret_cast<uintptr_t>(data)), m_item(itemBytes > 0 ? itemBytes : 1), m_n(n > 0 ? n : 0) {
        if (m_n == 0) return;
        const uintptr_t last = m_at + static_cast<uintptr_t>(m_n) * m_item - 1;
        m_ranges = static_cast<long long>(last / kPageTableReach - m_at / kPageTableReach) + 1;
        if (m_ranges < least) m_cuts = (least + m_ranges - 1) / m_ranges;
        m_count = m_ranges * m_cuts; // some empty where items are few or larger than a range
    }
    long long Count() const { return m_count; }
    // The first item of stretch s, 0 <= s <= Count(): Begin(0) is 0 and Begin(Count()) is n.
    long long Begin(long long s) const {
        if (s <= 0) return 0;
        if (s >= m_count) return m_n;
        const long long range = s / m_cuts, cut = s % m_cuts;
        const long long lo = RangeBegin(range), hi = RangeBegin(range + 1);
        return lo + (hi - lo) * cut / m_cuts;
    }
    long long End(long long s) const { return Begin(s + 1); }
    // Stretches taken in lanes, for a pass that hands them out as threads come free: the k-th taken, for
    // 0 <= k < LaneSlots(lanes), is LaneStretch(k, lanes), or none (-1). The lanes are equal parts of the
    // array, taken from in turn, so that threads at work at one time are far apart in the array and in
    // the other arrays the pass writes in step with it.
    long long LaneSlots(int lanes) const { return hvpexLaneTurns(m_count, lanes); }
    long long LaneStretch(long long k, int lanes) const { return hvpexLanePiece(k, m_count, lanes); }
    // Where thread t's share starts when team threads split the items statically: the even split, its
    // edges moved to the nearest range edge once every share reaches over two ranges or more (a share then
    // stays within half a range of even); ShareBegin(team, team) is n.
    long long ShareBegin(int t, int team) const {
        const long long even = m_n * t / (team > 0 ? team : 1);
        if (t <= 0 || t >= team || m_ranges < 2LL * team) return even;
        const uintptr_t at = m_at + static_cast<uintptr_t>(even) * m_item;
        const uintptr_t edge = (at + kPageTableReach / 2) / kPageTableReach * kPageTableReach;
        if (edge <= m_at) return 0;
        return std::min(m_n, static_cast<long long>((edge - m_at + m_item - 1) / m_item));
    }

private:
    // The first item that starts at or after the start of range r.
    long long RangeBegin(long long r) const {
        if (r <= 0) return 0;
        if (r >= m_ranges) return m_n;
        const uintptr_t edge = (m_at / kPageTableReach + static_cast<uintptr_t>(r)) * kPageTableReach;
        return static_cast<long long>((edge - m_at + m_item - 1) / m_item);
    }
    uintptr_t m_at;
    size_t m_item;
    long long m_n;
    long long m_ranges = 0, m_cuts = 1, m_count = 0;
};

// body(i) for i in 0 .. n-1 on up to `threads` threads, each thread over its static share of the items of
// an array at data (itemBytes each) that the pass first-touches: shares along the page tables' ranges.
template <class Body>
void hvpexPageParallelFor(const void* data, size_t itemBytes, long long n, int threads, Body body) {
    const hvpexPageStretches items(data, itemBytes, n);
#pragma omp parallel num_threads(threads)
    {
        const int t = omp_get_thread_num(), team = omp_get_num_threads();
        for (long long i = items.ShareBegin(t, team), end = items.ShareBegin(t + 1, team); i < end; ++i)
            body(i);
    }
}

// body(begin, end) for the items of every stretch, shared by the threads of the enclosing region, which
// take the stretches in lanes as they come free; each thread goes on past its last stretch without waiting
// for the others. Every thread of the region calls it: it holds a loop the threads share.
template <class Body> void hvpexPageStretchesSharedNowait(const hvpexPageStretches& stretches, Body&& body) {
    const int lanes = omp_get_num_threads();
    const long long turns = stretches.LaneSlots(lanes); // not "slots": a macro where Qt is included
#pragma omp for schedule(dynamic, 1) nowait
    for (long long k = 0; k < turns; ++k)
        if (const long long s = stretches.LaneStretch(k, lanes); s >= 0)
            body(stretches.Begin(s), stretches.End(s));
}

// The same, ending in a barrier.
template <class Body> void hvpexPageStretchesShared(const hvpexPageStretches& stretches, Body&& body) {
    hvpexPageStretchesSharedNowait(stretches, body);
#pragma omp barrier
}

// The same on up to `threads` threads of a region of its own.
template <class Body>
void hvpexPageStretchesParallel(const hvpexPageStretches& stretches, int threads, Body&& body) {
#pragma omp parallel num_threads(threads > 0 ? threads : 1)
    hvpexPageStretchesShared(stretches, body);
}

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
    if (to <= from) return;
    const hvpexPageStretches pages(reinterpret_cast<const void*>(from), page,
                                   static_cast<long long>((to - from) / page));
    const long long lo = pages.ShareBegin(t, team), hi = pages.ShareBegin(t + 1, team);
    if (hi > lo)
        hvpexDiscardPages(reinterpret_cast<const void*>(from + static_cast<uintptr_t>(lo) * page),
                          static_cast<size_t>(hi - lo) * page);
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

// Grows a large list (a vector of trivially copyable items that leaves new places unset, as
// hvpexFillVector) to size items. Where it must move, it moves into room for at least `room` items: the
// items there are copied and the old pages handed back on all threads, rather than one thread copying
// them all while the others wait. The new places are left for the caller to write.
template <class V> void hvpexGrowLargeList(V& list, size_t size, size_t room, int threads) {
    using T = typename V::value_type;
    static_assert(std::is_trivially_copyable_v<T>, "the items move as bytes");
    if (size <= list.capacity() || threads <= 1 || list.size() * sizeof(T) < kLargeBlockBytes) {
        list.resize(size);
        return;
    }
    V grown;
    grown.reserve(std::max(size, room));
    grown.resize(size);
    const T* from = list.data();
    const long long before = static_cast<long long>(list.size());
#pragma omp parallel num_threads(threads)
    {
        const int t = omp_get_thread_num(), team = omp_get_num_threads();
        const long long begin = before * t / team, end = before * (t + 1) / team;
        std::copy(from + begin, from + end, grown.data() + begin);
#pragma omp barrier
        hvpexReleasePageShare(from, static_cast<size_t>(before) * sizeof(T), t, team);
    }
    list.swap(grown);
}

// Share t of team of the pages that hvpexTouchPages writes to, for every thread of a region to call.
inline void hvpexTouchPageShare(void* data, size_t bytes, int t, int team) {
    if (!data || bytes < kLargeBlockBytes || team < 2) return;
    volatile unsigned char* at = static_cast<unsigned char*>(data);
    constexpr size_t page = 4096; // at most a page apart on every system
    const hvpexPageStretches pages(data, page, static_cast<long long>((bytes + page - 1) / page));
    for (long long p = pages.ShareBegin(t, team), end = pages.ShareBegin(t + 1, team); p < end; ++p)
        at[static_cast<size_t>(p) * page] = 0;
}

// The pages that hvpexTouchPageShare writes to, taken range by range as the threads of the enclosing region
// come free, so that none waits for a slower one's share. Every thread of the region calls it with the same
// block: it holds a loop the threads share, which ends in a barrier.
inline void hvpexTouchPagesShared(void* data, size_t bytes) {
    if (!data || bytes < kLargeBlockBytes || omp_get_num_threads() < 2) return;
    volatile unsigned char* at = static_cast<unsigned char*>(data);
    constexpr size_t page = 4096;
    // Several stretches per range, so that the last ones taken are short.
    const hvpexPageStretches pages(data, page, static_cast<long long>((bytes + page - 1) / page),
                                   4LL * omp_get_num_threads());
    hvpexPageStretchesShared(pages, [at](long long begin, long long end) {
        for (long long p = begin; p < end; ++p)
            at[static_cast<size_t>(p) * page] = 0;
    });
}

// Writes to every page of a large fresh block on all threads, so that a list then constructed in it on one
// thread takes none of the page faults, and a pass that writes it all over from every thread waits for
// no page table's lock. For room whose contents do not matter yet: a byte of every page is zeroed (a read
// first would fault each page twice).
inline void hvpexTouchPages(void* data, size_t bytes) {
    const int threads = hvpexThreadCount();
    if (!data || bytes < kLargeBlockBytes || threads < 2) return;
#pragma omp parallel num_threads(threads)
    hvpexTouchPageShare(data, bytes, omp_get_thread_num(), omp_get_num_threads());
}
