#pragma once
// A picture as the bytes of a BMP file: the 14-byte file header ("BM",
// file size, two reserved words 0, data offset), the 40-byte information
// header, the palette and biSizeImage bytes of rows as they are.

#include "platform/bitmap_types.h"

#include <span>
#include <string>

namespace codecs::image {

// The palette written is biClrUsed entries when that lies in 1..256, else
// the default of the depth. Rows that `rows` does not hold are written as
// 0, so a short block is never read past its end.
std::string bmpFileBytes(const BitmapInfo& info, std::span<const unsigned char> rows);

}  // namespace codecs::image
