#pragma once
// The geometric kernels of the picture display: left-right mirror,
// upside-down flip and quarter-turn rotation of 1-, 4-, 8- and 24-bit
// bottom-up rows. Each reads the rows the header describes from src and
// writes dst, never past either span; the header is rewritten to the
// result (a rotation by one or three quarters swaps width and height).
// When dst cannot hold every row, the rows that fit are kept and the
// height cut to them. Each returns the size of the result in bytes, 0 when
// the source rows do not lie in src, the depth is not handled or not one
// row fits dst (the header is then unchanged).

#include "platform/bitmap_types.h"

#include <cstdint>
#include <span>

namespace textview {

// Reverses each row; a row of 1 or 4 bits is reversed pixel by pixel, so
// the padding bits of its last byte stay padding.
std::int64_t MirrorImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info);
// Writes the rows in reverse order.
std::int64_t FlipImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info);
// Turns by quarterTurns × 90 degrees clockwise (1 to 3): at one quarter the
// source pixel at row r, column c from the top-left goes to row c, column
// height − 1 − r.
std::int64_t RotateImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info,
                         int quarterTurns);

}  // namespace textview
