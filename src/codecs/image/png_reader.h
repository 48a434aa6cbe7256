#pragma once
// Reading a PNG file held in memory into a Picture.
//
// The chunks are walked by their lengths from byte 8 on, each one's CRC
// checked, up to IEND. IHDR, PLTE, tRNS (alpha of palette entries), bKGD
// (of 8-bit colour pictures) and IDAT are read; other chunks are skipped.
// The image data behind the zlib header are inflated from the chunks in
// place, a piece at a time, unfiltered row by row as they come and
// written bottom-up (an Adam7 pass's pixels each to its place; with
// alpha, whole rows put back together first), so neither the joined
// chunks nor the whole inflated data are held:
//   palette pictures and grey of 1 and 4 bits keep their packed rows and
//   get their palette; 2-bit ones are widened to 4 bits; 8-bit palettes
//   stay 8 bits; every other picture becomes 24-bit blue, green, red from
//   the high bytes of its samples, alpha flattened onto bKGD or white.
// A palette entry's tRNS alpha blends it toward white. The sizes an IHDR
// states are checked in 64 bits against the picture cap before anything
// is allocated. Image data that end early leave the rest of the picture
// black (index 0); data that do not inflate are refused.

#include "codecs/image/picture.h"

#include <cstdint>
#include <string_view>

namespace codecs::image {

inline constexpr std::size_t kPngSlack = 10000;  // bytes behind the rows of the block

// The picture of `file`, or the error code of the first fault found;
// `pictureCap` bounds the rows and the decoded image data in bytes.
PictureLoad readPng(std::string_view file, std::int64_t pictureCap);

}  // namespace codecs::image
