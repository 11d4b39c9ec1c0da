#include "hvpexLargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void hvpexReturnLargeBlocksToSystem() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        if (!std::getenv("MALLOC_MMAP_THRESHOLD_"))
            mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
#endif
    });
}

void hvpexReturnFreeRoomToSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void hvpexDiscardPages(const void* data, size_t bytes) {
#if defined(__unix__)
    if (!data) return;
    const uintptr_t page = hvpexPageSize();
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    const uintptr_t from = (at + page - 1) / page * page, to = (at + bytes) / page * page;
    // A refusal only leaves the pages resident until the block is freed.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)data, (void)bytes;
#endif
}

size_t hvpexPageSize() {
#if defined(__unix__)
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#else
    return 1;
#endif
}

void hvpexPreferLargePages(const void* data, size_t bytes) {
#if defined(__linux__)
    if (!data || bytes < kLargePageBlockBytes) return;
    constexpr uintptr_t large = uintptr_t(1) << 21;
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    const uintptr_t from = (at + large - 1) / large * large, to = (at + bytes) / large * large;
    // A refusal only leaves the block in small pages.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data, (void)bytes;
#endif
}
