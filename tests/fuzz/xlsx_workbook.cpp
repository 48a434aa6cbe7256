// The xlsx reader's part walks over arbitrary texts (xlsx_exercise.h).

#include "fuzz/xlsx_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::readXlsxParts(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
