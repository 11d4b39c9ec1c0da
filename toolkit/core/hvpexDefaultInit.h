#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// An allocator whose resize leaves plain elements unset: a large list that a parallel loop fills whole
// is then first written (and its pages first touched) on all threads rather than zeroed on one.
template <class T, class A = std::allocator<T>> class hvpexDefaultInitAllocator : public A {
    using Traits = std::allocator_traits<A>;

public:
    template <class U> struct rebind {
        using other = hvpexDefaultInitAllocator<U, typename Traits::template rebind_alloc<U>>;
    };
    using A::A;

    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        Traits::construct(static_cast<A&>(*this), p, std::forward<Args>(args)...);
    }
};

// A vector filled by its user after resize: elements without a default value stay unset until written.
template <class T> using hvpexFillVector = std::vector<T, hvpexDefaultInitAllocator<T>>;
