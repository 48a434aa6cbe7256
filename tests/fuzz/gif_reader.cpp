// The GIF reader over arbitrary bytes: it must give a code or a picture
// whose block holds every row its header states, and never read outside
// the input, also after a macro's crop. The picture cap is kept small so
// that a stated size cannot make the fuzzer allocate gigabytes.

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/picture_crop.h"
#include "codecs/image/gif_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace codecs::image;
    GifLoad load = readGif(std::string_view(reinterpret_cast<const char*>(data), size), 1 << 22);
    if (!load.error.empty()) return 0;
    const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    const auto holdsRows = [&] {
        return load.picture.bits.size() >= static_cast<std::size_t>(h.biHeight * rowStride(h.biWidth, h.biBitCount));
    };
    if (!holdsRows()) std::abort();
    const int last = data[size - 1];
    cropPicture(load.picture, {last & 1, last >> 1 & 1, last >> 2 & 1, last >> 3 & 1});
    if (!holdsRows() || h.biSizeImage != h.biHeight * rowStride(h.biWidth, h.biBitCount)) std::abort();
    return 0;
}
