#pragma once
// The element construction of an allocator whose vectors leave the bytes
// of an element made without a value as the memory came (zero from a
// fresh mapping, or unfilled): resize then writes nothing.

#include <new>
#include <utility>

namespace platform {

struct ConstructWithoutFill {
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace platform
