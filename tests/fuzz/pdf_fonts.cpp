// The PDF font reader over arbitrary bytes as a whole file (pdf_font_exercise.h).

#include "fuzz/pdf_font_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::readPdfFonts(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
