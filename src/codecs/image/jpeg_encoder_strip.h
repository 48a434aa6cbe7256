#pragma once
// One row of MCUs as the JPEG encoder's blocks take it: 16 rows of
// luminance and 8 rows of each chrominance component in 4:2:0, 16-bit
// samples with three fractional bits (eight times the level-shifted
// value, as jpeg_forward_dct.h takes them), padded to whole MCUs by repeating the
// picture's last column and row. The 24-bit pixels are converted two rows
// at a time, sixteen columns per step, straight from the rows: luminance
// by pixel, each chrominance sample from the sums of the red, green and
// blue of a 2 × 2 group, which is the mean of the four pixels'
// chrominance without their roundings.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codecs::image {

// Rows of 24-bit pixels (blue, green, red bytes).
struct BgrRows {
    const unsigned char* top;  // the first pixel of the top row
    std::ptrdiff_t step;       // from a row to the one below it; negative for bottom-up rows
    int width, height;
};

class McuRowStrip {
public:
    explicit McuRowStrip(int width);

    // Converts the 16 rows of MCU row `mcuRow` of `rows`.
    void fill(const BgrRows& rows, int mcuRow);

    const std::int16_t* luminance() const { return m_luminance.data(); }
    const std::int16_t* cb() const { return m_cb.data(); }
    const std::int16_t* cr() const { return m_cr.data(); }
    std::ptrdiff_t luminanceStride() const { return m_paddedWidth; }
    std::ptrdiff_t chrominanceStride() const { return m_paddedWidth / 2; }

private:
    void convertPair(int pair, const unsigned char* upper, const unsigned char* lower, int width);

    std::ptrdiff_t m_paddedWidth;
    std::vector<std::int16_t> m_luminance, m_cb, m_cr;
};

}  // namespace codecs::image
