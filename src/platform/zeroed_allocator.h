#pragma once
// Memory that is zero as it comes (calloc, which takes fresh pages from the
// system as they are), whose elements made without a value are left as
// they are: a fresh vector of it made with n elements is all zero without
// one write, and its pages come only when an element is written. A list's
// three slot arrays are 2.3 MB each, most of it never used; zero-filling
// them cost a list's start 1,700 page faults. A fresh page costs about
// 3.5 µs the first time it is touched, so a table that a start only
// clears costs that start that much for each 4 KB of it. Only blocks that
// the C library maps (from 128 KB) come untouched: a smaller one is taken
// from the heap and cleared by calloc.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace platform {

template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // Without a value nothing is written: the bytes are calloc's zeros.
    // Only a fresh vector may rely on that (one that shrank and grew again
    // would show its old bytes): such tables are only ever made anew.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform
