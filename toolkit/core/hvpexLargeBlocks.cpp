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

#if defined(__unix__)
namespace {
// Advice on the whole units of `unit` bytes that lie inside the block: the units it shares with its
// neighbours in memory are left alone. A refusal is harmless for every advice given here.
void AdviseInterior(const void* data, size_t bytes, uintptr_t unit, int advice) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    const uintptr_t from = (at + unit - 1) / unit * unit, to = (at + bytes) / unit * unit;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, advice);
}
} // namespace
#endif

void hvpexDiscardPages(const void* data, size_t bytes) {
#if defined(__unix__)
    if (!data) return;
    AdviseInterior(data, bytes, hvpexPageSize(), MADV_DONTNEED);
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
    AdviseInterior(data, bytes, uintptr_t(1) << 21, MADV_HUGEPAGE);
#else
    (void)data, (void)bytes;
#endif
}
