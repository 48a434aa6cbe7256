// The PDF object reader over arbitrary bytes as a whole file (pdf_exercise.h).

#include "fuzz/pdf_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::readPdfObjects(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
