// The PNG reader over arbitrary bytes: it must give a code or a picture
// whose block holds every row its header states, and never read outside
// the input. The picture cap is kept small so that a stated size cannot
// make the fuzzer allocate gigabytes.

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/png_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace codecs::image;
    const PictureLoad load = readPng(std::string_view(reinterpret_cast<const char*>(data), size), 1 << 22);
    if (!load.error.empty()) return 0;
    const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    if (load.picture.bits.size() < static_cast<std::size_t>(h.biHeight * rowStride(h.biWidth, h.biBitCount)))
        std::abort();
    return 0;
}
