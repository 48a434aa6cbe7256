#include "codecs/image/jpeg_idct.h"

#include "codecs/image/jpeg_lanes.h"

#include <algorithm>

namespace codecs::image {
namespace {

// cos(k·π/16) as fractions of 2^16 for mulHigh: below one half as they
// are, above it as 1 − cos.
constexpr int kOneMinusC1 = 1259, kOneMinusC2 = 4989, kOneMinusC3 = 11045, kOneMinusC4 = 19195;
constexpr int kOneMinusC5 = 29126, kC6 = 25080, kC7 = 12785;

// The butterflies add and subtract in unsigned lanes, which wrap: a
// hostile block may overflow them (see the header), and a signed overflow
// would be undefined.
using Wrapping = ULanes16;

Wrapping timesSmall(Wrapping x, int c) { return asUnsigned(mulHigh(asSigned(x), splat(c))); }
// x · cos for a constant kept as 1 − cos.
Wrapping timesLarge(Wrapping x, int oneMinusC) { return x - timesSmall(x, oneMinusC); }

// One 8-point pass on eight vectors at once, in place: lane l of x[0..7]
// is one transform's input, then its output. With `lowOnly`, inputs 4 to 7
// are known to be zero, and the compiler leaves out what they would add.
template <bool lowOnly>
[[gnu::always_inline]] inline void pass(Wrapping (&x)[8]) {
    if constexpr (lowOnly) x[4] = x[5] = x[6] = x[7] = Wrapping{};
    const Wrapping a7 = timesSmall(x[1], kC7) - timesLarge(x[7], kOneMinusC1);
    const Wrapping a4 = timesSmall(x[7], kC7) + timesLarge(x[1], kOneMinusC1);
    const Wrapping a5 = timesLarge(x[5], kOneMinusC3) - timesLarge(x[3], kOneMinusC5);
    const Wrapping a6 = timesLarge(x[5], kOneMinusC5) + timesLarge(x[3], kOneMinusC3);
    const Wrapping b0 = timesLarge(x[0] + x[4], kOneMinusC4);
    const Wrapping b1 = timesLarge(x[0] - x[4], kOneMinusC4);
    const Wrapping b2 = timesSmall(x[2], kC6) - timesLarge(x[6], kOneMinusC2);
    const Wrapping b3 = timesLarge(x[2], kOneMinusC2) + timesSmall(x[6], kC6);
    const Wrapping e0 = b0 + b3, e3 = b0 - b3, e1 = b1 + b2, e2 = b1 - b2;
    const Wrapping o0 = a4 + a6, d = a4 - a6, o3 = a5 + a7, t = a7 - a5;
    const Wrapping o1 = timesLarge(d + t, kOneMinusC4);
    const Wrapping o2 = timesLarge(d - t, kOneMinusC4);
    x[0] = e0 + o0;
    x[1] = e1 + o1;
    x[2] = e2 + o2;
    x[3] = o3 + e3;
    x[4] = e3 - o3;
    x[5] = e2 - o2;
    x[6] = e1 - o1;
    x[7] = e0 - o0;
}

// The column pass's output, with four fractional bits, as samples:
// rounded, level-shifted and clamped to the sample range (0..255 for 8-bit
// samples); values outside it are quantisation overshoot, and carried
// into the colour conversion they would pull the other channels off.
Lanes16 toSamples(Wrapping v, int levelShift) {
    const Lanes16 s = (asSigned(v + 8) >> 4) + splat(levelShift);
    const Lanes16 low = splat(0), high = splat(2 * levelShift - 1);
    return s < low ? low : (s > high ? high : s);
}

// x · cos(π/4) on one value, as a lane of mulHigh computes it.
int timesC4(int x) { return x - ((x * kOneMinusC4) >> 16); }

template <bool lowOnly>
[[gnu::always_inline]] inline void transform(std::int16_t* coefficients, const DequantisationTable& table,
                                             int levelShift, std::int16_t* out, std::ptrdiff_t stride) {
    // The first pass runs along each row (vector u holds horizontal
    // frequency u of every row) and leaves vector i with sample column i
    // of every row; transposed, vector r holds row r's vertical
    // frequencies, and the second pass leaves vector y with sample row y.
    // Of a low block only columns 0 to 3 (and in them rows 0 to 3) hold
    // coefficients; transposed, the first pass's outputs keep the rows.
    Wrapping x[8];
    for (int u = 0; u < (lowOnly ? 4 : 8); ++u) {
        x[u] = asUnsigned(loadLanes(coefficients + 8 * u)) * asUnsigned(loadLanes(table.steps + 8 * u));
        storeLanes(coefficients + 8 * u, splat(0));
    }
    pass<lowOnly>(x);
    transpose(x);
    pass<lowOnly>(x);
    for (int y = 0; y < 8; ++y) storeLanes(out + y * stride, toSamples(x[y], levelShift));
}

}  // namespace

JPEG_VECTOR_CLONES
void inverseDct(std::int16_t* coefficients, const DequantisationTable& table, int levelShift, std::int16_t* out,
                std::ptrdiff_t stride) {
    transform<false>(coefficients, table, levelShift, out, stride);
}

JPEG_VECTOR_CLONES
void inverseDctOfLowFrequencies(std::int16_t* coefficients, const DequantisationTable& table, int levelShift,
                                std::int16_t* out, std::ptrdiff_t stride) {
    transform<true>(coefficients, table, levelShift, out, stride);
}

DequantisationTable dequantisationTable(const int (&naturalSteps)[64]) {
    DequantisationTable table{};
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            table.steps[8 * column + row] = static_cast<std::int16_t>(std::min(4 * naturalSteps[8 * row + column], 32767));
    return table;
}

void inverseDctOfDc(int dc, const DequantisationTable& table, int levelShift, std::int16_t* out,
                    std::ptrdiff_t stride) {
    // The product wraps to 16 bits as a lane's does; then both passes see
    // only their first input, so every sample is the same.
    const auto product =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(dc) * static_cast<std::uint32_t>(table.steps[0]));
    const int v = std::clamp(((timesC4(timesC4(product)) + 8) >> 4) + levelShift, 0, 2 * levelShift - 1);
    for (int r = 0; r < 8; ++r) std::fill_n(out + r * stride, 8, static_cast<std::int16_t>(v));
}

}  // namespace codecs::image
