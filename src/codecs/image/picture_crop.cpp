#include "codecs/image/picture_crop.h"

#include "codecs/image/bitmap_layout.h"

#include <algorithm>
#include <cstring>

namespace codecs::image {

bool cropPicture(Picture& picture, const CropMargins& m) {
    if (!m.active()) return true;
    constexpr std::int64_t kUnit = 48;
    BITMAPINFOHEADER& h = picture.info.bmiHeader;
    const std::int64_t width = h.biWidth - kUnit * (m.left + m.right);
    const std::int64_t height = h.biHeight - kUnit * (m.top + m.bottom);
    if (width < 1 || height < 1) return false;
    const std::int64_t oldStride = rowStride(h.biWidth, h.biBitCount);
    const std::int64_t stride = rowStride(width, h.biBitCount);
    const std::int64_t leftBytes = kUnit * m.left * h.biBitCount / 8;
    const std::size_t n = static_cast<std::size_t>(std::min(stride, oldStride - leftBytes));
    // Row k (bottom-up) is source row 48 × bottom + k; each lands at or
    // before its source, so moving them in order overwrites nothing unread.
    for (std::int64_t k = 0; k < height; ++k) {
        const std::int64_t from = (kUnit * m.bottom + k) * oldStride + leftBytes;
        std::memmove(picture.bits.data() + k * stride, picture.bits.data() + from, n);
    }
    h.biWidth = static_cast<std::int32_t>(width);
    h.biHeight = static_cast<std::int32_t>(height);
    h.biSizeImage = static_cast<DWORD>(height * stride);
    return true;
}

}  // namespace codecs::image
