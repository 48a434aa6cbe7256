#pragma once
// Reading the first image of a GIF file (87a or 89a) held in memory into
// a Picture.
//
// The global colour table, then the blocks up to the first image
// descriptor (extensions skipped; a graphic control extension's
// transparent colour, when it is pure black, is shown light grey
// 248, 248, 248 so that it stands apart from black drawing), the image's
// local table when it has one, and its LZW data (lzw_decode.h). Pictures
// of a minimum code size up to 4 become 4-bit rows (two pixels a byte,
// the first in the high nibble), larger ones 8-bit rows; interlaced rows
// are put back in their places. Data that end early leave the rest of the
// picture at index 0. The sizes are checked in 64 bits against the
// picture cap before anything is allocated.

#include "codecs/image/picture.h"

#include <cstdint>
#include <string_view>

namespace codecs::image {

inline constexpr std::size_t kGifSlack = 10000;  // bytes behind the rows of the block

struct GifLoad : PictureLoad {
    int minCodeBits = 0;  // the LZW minimum code size, which the status text shows
};

GifLoad readGif(std::string_view file, std::int64_t pictureCap);

}  // namespace codecs::image
