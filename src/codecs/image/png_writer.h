#pragma once
// A picture as the bytes of a PNG file: signature, IHDR, PLTE (pictures
// below 24 bits), one IDAT and IEND, which ends the file (bytes after it
// would make the file fail a checker).
//
// Pictures of 1, 4 and 8 bits become palette pictures of that depth
// (colour type 3) whose PLTE holds the 2, 16 or 256 entries of the header's
// palette; 24-bit pictures become 8-bit RGB (colour type 2). The rows,
// bottom-up as the document holds them, are stored from the top: palette
// rows unfiltered, 24-bit rows turned from blue, green, red into red,
// green, blue, each with the filter png_filter.h chooses for it. The
// image data are one zlib stream: the header bytes 0x78 0xDA, the raw
// deflate stream of the archive codec's encoder and the Adler-32 of the
// filtered rows.

#include "platform/bitmap_types.h"

#include <span>
#include <string>

namespace codecs::image {

// The file, or empty when nothing can be written: a width or height
// below 1, rows shorter than height × stride, or a depth other than 1, 4,
// 8, 24 and the 16 and 32 bits that are expanded to 24 bits first, or
// image data beyond the 2^31 - 1 bytes of one chunk.
// Throws std::bad_alloc when the raw rows or the file cannot be had.
std::string pngFileBytes(std::span<const unsigned char> rows, const BitmapInfo& info);

}  // namespace codecs::image
