#pragma once
// Reading a BMP file held in memory into a Picture.
//
// The file header's "BM", the 40-byte (or longer) information header and
// the palette behind it are read; the pixels start at the file header's
// data offset when that lies behind the palette and inside the file, else
// right behind the palette. Plain rows are taken as they are (bit fields
// of 16 and 32 bits included, the compression field carried over); RLE8
// and RLE4 are decoded to plain rows and marked uncompressed. Top-down
// files are turned bottom-up. Every size is checked in 64 bits before any
// allocation: a stride or height above 1,000,000 is refused, and a picture
// whose rows exceed the pixel cap keeps only its bottom rows that fit.

#include "codecs/image/picture.h"

#include <cstdint>
#include <string_view>

namespace codecs::image {

// Margins cut from the picture, in units of 48 pixels.
struct CropMargins {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool active() const { return top > 0 || left > 0 || bottom > 0 || right > 0; }
};

struct BmpLimits {
    std::int64_t pixelCap = 6291456;  // bytes of rows kept at most (the bottom rows)
    CropMargins crop;
};

inline constexpr std::size_t kBmpSlack = 10000;  // bytes behind the rows of the block

// The picture of `file`, or the error code of the first fault found.
PictureLoad readBmp(std::string_view file, const BmpLimits& limits);

}  // namespace codecs::image
