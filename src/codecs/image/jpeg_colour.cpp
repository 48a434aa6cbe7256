#include "codecs/image/jpeg_colour.h"

#include "codecs/image/jpeg_lanes.h"

#include <algorithm>

// The loops below are written for the compiler's vectoriser: one pass per
// array, no branches but the clamps (min and max).

namespace codecs::image {
namespace {

// In the type of its argument, so 16-bit sums are clamped in 16-bit lanes.
template <typename Sample>
unsigned char clampByte(Sample v) {
    return static_cast<unsigned char>(std::clamp<Sample>(v, 0, 255));
}

// a · k / 255 rounded, for a and k of 0..255.
[[gnu::always_inline]] inline unsigned char underBlack(int a, int k) {
    return static_cast<unsigned char>((clampByte(a) * clampByte(k) + 127) / 255);
}

// Each term is at most 227 in magnitude: 16 bits hold it, and the sums
// with the luminance, so the conversion runs in 16-bit lanes.
// The terms of chroma sample x go to the `repeat` pixels from repeat · x
// on.
template <int repeat>
[[gnu::always_inline]] inline void termsAt(int cb, int cr, const ChromaTerms& terms, int x) {
    const int b = cb - 128, r = cr - 128;
    const auto blue = static_cast<std::int16_t>((7256 * b + 2048) >> 12);
    const auto green = static_cast<std::int16_t>((1464 * r + 704 * b + 1024) >> 11);
    const auto red = static_cast<std::int16_t>((1436 * r + 512) >> 10);
    for (int i = 0; i < repeat; ++i) {
        terms.blue[repeat * x + i] = blue;
        terms.green[repeat * x + i] = green;
        terms.red[repeat * x + i] = red;
    }
}

JPEG_VECTOR_CLONES
void termsOfRow(const std::int16_t* cb, const std::int16_t* cr, int width, const ChromaTerms& terms) {
    for (int x = 0; x < width; ++x) termsAt<1>(cb[x], cr[x], terms, x);
}

// Chroma of half the width, the common 4:2:x case: the terms of each
// chroma sample once, for the two pixels it serves.
JPEG_VECTOR_CLONES
void termsOfHalfRow(const std::int16_t* cb, const std::int16_t* cr, int width, const ChromaTerms& terms) {
    for (int x = 0; x < (width + 1) / 2; ++x) termsAt<2>(cb[x], cr[x], terms, x);
}

// Chroma of half the width, the common 4:2:x case.
JPEG_VECTOR_CLONES
void widenTwice(const std::int16_t* src, int width, std::int16_t* wide) {
    for (int x = 0; x < (width + 1) / 2; ++x) {
        wide[2 * x] = src[x];
        wide[2 * x + 1] = src[x];
    }
}

}  // namespace

const std::int16_t* widenRow(const std::int16_t* src, int factor, int width, std::int16_t* wide) {
    if (factor == 1) return src;
    if (factor == 2) {
        widenTwice(src, width, wide);
        return wide;
    }
    for (int x = 0; x < width; ++x) wide[x] = src[x / factor];
    return wide;
}

void chromaTerms(const std::int16_t* cb, int cbFactor, const std::int16_t* cr, int crFactor, int width,
                 const ChromaTerms& terms, std::int16_t* wideCb, std::int16_t* wideCr) {
    if (cbFactor == 2 && crFactor == 2)
        termsOfHalfRow(cb, cr, width, terms);
    else
        termsOfRow(widenRow(cb, cbFactor, width, wideCb), widenRow(cr, crFactor, width, wideCr), width, terms);
}

JPEG_VECTOR_CLONES
void lumaToBgr(const std::int16_t* luma, int lumaOffset, const ChromaTerms& terms, int width, unsigned char* bgr) {
    const std::int16_t* blue = terms.blue;
    const std::int16_t* green = terms.green;
    const std::int16_t* red = terms.red;
    const auto offset = static_cast<std::int16_t>(lumaOffset);
    for (int x = 0; x < width; ++x) {
        const auto l = static_cast<std::int16_t>(luma[x] + offset);
        bgr[3 * x + 0] = clampByte(static_cast<std::int16_t>(l + blue[x]));
        bgr[3 * x + 1] = clampByte(static_cast<std::int16_t>(l - green[x]));
        bgr[3 * x + 2] = clampByte(static_cast<std::int16_t>(l + red[x]));
    }
}

JPEG_VECTOR_CLONES
void greyToBgr(const std::int16_t* grey, int width, unsigned char* bgr) {
    for (int x = 0; x < width; ++x) {
        const unsigned char v = clampByte(grey[x]);
        bgr[3 * x] = v;
        bgr[3 * x + 1] = v;
        bgr[3 * x + 2] = v;
    }
}

JPEG_VECTOR_CLONES
void rgbToBgr(const std::int16_t* red, const std::int16_t* green, const std::int16_t* blue, int width,
              unsigned char* bgr) {
    for (int x = 0; x < width; ++x) {
        bgr[3 * x] = clampByte(blue[x]);
        bgr[3 * x + 1] = clampByte(green[x]);
        bgr[3 * x + 2] = clampByte(red[x]);
    }
}

JPEG_VECTOR_CLONES
void cmykToBgr(const std::int16_t* c, const std::int16_t* m, const std::int16_t* y, const std::int16_t* k, int width,
               unsigned char* bgr) {
    for (int x = 0; x < width; ++x) {
        bgr[3 * x] = underBlack(y[x], k[x]);
        bgr[3 * x + 1] = underBlack(m[x], k[x]);
        bgr[3 * x + 2] = underBlack(c[x], k[x]);
    }
}

JPEG_VECTOR_CLONES
void invertUnderBlack(const std::int16_t* k, int width, unsigned char* bgr) {
    for (int x = 0; x < width; ++x)
        for (int i = 0; i < 3; ++i) bgr[3 * x + i] = underBlack(255 - bgr[3 * x + i], k[x]);
}

}  // namespace codecs::image
