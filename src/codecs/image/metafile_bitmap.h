#pragma once
// The device-independent bitmaps of metafile records (an information
// header with its colour table, then the pixels) as 24-bit bottom-up rows,
// through the BMP reader. Uncompressed pixels must lie in the record: a
// header that claims more than the record holds gives no bitmap.

#include "platform/win_types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace codecs::image {

struct Dib24 {
    std::vector<unsigned char> rows;  // bottom-up, each row padded to 4 bytes
    int width = 0, height = 0;        // 0: no bitmap
};

inline constexpr std::int64_t kMetafileBitmapCap = 64 << 20;

Dib24 decodeDib(std::string_view info, std::string_view bits);

// The records' source rectangle (x, y from the bitmap's bottom-left, as
// bottom-up bitmaps count it; width, height) in pixels from the top-left,
// its values kept within a million of the bitmap.
RECT dibSourceRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, int dibHeight);

}  // namespace codecs::image
