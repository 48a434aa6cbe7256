/*
 * Wraps a bitmap's header and pixels in an in-memory BMP file, so that readBmp can parse them and
 * expandTo24Bit can bring the result to one format. Headers are checked for size before anything
 * is copied.
 */
#include "codecs/image/metafile_bitmap.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/bmp_reader.h"
#include "codecs/image/colour_convert.h"

#include <algorithm>

namespace codecs::image {

Dib24 decodeDib(std::string_view info, std::string_view bits) {
    if (info.size() < 40) return {};
    const BITMAPINFOHEADER h = readInfoHeader(info, 0);
    constexpr std::uint32_t kRgb = 0, kBitFields = 3;
    // Widened before the negation, since the lowest 32-bit height has no positive counterpart.
    const std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    if (h.biWidth < 1 || height < 1 || h.biWidth > kMaxStride || height > kMaxHeight) return {};
    const std::int64_t rows = rowStride(h.biWidth, h.biBitCount) * height;
    if ((h.biCompression == kRgb || h.biCompression == kBitFields) && rows > static_cast<std::int64_t>(bits.size()))
        return {};
    // Few-bit pictures grow here: 8000 by 8000 at 1 bit is 8,000,000 bytes but 192,000,000 at 24
    // bits, which is refused.
    if (rowStride(h.biWidth, 24) * height > kMetafileBitmapCap) return {};
    std::string file = "BM";
    appendLe32(file, static_cast<std::uint32_t>(14 + info.size() + bits.size()));
    appendLe32(file, 0);
    // The pixel offset: a 40-byte header with 1024 bytes of colours gives 1078.
    appendLe32(file, static_cast<std::uint32_t>(14 + info.size()));
    file.append(info).append(bits);
    PictureLoad load = readBmp(file, {kMetafileBitmapCap, {}});
    if (!load.error.empty()) return {};
    Dib24 out;
    out.rows = expandTo24Bit(load.picture.bits, load.picture.info);
    if (out.rows.empty()) return {};
    out.width = load.picture.info.bmiHeader.biWidth;
    out.height = load.picture.info.bmiHeader.biHeight;
    return out;
}

RECT dibSourceRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, int dibHeight) {
    const auto kept = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxHeight, kMaxHeight)); };
    // Flips the origin: in a bitmap 100 high, y 10 and height 30 give top 60 and bottom 90.
    const std::int64_t top = dibHeight - y - height;
    return {kept(x), kept(top), kept(x + width), kept(top + height)};
}

}  // namespace codecs::image
