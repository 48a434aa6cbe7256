#pragma once
// A JPEG file's bytes as a one-page PDF-1.3 file whose page is the
// picture: the JPEG goes unchanged into an image XObject with the DCT
// filter (always declared 8-bit DeviceRGB), and the page's content
// stream scales the unit square to the page and draws the image on it.
//
// The file is made of fixed text pieces and four blank-padded decimal
// numbers of fixed width: the width and height ("%6d"), the JPEG's length
// L and the cross-reference table's offset L + 735 ("%8d"). So every
// object starts at a fixed offset, the cross-reference table is a
// constant and only the table's own start moves with the JPEG.

#include <cstddef>
#include <string>
#include <string_view>

namespace codecs::image {

// The largest width or height the six-character field holds, and the
// largest JPEG whose end offsets still fit eight characters.
inline constexpr int kPdfMaxSide = 999999;
inline constexpr std::size_t kPdfMaxJpegBytes = 99999264;

// The PDF file, or empty when the fields cannot hold the sizes: an empty
// JPEG, a width or height below 1 or above kPdfMaxSide, or a JPEG above
// kPdfMaxJpegBytes. The width and height are in PDF units, one per pixel.
std::string onePagePdfBytes(std::string_view jpeg, int width, int height);

}  // namespace codecs::image
