#pragma once
// Memory that is zero as it comes and is touched only where it is written.
// A block of four pages or more is a fresh mapping of the system's zero
// pages, so no page of it costs anything until first written; a smaller
// one comes from calloc. (calloc maps fresh pages only from 128 KB: below
// that it clears a heap block, touching every page of it.) A fresh page
// costs about 3.5 µs when first touched, so a table that a start only
// clears cost that start that much for each 4 KB of it; a list's three
// slot arrays of 2.3 MB, most of them never used, cost 1,700 page faults
// when they were filled. Under the address sanitizer every block comes
// from calloc, which it watches.
//
// A vector of ZeroedAllocator made with n elements is all zero without one
// write: elements made without a value are left as they are. Only a fresh
// vector may rely on that (one that shrank and grew again would show its
// old bytes): such tables are only ever made anew.

#include "platform/construct_without_fill.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace platform {

// `bytes` zero bytes; throws std::bad_alloc. Give them back with
// freeZeroed and the same size.
void* allocateZeroed(std::size_t bytes);
void freeZeroed(void* block, std::size_t bytes) noexcept;

// Made without a value an element is not written: its bytes are zero as they came.
template <class T>
struct ZeroedAllocator : ConstructWithoutFill {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(allocateZeroed(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { freeZeroed(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

// One object of a type for which zero bytes are a value, made zero in
// memory of allocateZeroed.
template <class T>
struct ZeroedDelete {
    void operator()(T* object) const noexcept { freeZeroed(object, sizeof(T)); }
};
template <class T>
using ZeroedPtr = std::unique_ptr<T, ZeroedDelete<T>>;

template <class T>
ZeroedPtr<T> makeZeroed() {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                  "zero bytes must be a value of the type");
    return ZeroedPtr<T>(::new (allocateZeroed(sizeof(T))) T);
}

}  // namespace platform
