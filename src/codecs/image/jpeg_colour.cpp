#include "codecs/image/jpeg_colour.h"

#include <algorithm>

namespace codecs::image {
namespace {

unsigned char clampByte(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }

// lumaOffset is 0, or 128 when the fourth component stands for luminance.
template <int lumaOffset>
void convert(const std::int16_t* y, const std::int16_t* cb, const std::int16_t* cr, int width, unsigned char* bgr) {
    for (int x = 0; x < width; ++x) {
        const int l = y[x] + lumaOffset, b = cb[x] - 128, r = cr[x] - 128;
        bgr[3 * x + 0] = clampByte(l + ((7256 * b) >> 12));
        bgr[3 * x + 1] = clampByte(l - ((732 * r) >> 10) - ((704 * b) >> 11));
        bgr[3 * x + 2] = clampByte(l + ((1436 * r) >> 10));
    }
}

}  // namespace

const std::int16_t* widenRow(const std::int16_t* src, int factor, int width, std::int16_t* wide) {
    if (factor == 1) return src;
    if (factor == 2) {
        for (int x = 0; x < width; ++x) wide[x] = src[x >> 1];
        return wide;
    }
    for (int x = 0; x < width; ++x) wide[x] = src[x / factor];
    return wide;
}

void greyToBgr(const std::int16_t* grey, int width, unsigned char* bgr) {
    for (int x = 0; x < width; ++x) {
        const unsigned char v = clampByte(grey[x]);
        bgr[3 * x] = bgr[3 * x + 1] = bgr[3 * x + 2] = v;
    }
}

void yccToBgr(const std::int16_t* y, const std::int16_t* cb, const std::int16_t* cr, int width, unsigned char* bgr) {
    convert<0>(y, cb, cr, width, bgr);
}

void ycckToBgr(const std::int16_t* k, const std::int16_t* cb, const std::int16_t* cr, int width, unsigned char* bgr) {
    convert<128>(k, cb, cr, width, bgr);
}

}  // namespace codecs::image
