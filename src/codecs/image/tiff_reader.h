#pragma once
// Reading the first image of a TIFF file held in memory into a Picture.
//
// Uncompressed, LZW (lzw_decode.h, with or without the horizontal
// predictor), PackBits (packbits_decode.h) and fax-coded (modified
// Huffman, T.4, T.6 and T.6 with rows at bytes: ccitt_decode.h; T.6
// data labelled T.4 are known by their start) strips; bilevel, 4- and
// 8-bit grey (either polarity) and palette pictures keep their depth,
// 8-bit RGB (an extra sample dropped) becomes 24-bit rows. Every strip
// is located by its own offset and byte count, each checked against the
// file's real size before it is read, and decoded into its own rows; a
// strip that ends early leaves the rest of its rows at 0. The sizes are
// checked in 64 bits against the picture cap before anything is
// allocated.

#include "codecs/image/picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace codecs::image {

inline constexpr std::size_t kTiffSlack = 10000;  // bytes behind the rows of the block

struct TiffLoad : PictureLoad {
    // The compression and colour names, e.g. "LZW compression , RGB direct";
    // set once the directory is read, also when the picture is then refused.
    std::string status;
};

TiffLoad readTiff(std::string_view file, std::int64_t pictureCap);

}  // namespace codecs::image
