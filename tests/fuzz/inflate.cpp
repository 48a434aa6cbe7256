// Inflate over arbitrary bytes taken as a raw deflate stream
// (archive_exercise.h).

#include "fuzz/archive_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::inflateStream(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
