#pragma once
// A picture as the bytes of a JPEG file (jpeg_encoder.h says what is
// written): the rows, bottom-up as the document holds them, are brought
// to 24 bits first when they have another depth and encoded from the top
// row down with the comment "JPEG by Pelkad" at 96 dots per inch.

#include "platform/bitmap_types.h"

#include <span>
#include <string>

namespace codecs::image {

// The file in quality mode `qualityMode` (1, 2, or 3 for any other), or
// empty when nothing can be written: a size of 0 or above the 65535
// pixels a JPEG frame holds, rows shorter than the header says, a depth
// the expansion to 24 bits does not take, or a file that does not fit the
// encoder's output. Throws std::bad_alloc when the 24-bit rows cannot be
// had.
std::string jpegFileBytes(std::span<const unsigned char> rows, const BitmapInfo& info, int qualityMode);

}  // namespace codecs::image
