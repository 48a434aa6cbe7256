#include "codecs/image/jpeg_idct.h"

#include "codecs/image/jpeg_dct_constants.h"

#include <algorithm>

namespace codecs::image {
namespace {

using Lanes = int[8][8];  // [input or output index][lane]

// A product with a constant back to whole units, rounded: truncating
// every product pulls each sample down by up to two levels.
[[gnu::always_inline]] inline int scaled(int product) { return (product + 256) >> 9; }

// One 8-point pass on eight vectors at once: lane l of in[0..7] is one
// transform's input, lane l of out[0..7] its output. Written as a loop
// over the lanes so that the compiler turns each line into one vector
// operation.
[[gnu::always_inline]] inline void pass(const Lanes& in, Lanes& out) {
    for (int l = 0; l < 8; ++l) {
        const int x0 = in[0][l], x1 = in[1][l], x2 = in[2][l], x3 = in[3][l];
        const int x4 = in[4][l], x5 = in[5][l], x6 = in[6][l], x7 = in[7][l];
        const int a7 = scaled(C7 * x1 - C1 * x7);
        const int a4 = scaled(C7 * x7 + C1 * x1);
        const int a5 = scaled(C3 * x5 - C5 * x3);
        const int a6 = scaled(C5 * x5 + C3 * x3);
        const int b0 = scaled(C4 * (x0 + x4));
        const int b1 = scaled(C4 * (x0 - x4));
        const int b2 = scaled(C6 * x2 - C2 * x6);
        const int b3 = scaled(C2 * x2 + C6 * x6);
        const int e0 = b0 + b3, e3 = b0 - b3, e1 = b1 + b2, e2 = b1 - b2;
        const int o0 = a4 + a6, d = a4 - a6, o3 = a5 + a7, t = a7 - a5;
        const int o1 = scaled(C4 * (d + t));
        const int o2 = scaled(C4 * (d - t));
        out[0][l] = e0 + o0;
        out[1][l] = e1 + o1;
        out[2][l] = e2 + o2;
        out[3][l] = o3 + e3;
        out[4][l] = e3 - o3;
        out[5][l] = e2 - o2;
        out[6][l] = e1 - o1;
        out[7][l] = e0 - o0;
    }
}

// The column pass's output rounded to whole samples, level-shifted and
// clamped to the sample range (0..255 for 8-bit samples): values outside
// it are quantisation overshoot, and carried into the colour conversion
// they pull the other channels off.
[[gnu::always_inline]] inline std::int16_t toSample(int v, int levelShift) {
    return static_cast<std::int16_t>(std::clamp(((v + 2) >> 2) + levelShift, 0, 2 * levelShift - 1));
}

}  // namespace

// A second copy for processors with 256-bit integer vectors, chosen when
// the program starts; both give the same samples.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void inverseDct(int* coefficients, int levelShift, std::int16_t* out, std::ptrdiff_t stride) {
    // The row pass takes lane r = row r: the coefficients are stored
    // column by column. Its output i of row r is then the column pass's
    // input r of column i, so the lanes are transposed in between.
    Lanes rows, columns, samples;
    Lanes& in = *reinterpret_cast<Lanes*>(coefficients);
    pass(in, rows);
    for (auto& lane : in)
        for (int& v : lane) v = 0;
    for (int i = 0; i < 8; ++i)
        for (int r = 0; r < 8; ++r) columns[r][i] = rows[i][r];
    pass(columns, samples);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) out[r * stride + c] = toSample(samples[r][c], levelShift);
}

void inverseDctOfDc(int dc, int levelShift, std::int16_t* out, std::ptrdiff_t stride) {
    // Both passes see only their first input: every sample is the same.
    const std::int16_t v = toSample(scaled(C4 * scaled(C4 * dc)), levelShift);
    for (int r = 0; r < 8; ++r) std::fill_n(out + r * stride, 8, v);
}

}  // namespace codecs::image
