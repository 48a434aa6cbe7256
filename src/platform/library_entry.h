#pragma once
// The entries of a library loaded with dlopen, as typed function pointers.

#include <dlfcn.h>

namespace platform {

// The entry `name` of `library` in `out`; false when it has none.
template <class F>
bool lookUp(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

}  // namespace platform
