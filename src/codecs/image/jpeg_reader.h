#pragma once
// Reading a JPEG file held in memory into a 24-bit bottom-up Picture
// (blue, green, red; rows padded with zeros to four bytes; 3780 pixels
// per metre) through a JpegDecoder (jpeg_decoder.h says what it reads).

#include "codecs/image/picture.h"

#include <cstdint>
#include <string_view>

namespace codecs::image {

struct JpegLoad {
    int result = 0;  // 0, or the decoder's -1 (memory) or -2 (bad or unsupported data)
    bool bitmapMemoryFailed = false;  // -1 because the picture's own block could not be had
    int components = 0;
    Picture picture;  // meaningful when result is 0
};

// `planeLimit` bounds Hmax · Vmax · MCUs · 64 (the samples of one
// component plane) before anything is allocated.
JpegLoad readJpeg(std::string_view file, std::int64_t planeLimit);

}  // namespace codecs::image
