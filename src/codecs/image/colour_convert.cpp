/*
 * Both conversions size zeroed output rows from the header, take the source rows present pixel by
 * pixel through an Rgb value, and rewrite the header last, because the loops and the mask lookup
 * still need the old one. expandTo24Bit resolves palette entries and channel masks; reduceColours
 * reads 24-bit rows only, so a picture of another depth has to go through expandTo24Bit first. A
 * size outside the limits gives empty rows, and the header is then rewritten with biSizeImage 0.
 */
#include "codecs/image/colour_convert.h"

#include "codecs/image/bitmap_layout.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace codecs::image {
namespace {

constexpr std::int32_t kPelsPerMeter = 3780;  // 96 pixels per inch

struct Rgb {
    unsigned char red, green, blue;
};

// The 16 colours of 4-bit reductions: bits 0, 1, 2 of the index are red,
// green, blue; 0 to 7 at level 128, 9 to 15 at 255, 8 light grey.
constexpr Rgb kPalette16[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0},  {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Steps of 32, except that the last is 255 and not 224, so index 255 of the 8-bit palette is full
// white.
constexpr unsigned char kLevels8[8] = {0, 32, 64, 96, 128, 160, 192, 255};
constexpr unsigned char kLevels4[4] = {0, 64, 128, 255};

// RGBQUAD holds blue first, so the channels change places here.
void setEntry(RGBQUAD& q, Rgb c) { q = RGBQUAD{c.blue, c.green, c.red, 0}; }

// Width and height stay as they are. biCompression becomes 0, after which the header no longer
// announces bit-field masks, so channelsOf has to run before this.
void rewriteHeader(BITMAPINFOHEADER& h, int bits, std::size_t imageSize) {
    h.biSize = kHeaderSize;
    h.biBitCount = static_cast<WORD>(bits);
    h.biClrUsed = 0;
    h.biCompression = 0;
    h.biSizeImage = static_cast<DWORD>(imageSize);
    h.biXPelsPerMeter = kPelsPerMeter;
    h.biYPelsPerMeter = kPelsPerMeter;
}

// Rows of the picture's size at `bits`, or none when the header's size is
// not a picture the readers give (height or width below 1, a stride or a
// height above the readers' limits).
std::vector<unsigned char> rowsFor(const BITMAPINFOHEADER& h, int bits) {
    // Height and width are tested first, so rowStride sees positive widths only. The rows come
    // back filled with 0, which storeIndex relies on.
    if (h.biHeight < 1 || h.biWidth < 1 || h.biHeight > kMaxHeight || rowStride(h.biWidth, bits) > kMaxStride)
        return {};
    return std::vector<unsigned char>(static_cast<std::size_t>(h.biHeight * rowStride(h.biWidth, bits)));
}

// One channel of a 16- or 32-bit pixel: the bits under its mask, moved so
// that the top one lands on bit 7 (5 bits are thus × 8).
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0, width = 0;
    explicit Channel(std::uint32_t m) : mask(m) {
        // An empty mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined.
        // Leaving shift and width at 0 makes the channel read as 0.
        if (m == 0) return;
        shift = std::countr_zero(m);
        // The mask 0x03E0 gives shift 5 and width 5.
        width = std::bit_width(m >> shift);
    }
    unsigned char of(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask) >> shift;
        // A 10-bit channel loses its two low bits; a 5-bit one is only shifted up, so its highest
        // value 31 becomes 248, not 255.
        return static_cast<unsigned char>(width >= 8 ? v >> (width - 8) : v << (8 - width));
    }
};

// The channels of 16- and 32-bit pixels: the picture's masks, or 5-5-5
// and 8-8-8 without them.
struct Channels {
    Channel red, green, blue;
};

Channels channelsOf(const BitmapInfo& info) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    if (hasBitFields(h)) {
        // The three masks lie where a palette would start, in the order red, green, blue. They are
        // copied bytewise because the storage is typed as RGBQUAD.
        std::uint32_t m[3];
        std::memcpy(m, info.bmiColors, sizeof m);
        return {Channel(m[0]), Channel(m[1]), Channel(m[2])};
    }
    if (h.biBitCount == 16) return {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    return {Channel(0xFF0000), Channel(0xFF00), Channel(0xFF)};
}

Rgb bgrAt(const unsigned char* row, std::int64_t x) { return Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]}; }

// Source pixel x of a row as blue, green, red.
Rgb pixelAt(const unsigned char* row, std::int64_t x, int bits, const RGBQUAD* palette, const Channels& channels) {
    const auto masked = [&channels](std::uint32_t w) {
        return Rgb{channels.red.of(w), channels.green.of(w), channels.blue.of(w)};
    };
    auto fromPalette = [palette](unsigned i) {
        const RGBQUAD& q = palette[i & 255];
        return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue};
    };
    switch (bits) {
    case 32: {
        const unsigned char* p = row + 4 * x;
        // The top byte is made unsigned before the shift, since as an int a value of 128 or more
        // would run into the sign bit.
        return masked(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    }
    case 24: return bgrAt(row, x);
    case 16: return masked(row[2 * x] | row[2 * x + 1] << 8);
    case 8: return fromPalette(row[x]);
    // The left pixel of a pair is in the high four bits; with 1-bit pixels the leftmost is the top
    // bit.
    case 4: return fromPalette(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15);
    default: return fromPalette((row[x / 8] >> (7 - x % 8)) & 1);
    }
}

unsigned reducedIndex(Rgb c, int bits) {
    // Red 200, green 100, blue 50 give 192 + 12 + 0 = 204, whose palette entry is red 192, green
    // 96, blue 0.
    if (bits == 8) return (c.red & 0xE0) + (c.green >> 5) * 4 + (c.blue >> 6);
    if (bits == 4) {
        // Grey 120 gives index 7, the level-128 grey. Grey 160 fails this test but is not above
        // 160 either, so it gives 8, light grey. Red 200 with green 100 and blue 40 gives 9,
        // bright red.
        if (c.red < 160 && c.green < 160 && c.blue < 160)
            return 4 * (c.blue > 80) + 2 * (c.green > 80) + (c.red > 80);
        return 8 + 4 * (c.blue > 160) + 2 * (c.green > 160) + (c.red > 160);
    }
    return c.blue + c.green + c.red > 430 ? 1 : 0;
}

// The 4- and 1-bit forms OR the index into a shared byte, so the row must start as 0 and each
// pixel may be stored only once.
void storeIndex(unsigned char* row, std::int64_t x, int bits, unsigned index) {
    if (bits == 8) {
        row[x] = static_cast<unsigned char>(index);
    } else if (bits == 4) {
        row[x / 2] = static_cast<unsigned char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
    } else {
        row[x / 8] = static_cast<unsigned char>(row[x / 8] | index << (7 - x % 8));
    }
}

}  // namespace

// The caller's array needs room for 2, 16 or 256 entries; a depth other than 1 or 4 fills 256.
void writeFixedPalette(RGBQUAD* palette, int bits) {
    if (bits == 1) {
        setEntry(palette[0], {0, 0, 0});
        setEntry(palette[1], {255, 255, 255});
    } else if (bits == 4) {
        for (int i = 0; i < 16; ++i) setEntry(palette[i], kPalette16[i]);
    } else {
        // The index splits into three bits of red, three of green and two of blue, the same layout
        // that reducedIndex builds.
        for (int i = 0; i < 256; ++i) setEntry(palette[i], {kLevels8[i >> 5], kLevels8[(i >> 2) & 7], kLevels4[i & 3]});
    }
}

std::vector<unsigned char> expandTo24Bit(std::span<const unsigned char> rows, BitmapInfo& info) {
    BITMAPINFOHEADER& h = info.bmiHeader;
    const int bits = h.biBitCount;
    std::vector<unsigned char> out = rowsFor(h, 24);
    if (!out.empty() && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        const std::int64_t srcStride = rowStride(h.biWidth, bits), outStride = rowStride(h.biWidth, 24);
        // Whole source rows only: a block shorter than the header says
        // leaves the missing rows black.
        const std::int64_t fullRows = static_cast<std::int64_t>(rows.size()) / srcStride;
        // Worked out once per picture, while the header still has its old depth and compression.
        const Channels channels = channelsOf(info);
        for (std::int64_t y = 0; y < h.biHeight && y < fullRows; ++y) {
            const unsigned char* src = rows.data() + y * srcStride;
            unsigned char* dst = out.data() + y * outStride;
            for (std::int64_t x = 0; x < h.biWidth; ++x) {
                const Rgb c = pixelAt(src, x, bits, info.bmiColors, channels);
                dst[3 * x] = c.blue, dst[3 * x + 1] = c.green, dst[3 * x + 2] = c.red;
            }
        }
    }
    rewriteHeader(h, 24, out.size());
    return out;
}

std::vector<unsigned char> reduceColours(std::span<const unsigned char> rows24, BitmapInfo& info, int targetBits) {
    BITMAPINFOHEADER& h = info.bmiHeader;
    // This overwrites whatever palette or masks were in bmiColors, which the 24-bit source rows do
    // not need. It happens even when the size then gives no rows.
    writeFixedPalette(info.bmiColors, targetBits);
    std::vector<unsigned char> out = rowsFor(h, targetBits);
    if (!out.empty()) {
        const std::int64_t srcStride = rowStride(h.biWidth, 24), outStride = rowStride(h.biWidth, targetBits);
        // Rounded down to whole rows, so a partial last row is not read and its output stays at
        // index 0, black in all three palettes.
        const std::int64_t fullRows = static_cast<std::int64_t>(rows24.size()) / srcStride;
        for (std::int64_t y = 0; y < h.biHeight && y < fullRows; ++y) {
            const unsigned char* src = rows24.data() + y * srcStride;
            unsigned char* dst = out.data() + y * outStride;
            for (std::int64_t x = 0; x < h.biWidth; ++x)
                storeIndex(dst, x, targetBits, reducedIndex(bgrAt(src, x), targetBits));
        }
    }
    rewriteHeader(h, targetBits, out.size());
    return out;
}

}  // namespace codecs::image
