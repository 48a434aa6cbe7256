#pragma once
// One entry shape for the picture readers: a file's bytes and the limits
// in, one PictureRead out, with the picture or the error code and the
// status text that names the picture. The document keeps a table of
// these entries by file kind, so a new format adds a reader and a row.
//
// The crop of a running key macro comes in the limits: the BMP readers
// cut it while they read (the pixel cap then counts the kept rows), the
// PNG, GIF and TIFF readers from the decoded picture; JPEG pictures are kept
// whole.

#include "codecs/image/bmp_reader.h"
#include "codecs/image/picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace codecs::image {

struct PictureLimits {
    std::int64_t fileCap = 0;     // bytes of BMP rows kept at most (the bottom rows)
    std::int64_t pictureCap = 0;  // bytes a decoded picture may take
    CropMargins crop;
    bool cmyk = false;            // the caller's CMYK mark, which a JPEG status names
};

struct PictureRead : PictureLoad {
    std::string status;  // e.g. "Bitmap 24 bit", when the picture was read
    int components = 0;  // the colour components of a JPEG picture, else 0
};

using PictureReader = PictureRead (*)(std::string_view file, const PictureLimits& limits);

PictureRead readBmpPicture(std::string_view file, const PictureLimits& limits);
// A compressed bitmap whose stated or directory size does not leave the
// work spare of pictureCap gives kErrEntryTooLarge before it is decoded.
PictureRead readBmzPicture(std::string_view file, const PictureLimits& limits);
PictureRead readPngPicture(std::string_view file, const PictureLimits& limits);
PictureRead readGifPicture(std::string_view file, const PictureLimits& limits);
// The status names the compression and colours also when the picture is
// then refused.
PictureRead readTiffPicture(std::string_view file, const PictureLimits& limits);
// A picture whose own block cannot be had gives kErrMemory, any other
// refusal of the decoder kErrPictureData.
PictureRead readJpegPicture(std::string_view file, const PictureLimits& limits);

}  // namespace codecs::image
