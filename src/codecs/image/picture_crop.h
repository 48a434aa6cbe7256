#pragma once
// The crop of a running key macro applied to a decoded picture in place:
// the margins (units of 48 pixels) are cut from its rows, which are moved
// down to the new stride, and the header gets the new size. Readers that
// decode whole pictures (PNG, GIF) are cropped this way after they return;
// the BMP reader crops while it reads.

#include "codecs/image/bmp_reader.h"

namespace codecs::image {

// False, and the picture unchanged, when the margins leave no pixel.
bool cropPicture(Picture& picture, const CropMargins& margins);

}  // namespace codecs::image
