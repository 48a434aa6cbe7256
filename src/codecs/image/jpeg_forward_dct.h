#pragma once
// The JPEG encoder's forward DCT fused with quantisation, eight columns at
// a time in 16-bit lanes (jpeg_lanes.h). The transform is the scaled
// factorisation of Arai, Agui and Nakajima: five multiplications per pass,
// its outputs scaled by 8 · a(u) · a(v) with a(0) = 1 and a(k) = √2 ·
// cos(k·π/16). That scale is folded into the quantiser, whose divisions
// are multiplications by reciprocals of the scaled steps, rounded to the
// nearest. Samples come in with three fractional bits (eight times the
// level-shifted value) for the first pass, whose largest intermediate is
// 10,296; the second pass keeps one, the most the 16-bit lanes hold: its
// largest intermediate is 25,881.

#include "codecs/image/jpeg_lanes.h"

#include <cstddef>
#include <cstdint>

namespace codecs::image {

class ForwardQuantiser {
public:
    // Steps of one quantisation table, in natural (row-major) order.
    explicit ForwardQuantiser(const std::uint8_t* naturalSteps);

    // Transforms the 8 × 8 samples at `samples` (rows `stride` apart, each
    // eight times the level-shifted sample) and quantises them into `out`: 64
    // coefficients stored column by column (entry 8 · column + row).
    // Returns which of them are not zero: bit 8 · column + row.
    std::uint64_t transform(const std::int16_t* samples, std::ptrdiff_t stride, std::int16_t* out) const;

private:
    Lanes16 m_reciprocals[8];  // by column, lane = row; below 2^15
    Lanes16 m_halves[8];       // half of each scaled step, for rounding
    int m_shift = 0;           // the reciprocals' fractional bits above 16
};

}  // namespace codecs::image
