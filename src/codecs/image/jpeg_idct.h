#pragma once
// The JPEG decoder's inverse DCT: a separable transform in 16-bit lanes,
// eight columns at a time (jpeg_lanes.h), with the butterflies of the
// nine-bit integer form (constants cos(k·π/16)) but each product taken to
// 16 fractional bits by a high multiply. The coefficients come with two
// fractional bits, which both passes keep; the column pass's outputs are
// rounded by 4 bits, level-shifted and clamped to the sample range. A
// DC-only block takes the same arithmetic through a shortcut.
//
// Dequantised coefficients of valid files stay below ±2200, so every
// intermediate stays inside 16 bits; a hostile block whose coefficients
// reach the clamp (kCoefficientLimit) may wrap them and decode to wrong
// samples, never to a write outside its 8 × 8 samples.

#include <cstddef>
#include <cstdint>

namespace codecs::image {

// The largest magnitude of a dequantised coefficient before its two
// fractional bits are added: four times it still fits 16 bits.
inline constexpr int kCoefficientLimit = 8191;

// Transforms 64 coefficients (four times the dequantised values), stored
// column by column (entry 8 · column + row), into 8 × 8 samples written at
// `out` with `stride` samples per row; each sample is the transform's value
// plus `levelShift`, clamped to 0 .. 2 · levelShift − 1. The coefficients
// are left zero, ready for the next block.
void inverseDct(std::int16_t* coefficients, int levelShift, std::int16_t* out, std::ptrdiff_t stride);
// The same for a block whose only coefficient is the DC one.
void inverseDctOfDc(int dc, int levelShift, std::int16_t* out, std::ptrdiff_t stride);

}  // namespace codecs::image
