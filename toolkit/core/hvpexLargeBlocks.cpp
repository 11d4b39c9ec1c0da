#include "hvpexLargeBlocks.h"

#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kLargeBlockBytes = 1 << 20;

} // namespace

void hvpexReturnLargeBlocksToSystem() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        if (!std::getenv("MALLOC_MMAP_THRESHOLD_")) mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
    });
}

void hvpexReturnFreeRoomToSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
