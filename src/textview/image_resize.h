#pragma once
// The zoom kernels of the picture display over 1-, 4-, 8- and 24-bit
// bottom-up rows, bounded by both spans like the geometric kernels
// (image_geometry.h): the header is rewritten to the result, rows that do
// not fit dst are cut, and 0 means nothing was made. Fine zoom (6 to 9
// tenths; 0 and 10 are off) applies to 24-bit rows only: the draw entry
// converts palette pictures first.

#include "platform/bitmap_types.h"

#include <cstdint>
#include <span>

namespace textview {

// Enlarges by `factor` (2, 4, 8 or 16): width × factor by height × factor,
// with fine zoom (width × fine / 10) × factor by (height × fine / 10) ×
// factor. Each source pixel and row is repeated by the successive counts
// of a five-count pattern that averages factor × fine / 10.
std::int64_t EnlargeImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info,
                          int factor, int fine);
// Reduces by `divisor` (1, 2, 4, 8 or 16): width / divisor by height /
// divisor, with fine zoom (width × fine / 10) / divisor by (height × fine /
// 10) / divisor, at least one pixel each way. A 24-bit pixel is the mean of
// the source pixel, its right neighbour and the two below them; a palette
// pixel is the one of those four whose colour stands out most in
// brightness, so thin dark or light lines survive; a 1-bit pixel is the
// dark index when any sample holds it (index 1 with `param` of 128 or
// more, else 0).
std::int64_t ReduceImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info,
                         int divisor, int fine, int param);

}  // namespace textview
