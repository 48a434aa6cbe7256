#pragma once
// The JPEG decoder's inverse DCT: a separable transform in 16-bit lanes,
// eight columns at a time (jpeg_lanes.h), with the butterflies of the
// nine-bit integer form (constants cos(k·π/16)) but each product taken to
// 16 fractional bits by a high multiply. The coefficients get two
// fractional bits, which both passes keep; the column pass's outputs are
// rounded by 4 bits, level-shifted and clamped to the sample range. A
// DC-only block takes the same arithmetic through a shortcut.
//
// The coefficients are dequantised here too, by a multiplication in the
// lanes: the products of valid files stay below ±8800 and every
// intermediate inside 16 bits; a hostile block may wrap them (the lanes
// are unsigned where they add) and decode to wrong samples, never to a
// write outside its 8 × 8 samples.

#include <cstddef>
#include <cstdint>

namespace codecs::image {

// A quantisation table as the transform multiplies by it: entry 8 ·
// column + row, the coefficients' order, holds four times that
// coefficient's step (the transform's two fractional bits), at most 32767.
struct DequantisationTable {
    std::int16_t steps[64];
};
DequantisationTable dequantisationTable(const int (&naturalSteps)[64]);

// Transforms 64 quantised coefficients, stored column by column (entry 8 ·
// column + row), dequantised by `table`, into 8 × 8 samples written at
// `out` with `stride` samples per row; each sample is the transform's value
// plus `levelShift`, clamped to 0 .. 2 · levelShift − 1. The coefficients
// are left zero, ready for the next block.
void inverseDct(std::int16_t* coefficients, const DequantisationTable& table, int levelShift, std::int16_t* out,
                std::ptrdiff_t stride);
// The same for a block whose coefficients lie in its top-left 4 × 4: the
// same samples from half the multiplications.
void inverseDctOfLowFrequencies(std::int16_t* coefficients, const DequantisationTable& table, int levelShift,
                                std::int16_t* out, std::ptrdiff_t stride);
// The same for a block whose only coefficient is the DC one, `dc`.
void inverseDctOfDc(int dc, const DequantisationTable& table, int levelShift, std::int16_t* out,
                    std::ptrdiff_t stride);

}  // namespace codecs::image
