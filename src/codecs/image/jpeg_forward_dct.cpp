#include "codecs/image/jpeg_forward_dct.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace codecs::image {
namespace {

// The factorisation's constants as fractions of 2^16 for mulHigh; those
// above one half are applied as 1 − c or 1 + c.
const Lanes16 kOneMinusHalfRoot2 = splat(19195);  // 1 − 0.707106781 = 0.292893219
const Lanes16 kC6Root2 = splat(25080);            // 0.382683433
const Lanes16 kOneMinusC2MinusC6 = splat(30068);  // 1 − 0.541196100 = 0.458803900
const Lanes16 kC2PlusC6MinusOne = splat(20091);   // 1.306562965 − 1

Lanes16 timesHalfRoot2(Lanes16 v) { return v - mulHigh(v, kOneMinusHalfRoot2); }

// One pass over eight vectors x0..x7, in place: the outputs replace the
// inputs, output k in x[k].
[[gnu::noinline]] void transformPass(Lanes16 (&x)[8]) {
    const Lanes16 t0 = x[0] + x[7], t7 = x[0] - x[7], t1 = x[1] + x[6], t6 = x[1] - x[6];
    const Lanes16 t2 = x[2] + x[5], t5 = x[2] - x[5], t3 = x[3] + x[4], t4 = x[3] - x[4];

    const Lanes16 e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
    x[0] = e10 + e11;
    x[4] = e10 - e11;
    const Lanes16 z1 = timesHalfRoot2(e12 + e13);
    x[2] = e13 + z1;
    x[6] = e13 - z1;

    const Lanes16 o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
    const Lanes16 z5 = mulHigh(o10 - o12, kC6Root2);
    const Lanes16 z2 = o10 - mulHigh(o10, kOneMinusC2MinusC6) + z5;
    const Lanes16 z4 = o12 + mulHigh(o12, kC2PlusC6MinusOne) + z5;
    const Lanes16 z3 = timesHalfRoot2(o11);
    const Lanes16 z11 = t7 + z3, z13 = t7 - z3;
    x[5] = z13 + z2;
    x[3] = z13 - z2;
    x[1] = z11 + z4;
    x[7] = z11 - z4;
}

// Bit 8 · u + v set where lane v of q[u] is not zero. Each vector's lanes
// get bits that do not overlap, so adding lanes ors them.
std::uint64_t nonZeroBits(const Lanes16 (&q)[8]) {
    const ULanes16 bits{1, 2, 4, 8, 16, 32, 64, 128};
    ULanes16 pairs[4];  // columns 2i (low bytes) and 2i + 1 (high bytes)
    for (int i = 0; i < 4; ++i)
        pairs[i] = (reinterpret_cast<ULanes16>(q[2 * i] != 0) & bits) |
                   (reinterpret_cast<ULanes16>(q[2 * i + 1] != 0) & bits) << 8;
    const ULanes16 halves01 = __builtin_shufflevector(pairs[0], pairs[1], 0, 1, 2, 3, 8, 9, 10, 11) +
                              __builtin_shufflevector(pairs[0], pairs[1], 4, 5, 6, 7, 12, 13, 14, 15);
    const ULanes16 halves23 = __builtin_shufflevector(pairs[2], pairs[3], 0, 1, 2, 3, 8, 9, 10, 11) +
                              __builtin_shufflevector(pairs[2], pairs[3], 4, 5, 6, 7, 12, 13, 14, 15);
    const ULanes16 quarters = __builtin_shufflevector(halves01, halves23, 0, 1, 4, 5, 8, 9, 12, 13) +
                              __builtin_shufflevector(halves01, halves23, 2, 3, 6, 7, 10, 11, 14, 15);
    const ULanes16 sums = quarters + __builtin_shufflevector(quarters, quarters, 1, 0, 3, 2, 5, 4, 7, 6);
    const ULanes16 packed = __builtin_shufflevector(sums, sums, 0, 2, 4, 6, 0, 2, 4, 6);
    std::uint64_t out;
    std::memcpy(&out, &packed, sizeof out);
    return out;
}

// Each coefficient's magnitude, plus half its step, times the step's
// reciprocal; the sign restored afterwards, so the quotient is rounded to
// the nearest, halves away from zero.
[[gnu::noinline]] Lanes16 quantised(Lanes16 x, Lanes16 reciprocal, Lanes16 half, int shift) {
    const Lanes16 sign = x >> 15;
    const Lanes16 q = mulHigh(((x ^ sign) - sign) + half, reciprocal) >> shift;
    return (q ^ sign) - sign;
}

double outputScale(int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * std::numbers::pi / 16); }

}  // namespace

ForwardQuantiser::ForwardQuantiser(const std::uint8_t* naturalSteps) {
    // Scaled step of coefficient (row, column): the step times the
    // transform's output scale and the factor 2 the second pass keeps.
    double scaled[64], smallest = 1e9;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const double s = naturalSteps[8 * row + column] * 16.0 * outputScale(row) * outputScale(column);
            scaled[8 * column + row] = s;
            smallest = std::min(smallest, s);
        }
    // As many fractional bits as keep every reciprocal below 2^15, so the
    // signed high product serves (magnitudes stay below 2^15 too).
    while (m_shift < 14 && std::ldexp(1.0, 17 + m_shift) / smallest < 32767.0) ++m_shift;
    for (int i = 0; i < 64; ++i) {
        m_reciprocals[i / 8][i % 8] = static_cast<std::int16_t>(std::lround(std::ldexp(1.0, 16 + m_shift) / scaled[i]));
        m_halves[i / 8][i % 8] = static_cast<std::int16_t>(scaled[i] / 2);
    }
}

std::uint64_t ForwardQuantiser::transform(const std::int16_t* samples, std::ptrdiff_t stride, std::int16_t* out) const {
    Lanes16 x[8];
    for (int row = 0; row < 8; ++row) x[row] = loadLanes(samples + row * stride);
    transformPass(x);  // down the columns: x[v] holds vertical frequency v of each column
    for (Lanes16& v : x) v = (v + 2) >> 2;
    transpose(x);  // x[c]: column c's vertical frequencies
    transformPass(x);  // across: x[u] holds horizontal frequency u, lane v
    for (int u = 0; u < 8; ++u) {
        x[u] = quantised(x[u], m_reciprocals[u], m_halves[u], m_shift);
        storeLanes(out + 8 * u, x[u]);
    }
    return nonZeroBits(x);
}

}  // namespace codecs::image
