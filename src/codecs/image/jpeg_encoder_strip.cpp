#include "codecs/image/jpeg_encoder_strip.h"

#include "codecs/image/jpeg_lanes.h"

#include <algorithm>

namespace codecs::image {
namespace {

// Y = 0.299 R + 0.587 G + 0.114 B, Cb = −0.168736 R − 0.331264 G + 0.5 B,
// Cr = 0.5 R − 0.418688 G − 0.081312 B, as fractions of 2^16 for mulHigh
// (0.587 as 0.5 + 0.087).
const Lanes16 kRedY = splat(19595), kGreenYAboveHalf = splat(5702), kBlueY = splat(7471);
const Lanes16 kRedCb = splat(11058), kGreenCb = splat(21710);
const Lanes16 kGreenCr = splat(27439), kBlueCr = splat(5329);

// 8 · (Y − 128) of eight pixels: the sum is 128 · Y, rounded by 4 bits.
Lanes16 luminanceOf(Lanes16 r, Lanes16 g, Lanes16 b) {
    const Lanes16 y128 = mulHigh(r << 7, kRedY) + (g << 6) + mulHigh(g << 7, kGreenYAboveHalf) + mulHigh(b << 7, kBlueY);
    return ((y128 + 8) >> 4) - 1024;
}

// The sums of the eight pairs of neighbouring lanes of a (pixels 0 to 7)
// and b (pixels 8 to 15).
Lanes16 pairSums(Lanes16 a, Lanes16 b) {
    return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14) +
           __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
}

// 8 times the chrominance of a 2 × 2 group from the sums of its four
// samples: 32 · sums · coefficients (128 times the mean), rounded by 4 bits; `halved`
// is the component whose coefficient is one half.
Lanes16 chrominanceOf(Lanes16 halved, Lanes16 first, Lanes16 firstFactor, Lanes16 second, Lanes16 secondFactor) {
    const Lanes16 c128 = (halved << 4) - mulHigh(first << 5, firstFactor) - mulHigh(second << 5, secondFactor);
    return (c128 + 8) >> 4;
}

}  // namespace

McuRowStrip::McuRowStrip(int width)
    : m_paddedWidth((width + 15) / 16 * 16),
      m_luminance(static_cast<std::size_t>(m_paddedWidth) * 16),
      m_cb(static_cast<std::size_t>(m_paddedWidth) * 4),
      m_cr(static_cast<std::size_t>(m_paddedWidth) * 4),
      m_split(static_cast<std::size_t>(m_paddedWidth) * 6) {}

// Red, green and blue of one row into three arrays of the padded width,
// the last pixel repeated to the end.
void McuRowStrip::splitRow(const unsigned char* row, int width, std::int16_t* red) {
    std::int16_t* green = red + m_paddedWidth;
    std::int16_t* blue = green + m_paddedWidth;
    for (int x = 0; x < width; ++x, row += 3) {
        blue[x] = row[0];
        green[x] = row[1];
        red[x] = row[2];
    }
    std::fill(red + width, red + m_paddedWidth, red[width - 1]);
    std::fill(green + width, green + m_paddedWidth, green[width - 1]);
    std::fill(blue + width, blue + m_paddedWidth, blue[width - 1]);
}

void McuRowStrip::fill(const BgrRows& rows, int mcuRow) {
    for (int pair = 0; pair < 8; ++pair) {
        for (int half = 0; half < 2; ++half) {
            const int y = std::min(16 * mcuRow + 2 * pair + half, rows.height - 1);
            splitRow(rows.top + y * rows.step, rows.width, m_split.data() + half * 3 * m_paddedWidth);
        }
        convertPair(pair);
    }
}

void McuRowStrip::convertPair(int pair) {
    const std::ptrdiff_t w = m_paddedWidth;
    const std::int16_t* upper = m_split.data();
    const std::int16_t* lower = upper + 3 * w;
    std::int16_t* luminance = m_luminance.data() + 2 * pair * w;
    std::int16_t* cb = m_cb.data() + pair * (w / 2);
    std::int16_t* cr = m_cr.data() + pair * (w / 2);
    for (std::ptrdiff_t x = 0; x < w; x += 16) {
        Lanes16 sums[3][2];  // red, green, blue of columns x to x + 7 and x + 8 to x + 15, both rows
        for (int half = 0; half < 2; ++half) {
            const std::ptrdiff_t at = x + 8 * half;
            const Lanes16 r0 = loadLanes(upper + at), g0 = loadLanes(upper + w + at), b0 = loadLanes(upper + 2 * w + at);
            const Lanes16 r1 = loadLanes(lower + at), g1 = loadLanes(lower + w + at), b1 = loadLanes(lower + 2 * w + at);
            storeLanes(luminance + at, luminanceOf(r0, g0, b0));
            storeLanes(luminance + w + at, luminanceOf(r1, g1, b1));
            sums[0][half] = r0 + r1;
            sums[1][half] = g0 + g1;
            sums[2][half] = b0 + b1;
        }
        const Lanes16 r = pairSums(sums[0][0], sums[0][1]);
        const Lanes16 g = pairSums(sums[1][0], sums[1][1]);
        const Lanes16 b = pairSums(sums[2][0], sums[2][1]);
        storeLanes(cb + x / 2, chrominanceOf(b, r, kRedCb, g, kGreenCb));
        storeLanes(cr + x / 2, chrominanceOf(r, g, kGreenCr, b, kBlueCr));
    }
}

}  // namespace codecs::image
