#pragma once
// A decoded picture as the document image holds it: the 40-byte header
// with its palette, and the pixel rows bottom-up, each row `rowStride`
// bytes, followed by slack.

#include "platform/bitmap_types.h"

#include <string>
#include <vector>

namespace codecs::image {

struct Picture {
    BitmapInfo info;                  // header (size 40, positive height) and palette
    std::vector<unsigned char> bits;  // at least height × stride bytes of rows, then slack
};

struct PictureLoad {
    std::string error;  // empty, or the codec error code (image_error.h)
    Picture picture;    // meaningful when error is empty
};

}  // namespace codecs::image
