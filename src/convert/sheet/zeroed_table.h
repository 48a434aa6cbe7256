#pragma once
// Working tables of hundreds of megabytes that must start as zeros. The
// memory comes from calloc, which for blocks this large maps fresh pages
// that the system already zeroed, so no byte is written at allocation and
// a page costs nothing until a reader or writer first touches it (a
// 20 MB workbook fills only the first few dozen of the 167 text planes).
// A vector of this allocator made with a count holds zeros; growth by
// reallocation gets zeros too, since the new block is calloc'd; shrinking
// and growing again in place would show the old bytes, so the tables are
// only ever made at their size. Blocks are advised for 2 MB pages
// (platform/huge_pages.h): the planes are read down their columns a
// plane apart.

#include "platform/huge_pages.h"

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace convert {

template <typename T>
struct ZeroedAllocator {
    static_assert(std::is_trivial_v<T>, "zero bytes must be a valid value of the table's type");
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}

    T* allocate(std::size_t count) {
        void* memory = std::calloc(count, sizeof(T));
        if (!memory) throw std::bad_alloc();
        platform::adviseHugePages(memory, count * sizeof(T));
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }

    // Value-initialisation would write the zeros calloc gave already.
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

template <typename T>
using ZeroedTable = std::vector<T, ZeroedAllocator<T>>;

}  // namespace convert
