#include "textview/image_resize.h"

#include "textview/image_raster.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace textview {

namespace {

using Pixel = std::pair<std::int64_t, std::int64_t>;  // row from the top, column
using Counts = std::array<int, 5>;

bool fineApplies(int fine, int bits) { return bits == 24 && fine >= 6 && fine <= 9; }

// The repeat counts of one enlargement: every count the factor without
// fine zoom; with it the fixed patterns of factors 2, 4 and 8, and for 16
// the even spread of 16 × fine / 10 over five.
Counts repeatCounts(int factor, int fine) {
    static constexpr Counts kFine[3][4] = {
        {{{1, 1, 1, 1, 2}}, {{1, 2, 1, 1, 2}}, {{2, 1, 2, 1, 2}}, {{2, 2, 1, 2, 2}}},
        {{{2, 3, 2, 2, 3}}, {{2, 3, 3, 3, 3}}, {{4, 3, 3, 3, 3}}, {{4, 3, 4, 3, 4}}},
        {{{4, 5, 5, 5, 5}}, {{6, 5, 6, 5, 6}}, {{6, 7, 6, 7, 6}}, {{8, 7, 7, 7, 7}}},
    };
    if (fine < 6 || fine > 9) return {factor, factor, factor, factor, factor};
    if (factor == 2) return kFine[0][fine - 6];
    if (factor == 4) return kFine[1][fine - 6];
    if (factor == 8) return kFine[2][fine - 6];
    Counts counts{};
    for (int i = 0; i < 5; ++i) counts[i] = (i + 1) * factor * fine / 10 - i * factor * fine / 10;
    return counts;
}

// The source index of each successive output index: index k is repeated
// counts[k mod 5] times; past the last source index the last one stays.
class RepeatWalk {
public:
    RepeatWalk(const Counts& counts, std::int64_t sourceCount) : m_counts(counts), m_last(sourceCount - 1) {}
    std::int64_t next() {
        const std::int64_t at = std::min(m_source, m_last);
        if (++m_used >= m_counts[static_cast<std::size_t>(m_source % 5)]) {
            m_used = 0;
            ++m_source;
        }
        return at;
    }

private:
    Counts m_counts;
    std::int64_t m_last;
    std::int64_t m_source = 0;
    int m_used = 0;
};

// Sample positions of a reduction: output index i of n over a source of s.
std::int64_t sampleAt(std::int64_t i, std::int64_t n, std::int64_t s) { return i * s / n; }

int brightness(const BitmapInfo& info, std::uint32_t index) {
    const RGBQUAD& c = info.bmiColors[index & 0xFF];
    return c.rgbRed + c.rgbGreen + c.rgbBlue;
}

std::uint32_t meanOfFour(const std::uint32_t (&s)[4]) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t sum = 2;
        for (std::uint32_t v : s) sum += (v >> shift) & 0xFF;
        out |= (sum / 4) << shift;
    }
    return out;
}

// The candidate whose brightness lies farthest from its surroundings
// (`context`, the brightness around the sampled pixels, times four).
std::uint32_t standsOut(const BitmapInfo& info, const std::uint32_t (&s)[4], int context) {
    int best = 0;
    int bestDistance = -1;
    for (int i = 0; i < 4; ++i) {
        const int distance = std::abs(4 * brightness(info, s[i]) - context);
        if (distance > bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return s[best];
}

// Four times the mean brightness of the pixels left and right of the
// sampled pair on its row and above the pair.
int surroundings(const BitmapInfo& info, const unsigned char* row, const unsigned char* above, std::int64_t left,
                 std::int64_t right, std::int64_t width, int bits) {
    const std::int64_t before = std::max<std::int64_t>(left - 1, 0);
    const std::int64_t after = std::min(right + 1, width - 1);
    return brightness(info, pixelAt(row, before, bits)) + brightness(info, pixelAt(row, after, bits)) +
           brightness(info, pixelAt(above, left, bits)) + brightness(info, pixelAt(above, right, bits));
}

}  // namespace

std::int64_t EnlargeImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info,
                          int factor, int fine) {
    const std::optional<Raster> in = rasterOf(info.bmiHeader, src.size());
    if (!in || (factor != 2 && factor != 4 && factor != 8 && factor != 16)) return 0;
    if (!fineApplies(fine, in->bits)) fine = 0;
    const std::int64_t w = (fine ? in->width * fine / 10 : in->width) * factor;
    const std::int64_t h = (fine ? in->height * fine / 10 : in->height) * factor;
    const std::optional<Raster> out = rasterOfSize(w, h, in->bits);
    if (!out) return 0;
    const std::int64_t fit = std::min<std::int64_t>(out->height, static_cast<std::int64_t>(dst.size()) / out->stride);
    if (fit < 1) return 0;
    const Counts counts = repeatCounts(factor, fine);
    // The kept rows are the bottom ones; the walk starts at the top, so
    // the rows above them are walked past first.
    RepeatWalk rows(counts, in->height);
    for (std::int64_t t = 0; t < out->height - fit; ++t) rows.next();
    std::int64_t previousSource = -1;
    for (std::int64_t top = out->height - fit; top < out->height; ++top) {
        const std::int64_t sourceTop = rows.next();
        unsigned char* row = dst.data() + out->storageRow(top) * out->stride;
        if (sourceTop == previousSource) {
            // A repeated row: the row above it in storage order is the same.
            std::memcpy(row, row + out->stride, static_cast<std::size_t>(out->stride));
            continue;
        }
        previousSource = sourceTop;
        std::memset(row, 0, static_cast<std::size_t>(out->stride));
        const unsigned char* from = src.data() + in->storageRow(sourceTop) * in->stride;
        RepeatWalk cols(counts, in->width);
        for (std::int64_t x = 0; x < out->width; ++x) setPixel(row, x, in->bits, pixelAt(from, cols.next(), in->bits));
    }
    Raster result = *out;
    result.height = fit;
    storeRaster(info.bmiHeader, result);
    return result.bytes();
}

std::int64_t ReduceImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info,
                         int divisor, int fine, int param) {
    const std::optional<Raster> in = rasterOf(info.bmiHeader, src.size());
    if (!in || (divisor != 1 && divisor != 2 && divisor != 4 && divisor != 8 && divisor != 16)) return 0;
    if (!fineApplies(fine, in->bits)) fine = 0;
    const std::int64_t w = std::max<std::int64_t>(1, (fine ? in->width * fine / 10 : in->width) / divisor);
    const std::int64_t h = std::max<std::int64_t>(1, (fine ? in->height * fine / 10 : in->height) / divisor);
    const std::optional<Raster> out = rasterOfSize(w, h, in->bits);
    if (!out) return 0;
    const Raster source = *in;
    const std::uint32_t dark = param >= 128 ? 1 : 0;
    const std::int64_t fit = std::min<std::int64_t>(out->height, static_cast<std::int64_t>(dst.size()) / out->stride);
    if (fit < 1) return 0;
    for (std::int64_t j = 0; j < fit; ++j) {
        unsigned char* row = dst.data() + j * out->stride;
        std::memset(row, 0, static_cast<std::size_t>(out->stride));
        const std::int64_t top = sampleAt(out->storageRow(j), h, source.height);
        const std::int64_t below = std::min(top + 1, source.height - 1);
        const unsigned char* above = src.data() + source.storageRow(std::max<std::int64_t>(top - 1, 0)) * source.stride;
        const unsigned char* r0 = src.data() + source.storageRow(top) * source.stride;
        const unsigned char* r1 = src.data() + source.storageRow(below) * source.stride;
        for (std::int64_t x = 0; x < w; ++x) {
            const std::int64_t sx = sampleAt(x, w, source.width);
            const std::int64_t right = std::min(sx + 1, source.width - 1);
            const std::uint32_t s[4] = {pixelAt(r0, sx, source.bits), pixelAt(r0, right, source.bits),
                                        pixelAt(r1, sx, source.bits), pixelAt(r1, right, source.bits)};
            std::uint32_t v = 0;
            if (source.bits == 24) v = meanOfFour(s);
            else if (source.bits == 1) v = (s[0] == dark || s[1] == dark || s[2] == dark || s[3] == dark) ? dark : 1 - dark;
            else v = standsOut(info, s, surroundings(info, r0, above, sx, right, source.width, source.bits));
            setPixel(row, x, source.bits, v);
        }
    }
    Raster result = *out;
    result.height = fit;
    storeRaster(info.bmiHeader, result);
    return result.bytes();
}

}  // namespace textview
