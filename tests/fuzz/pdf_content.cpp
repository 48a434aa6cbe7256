// The PDF content-stream interpreter over arbitrary bytes as one page's
// content (pdf_content_exercise.h).

#include "fuzz/pdf_content_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::interpretPdfContent(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
