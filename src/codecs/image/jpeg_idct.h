#pragma once
// The JPEG decoder's inverse DCT: a separable integer transform with
// constants of nine fractional bits (round(512 · cos(k·π/16))), every
// product shifted right arithmetically by 9; one pass over the rows, then
// the same pass over the columns, whose outputs are shifted right by 2 and
// level-shifted. The results are exact to that arithmetic, so the
// shortcut for DC-only blocks gives the same samples.

#include <cstddef>
#include <cstdint>

namespace codecs::image {

// Dequantised coefficients of magnitude at most this keep every
// intermediate of the transform inside 32 bits; valid files stay far below.
inline constexpr int kCoefficientLimit = 32767;

// Transforms 64 coefficients, stored column by column (entry 8 · column +
// row), into 8 × 8 samples written
// at `out` with `stride` samples per row; each sample is the transform's
// value plus `levelShift`, clamped to the 16-bit range (only data no
// encoder writes reaches that clamp). The coefficients are left zero, ready
// for the next block.
void inverseDct(int* coefficients, int levelShift, std::int16_t* out, std::ptrdiff_t stride);
// The same for a block whose only coefficient is the DC one.
void inverseDctOfDc(int dc, int levelShift, std::int16_t* out, std::ptrdiff_t stride);

}  // namespace codecs::image
