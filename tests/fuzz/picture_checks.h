#pragma once
// What every picture reader's fuzz target checks of a decoded picture:
// its block holds every row its header states, also after a macro's crop
// chosen by the input's last byte. A breach aborts, as the fuzzer wants.

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/picture.h"
#include "codecs/image/picture_crop.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline void checkPictureRowsAndCrop(codecs::image::Picture& picture, std::uint8_t last) {
    using namespace codecs::image;
    const BITMAPINFOHEADER& h = picture.info.bmiHeader;
    const auto holdsRows = [&] {
        return picture.bits.size() >= static_cast<std::size_t>(h.biHeight * rowStride(h.biWidth, h.biBitCount));
    };
    if (!holdsRows()) std::abort();
    cropPicture(picture, {last & 1, last >> 1 & 1, last >> 2 & 1, last >> 3 & 1});
    if (!holdsRows() || h.biSizeImage != h.biHeight * rowStride(h.biWidth, h.biBitCount)) std::abort();
}

}  // namespace fuzz
