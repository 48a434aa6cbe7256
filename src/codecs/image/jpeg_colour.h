#pragma once
// The JPEG decoder's last step for one picture row: component rows widened
// by replication to the picture's sampling, then turned into blue, green,
// red bytes. The samples come unclamped from the inverse DCT; each colour
// is clamped to 0..255 only after the conversion, in integer arithmetic
// with arithmetic right shifts:
//   red   = Y + ((1436 · Cr) >> 10)
//   green = Y − ((732 · Cr) >> 10) − ((704 · Cb) >> 11)
//   blue  = Y + ((7256 · Cb) >> 12)
// with Cb and Cr less 128.

#include <cstdint>

namespace codecs::image {

// `src` with each sample repeated `factor` times, `width` samples in all
// (written to `wide` unless the factor is 1, when `src` itself serves).
const std::int16_t* widenRow(const std::int16_t* src, int factor, int width, std::int16_t* wide);

// One grey row: blue = green = red = the clamped sample.
void greyToBgr(const std::int16_t* grey, int width, unsigned char* bgr);
void yccToBgr(const std::int16_t* y, const std::int16_t* cb, const std::int16_t* cr, int width, unsigned char* bgr);
// The same with the luminance taken as `k` + 128 (four-component pictures
// marked by an Adobe or JFIF segment).
void ycckToBgr(const std::int16_t* k, const std::int16_t* cb, const std::int16_t* cr, int width, unsigned char* bgr);

}  // namespace codecs::image
