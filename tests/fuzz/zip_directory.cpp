// The ZIP directory reader and the entry decoding over arbitrary bytes
// (archive_exercise.h).

#include "fuzz/archive_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::walkZip(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
