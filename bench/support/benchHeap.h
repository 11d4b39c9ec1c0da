#pragma once
// Heap in use and its high-water mark through every allocation of the program: include in exactly one
// source file of a benchmark program, which then reads benchHeapInUse and benchHeapPeak.

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<size_t> benchHeapInUse{0};
inline std::atomic<size_t> benchHeapPeak{0};

namespace benchHeapDetail {
inline void* Track(void* p) {
    if (!p) throw std::bad_alloc();
    const size_t now = benchHeapInUse += malloc_usable_size(p);
    size_t peak = benchHeapPeak.load();
    while (now > peak && !benchHeapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}
// Out of line: the compiler would otherwise see free() meet a pointer from operator new.
[[gnu::noinline]] inline void Untrack(void* p) {
    if (p) benchHeapInUse -= malloc_usable_size(p);
    std::free(p);
}
} // namespace benchHeapDetail

void* operator new(size_t n) {
    return benchHeapDetail::Track(std::malloc(n ? n : 1));
}
void* operator new[](size_t n) {
    return benchHeapDetail::Track(std::malloc(n ? n : 1));
}
void operator delete(void* p) noexcept {
    benchHeapDetail::Untrack(p);
}
void operator delete[](void* p) noexcept {
    benchHeapDetail::Untrack(p);
}
void operator delete(void* p, size_t) noexcept {
    benchHeapDetail::Untrack(p);
}
void operator delete[](void* p, size_t) noexcept {
    benchHeapDetail::Untrack(p);
}
