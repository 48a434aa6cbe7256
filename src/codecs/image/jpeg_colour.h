#pragma once
// The JPEG decoder's last step for one picture row: component rows widened
// by replication to the picture's sampling, then turned into blue, green,
// red bytes. The samples come clamped to 0..255 from the inverse DCT; each
// colour is clamped again after the conversion, in integer arithmetic
// with rounding arithmetic right shifts:
//   red   = Y + ((1436 · Cr + 512) >> 10)
//   green = Y − ((1464 · Cr + 704 · Cb + 1024) >> 11)
//   blue  = Y + ((7256 · Cb + 2048) >> 12)
// with Cb and Cr less 128. The chroma terms depend on the chroma samples
// alone, so they are computed once per chroma row (once for two picture
// rows in 4:2:0) and then only added to each row's luminance.

#include <cstdint>

namespace codecs::image {

// `src` with each sample repeated `factor` times, `width` samples in all
// (written to `wide`, rounded up to an even count, unless the factor is 1,
// when `src` itself serves).
const std::int16_t* widenRow(const std::int16_t* src, int factor, int width, std::int16_t* wide);

// The three chroma terms of `width` picture columns as above (green is
// subtracted), the chroma rows widened by their factors (into
// wideCb and wideCr, of `width` samples each, rounded up to an even
// count; where both factors are 2, the terms of each chroma sample are
// computed once for its two pixels instead).
struct ChromaTerms {
    std::int16_t* blue;
    std::int16_t* green;
    std::int16_t* red;
};
void chromaTerms(const std::int16_t* cb, int cbFactor, const std::int16_t* cr, int crFactor, int width,
                 const ChromaTerms& terms, std::int16_t* wideCb, std::int16_t* wideCr);

// One row of `width` pixels: luminance (+ lumaOffset: 128 when the fourth
// component stands for it) with the chroma terms, clamped.
void lumaToBgr(const std::int16_t* luma, int lumaOffset, const ChromaTerms& terms, int width, unsigned char* bgr);

// One grey row: blue = green = red = the clamped sample.
void greyToBgr(const std::int16_t* grey, int width, unsigned char* bgr);

// One row stored as red, green, blue.
void rgbToBgr(const std::int16_t* red, const std::int16_t* green, const std::int16_t* blue, int width,
              unsigned char* bgr);

// One row of CMYK stored inverted, as Adobe writes it (255 is no ink):
// red = C · K / 255, green = M · K / 255, blue = Y · K / 255, rounded.
void cmykToBgr(const std::int16_t* c, const std::int16_t* m, const std::int16_t* y, const std::int16_t* k, int width,
               unsigned char* bgr);

// YCCK's last step over a row converted from its YCbCr: those colours are
// the inks' complements, so each becomes (255 − colour) · K / 255.
void invertUnderBlack(const std::int16_t* k, int width, unsigned char* bgr);

}  // namespace codecs::image
