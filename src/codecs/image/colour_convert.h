#pragma once
// Changing a picture's depth for the writers: any depth to 24 bits, and 24
// bits down to the fixed palettes of 1, 4 and 8 bits. Each call sizes its
// output from the header (height × the stride of the new depth, in 64
// bits), reads each source row at its own stride and never past the rows
// it is given, and rewrites the header to what it wrote: size 40, the new
// depth, biClrUsed 0, biSizeImage the rows' bytes, 3780 pixels per metre.

#include "platform/bitmap_types.h"

#include <span>
#include <vector>

namespace codecs::image {

// 24-bit rows (blue, green, red) of a 1-, 4-, 8-, 16-, 24- or 32-bit
// picture; palette entries are read behind the header. 16- and 32-bit
// pixels follow the masks of a bit-field picture (bitmap_layout.h), else
// 5-5-5 and 8-8-8; each channel's top bit becomes bit 7. A height or
// width below 1, or a size beyond the readers' limits, gives no rows.
std::vector<unsigned char> expandTo24Bit(std::span<const unsigned char> rows, BitmapInfo& info);

// The rows of a 24-bit picture at `targetBits` (1, 4 or 8), with the fixed
// palette of that depth written into info.bmiColors:
// 8 bits: index = 32 × (red / 32) + 4 × (green / 32) + blue / 64;
// 4 bits: an all-dark pixel (each channel below 160) takes the level-128
// colours by channels above 80, any other the bright ones by channels
// above 160; 1 bit: white when blue + green + red exceeds 430.
std::vector<unsigned char> reduceColours(std::span<const unsigned char> rows24, BitmapInfo& info, int targetBits);

// The fixed palette of a reduction to `bits` (1, 4 or 8).
void writeFixedPalette(RGBQUAD* palette, int bits);

}  // namespace codecs::image
