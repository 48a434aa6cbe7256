#pragma once
// The JPEG decoder's inverse DCT: a separable integer transform with
// constants of nine fractional bits (round(512 · cos(k·π/16))), every
// product rounded back by 9 bits; one pass over the rows, then the same
// pass over the columns, whose outputs are rounded by 2 bits,
// level-shifted and clamped to the sample range. The results are exact to
// that arithmetic, so the shortcut for DC-only blocks gives the same
// samples.

#include <cstddef>
#include <cstdint>

namespace codecs::image {

// Dequantised coefficients of magnitude at most this keep every
// intermediate of the transform inside 32 bits; valid files stay far below.
inline constexpr int kCoefficientLimit = 32767;

// Transforms 64 coefficients, stored column by column (entry 8 · column +
// row), into 8 × 8 samples written
// at `out` with `stride` samples per row; each sample is the transform's
// value plus `levelShift`, clamped to 0 .. 2 · levelShift − 1. The
// coefficients are left zero, ready for the next block.
void inverseDct(int* coefficients, int levelShift, std::int16_t* out, std::ptrdiff_t stride);
// The same for a block whose only coefficient is the DC one.
void inverseDctOfDc(int dc, int levelShift, std::int16_t* out, std::ptrdiff_t stride);

}  // namespace codecs::image
