#pragma once
// Run-length coded BMP pixels (RLE8 and RLE4) turned into plain rows.
//
// The stream is pairs: a count and a value give a run; a zero count with
// 0 ends the line, 1 ends the picture, 2 moves by two further bytes, and
// 3 or more copies that many literal pixels (padded to a 16-bit boundary).
// Rows are bottom-up as the stream writes them. Pixels beyond the width
// or the height are dropped and a stream that ends early leaves the rest
// 0: a damaged file still shows what it holds.

#include <cstdint>
#include <string_view>
#include <vector>

namespace codecs::image {

// height × stride bytes of rows of `bits` (4 or 8) per pixel.
std::vector<unsigned char> decodeBmpRle(std::string_view stream, int bits, std::int64_t width,
                                        std::int64_t height, std::int64_t stride);

}  // namespace codecs::image
