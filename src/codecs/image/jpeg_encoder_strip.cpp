#include "codecs/image/jpeg_encoder_strip.h"

#include "codecs/image/jpeg_lanes.h"

#include <algorithm>
#include <cstring>

namespace codecs::image {
namespace {

constexpr int kGroup = 16;  // columns converted per step: one MCU

using Words = std::uint32_t __attribute__((vector_size(16)));

std::uint32_t fourBytes(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

struct Pixels {
    Lanes16 red, green, blue;
};

// Eight pixels from p on, and one byte past them: a four-byte read per
// pixel, the even pixels into one vector and the odd ones into another,
// so that their bytes, masked and shifted, meet in 16-bit lanes in
// picture order.
Pixels eightPixels(const unsigned char* p) {
    const Words even{fourBytes(p), fourBytes(p + 6), fourBytes(p + 12), fourBytes(p + 18)};
    const Words odd{fourBytes(p + 3), fourBytes(p + 9), fourBytes(p + 15), fourBytes(p + 21)};
    const Words low = Words{} + 0xFF, high = low << 16;
    return {reinterpret_cast<Lanes16>((even >> 16 & low) | (odd & high)),
            reinterpret_cast<Lanes16>((even >> 8 & low) | (odd << 8 & high)),
            reinterpret_cast<Lanes16>((even & low) | (odd & low) << 16)};
}

// Y = 0.299 R + 0.587 G + 0.114 B, Cb = −0.168736 R − 0.331264 G + 0.5 B,
// Cr = 0.5 R − 0.418688 G − 0.081312 B, as fractions of 2^16 for mulHigh
// (0.587 as 0.5 + 0.087).
const Lanes16 kRedY = splat(19595), kGreenYAboveHalf = splat(5702), kBlueY = splat(7471);
const Lanes16 kRedCb = splat(11058), kGreenCb = splat(21710);
const Lanes16 kGreenCr = splat(27439), kBlueCr = splat(5329);

// 8 · (Y − 128) of eight pixels: the sum is 128 · Y, rounded by 4 bits.
[[gnu::noinline]] Lanes16 luminanceOf(Lanes16 r, Lanes16 g, Lanes16 b) {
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
[[gnu::noinline]] Lanes16 chrominanceOf(Lanes16 halved, Lanes16 first, Lanes16 firstFactor, Lanes16 second, Lanes16 secondFactor) {
    const Lanes16 c128 = (halved << 4) - mulHigh(first << 5, firstFactor) - mulHigh(second << 5, secondFactor);
    return (c128 + 8) >> 4;
}

}  // namespace

McuRowStrip::McuRowStrip(int width)
    : m_paddedWidth((width + kGroup - 1) / kGroup * kGroup),
      m_luminance(static_cast<std::size_t>(m_paddedWidth) * 16),
      m_cb(static_cast<std::size_t>(m_paddedWidth) * 4),
      m_cr(static_cast<std::size_t>(m_paddedWidth) * 4) {}

void McuRowStrip::fill(const BgrRows& rows, int mcuRow) {
    for (int pair = 0; pair < 8; ++pair) {
        const int y = std::min(16 * mcuRow + 2 * pair, rows.height - 1);
        const int below = std::min(y + 1, rows.height - 1);
        convertPair(pair, rows.top + y * rows.step, rows.top + below * rows.step, rows.width);
    }
}

void McuRowStrip::convertPair(int pair, const unsigned char* upper, const unsigned char* lower, int width) {
    const std::ptrdiff_t w = m_paddedWidth;
    std::int16_t* luminance = m_luminance.data() + 2 * pair * w;
    std::int16_t* cb = m_cb.data() + pair * (w / 2);
    std::int16_t* cr = m_cr.data() + pair * (w / 2);
    // The last columns, the picture's last pixel repeated to the padded
    // width, with a spare byte for the four-byte reads.
    unsigned char tail[2][kGroup * 3 + 1]{};
    for (std::ptrdiff_t x = 0; x < w; x += kGroup) {
        const unsigned char* rows[2] = {upper + 3 * x, lower + 3 * x};
        if (x + kGroup >= width) {
            for (int i = 0; i < kGroup; ++i) {
                const std::ptrdiff_t source = 3 * std::min<std::ptrdiff_t>(x + i, width - 1);
                std::memcpy(&tail[0][3 * i], upper + source, 3);
                std::memcpy(&tail[1][3 * i], lower + source, 3);
            }
            rows[0] = tail[0];
            rows[1] = tail[1];
        }
        Lanes16 sums[3][2];  // red, green, blue of both rows: columns x to x + 7, x + 8 to x + 15
        for (int half = 0; half < 2; ++half) {
            const Pixels p0 = eightPixels(rows[0] + 24 * half), p1 = eightPixels(rows[1] + 24 * half);
            storeLanes(luminance + x + 8 * half, luminanceOf(p0.red, p0.green, p0.blue));
            storeLanes(luminance + w + x + 8 * half, luminanceOf(p1.red, p1.green, p1.blue));
            sums[0][half] = p0.red + p1.red;
            sums[1][half] = p0.green + p1.green;
            sums[2][half] = p0.blue + p1.blue;
        }
        const Lanes16 r = pairSums(sums[0][0], sums[0][1]);
        const Lanes16 g = pairSums(sums[1][0], sums[1][1]);
        const Lanes16 b = pairSums(sums[2][0], sums[2][1]);
        storeLanes(cb + x / 2, chrominanceOf(b, r, kRedCb, g, kGreenCb));
        storeLanes(cr + x / 2, chrominanceOf(r, g, kGreenCr, b, kBlueCr));
    }
}

}  // namespace codecs::image
