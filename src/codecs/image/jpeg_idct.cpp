#include "codecs/image/jpeg_idct.h"

#include <algorithm>

namespace codecs::image {
namespace {

constexpr int C1 = 502, C2 = 473, C3 = 426, C4 = 362, C5 = 284, C6 = 196, C7 = 100;

// One 8-point pass on x[0], x[step], ..., x[7·step].
struct Pass {
    int out[8];

    Pass(const int* x, std::ptrdiff_t step) {
        const int x0 = x[0], x1 = x[step], x2 = x[2 * step], x3 = x[3 * step];
        const int x4 = x[4 * step], x5 = x[5 * step], x6 = x[6 * step], x7 = x[7 * step];
        const int a7 = (C7 * x1 - C1 * x7) >> 9;
        const int a4 = (C7 * x7 + C1 * x1) >> 9;
        const int a5 = (C3 * x5 - C5 * x3) >> 9;
        const int a6 = (C5 * x5 + C3 * x3) >> 9;
        const int b0 = (C4 * (x0 + x4)) >> 9;
        const int b1 = (C4 * (x0 - x4)) >> 9;
        const int b2 = (C6 * x2 - C2 * x6) >> 9;
        const int b3 = (C2 * x2 + C6 * x6) >> 9;
        const int e0 = b0 + b3, e3 = b0 - b3, e1 = b1 + b2, e2 = b1 - b2;
        const int o0 = a4 + a6, d = a4 - a6, o3 = a5 + a7, t = a7 - a5;
        const int o1 = (C4 * (d + t)) >> 9;
        const int o2 = (C4 * (d - t)) >> 9;
        out[0] = e0 + o0;
        out[1] = e1 + o1;
        out[2] = e2 + o2;
        out[3] = o3 + e3;
        out[4] = e3 - o3;
        out[5] = e2 - o2;
        out[6] = e1 - o1;
        out[7] = e0 - o0;
    }
};

std::int16_t clampSample(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

void inverseDct(const int* coefficients, int levelShift, std::int16_t* out, std::ptrdiff_t stride) {
    // Rows: an all-zero row gives zeros, a row with only its first entry
    // gives eight equal values. Outputs are stored transposed, so the
    // column pass reads each column as a row.
    int rows[64];
    bool onlyDc = true;
    for (int r = 0; r < 8; ++r) {
        const int* x = coefficients + 8 * r;
        if ((x[1] | x[2] | x[3] | x[4] | x[5] | x[6] | x[7]) == 0) {
            const int v = (C4 * x[0]) >> 9;
            for (int i = 0; i < 8; ++i) rows[8 * i + r] = v;
            if (r > 0 && x[0] != 0) onlyDc = false;
            continue;
        }
        onlyDc = false;
        const Pass p(x, 1);
        for (int i = 0; i < 8; ++i) rows[8 * i + r] = p.out[i];
    }
    if (onlyDc) {
        // Each column holds only its first value, the same in all columns.
        const std::int16_t v = clampSample((((C4 * rows[0]) >> 9) >> 2) + levelShift);
        for (int r = 0; r < 8; ++r) std::fill_n(out + r * stride, 8, v);
        return;
    }
    for (int c = 0; c < 8; ++c) {
        const Pass p(rows + 8 * c, 1);
        for (int r = 0; r < 8; ++r) out[r * stride + c] = clampSample((p.out[r] >> 2) + levelShift);
    }
}

}  // namespace codecs::image
