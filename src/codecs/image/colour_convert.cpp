#include "codecs/image/colour_convert.h"

#include "codecs/image/bitmap_layout.h"

#include <cstdint>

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

constexpr unsigned char kLevels8[8] = {0, 32, 64, 96, 128, 160, 192, 255};
constexpr unsigned char kLevels4[4] = {0, 64, 128, 255};

void setEntry(RGBQUAD& q, Rgb c) { q = RGBQUAD{c.blue, c.green, c.red, 0}; }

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
    if (h.biHeight < 1 || h.biWidth < 1 || h.biHeight > kMaxHeight || rowStride(h.biWidth, bits) > kMaxStride)
        return {};
    return std::vector<unsigned char>(static_cast<std::size_t>(h.biHeight * rowStride(h.biWidth, bits)));
}

// Source pixel x of a row as blue, green, red.
Rgb pixelAt(const unsigned char* row, std::int64_t x, int bits, const RGBQUAD* palette) {
    auto fromPalette = [palette](unsigned i) {
        const RGBQUAD& q = palette[i & 255];
        return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue};
    };
    switch (bits) {
    case 32: return Rgb{row[4 * x + 2], row[4 * x + 1], row[4 * x]};
    case 24: return Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    case 16: {
        const unsigned w = row[2 * x] | row[2 * x + 1] << 8;
        return Rgb{static_cast<unsigned char>(((w >> 10) & 31) * 8), static_cast<unsigned char>(((w >> 5) & 31) * 8),
                   static_cast<unsigned char>((w & 31) * 8)};
    }
    case 8: return fromPalette(row[x]);
    case 4: return fromPalette(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15);
    default: return fromPalette((row[x / 8] >> (7 - x % 8)) & 1);
    }
}

unsigned reducedIndex(Rgb c, int bits) {
    if (bits == 8) return (c.red & 0xE0) + (c.green >> 5) * 4 + (c.blue >> 6);
    if (bits == 4) {
        if (c.red < 160 && c.green < 160 && c.blue < 160)
            return 4 * (c.blue > 80) + 2 * (c.green > 80) + (c.red > 80);
        return 8 + 4 * (c.blue > 160) + 2 * (c.green > 160) + (c.red > 160);
    }
    return c.blue + c.green + c.red > 430 ? 1 : 0;
}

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

void writeFixedPalette(RGBQUAD* palette, int bits) {
    if (bits == 1) {
        setEntry(palette[0], {0, 0, 0});
        setEntry(palette[1], {255, 255, 255});
    } else if (bits == 4) {
        for (int i = 0; i < 16; ++i) setEntry(palette[i], kPalette16[i]);
    } else {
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
        for (std::int64_t y = 0; y < h.biHeight && y < fullRows; ++y) {
            const unsigned char* src = rows.data() + y * srcStride;
            unsigned char* dst = out.data() + y * outStride;
            for (std::int64_t x = 0; x < h.biWidth; ++x) {
                const Rgb c = pixelAt(src, x, bits, info.bmiColors);
                dst[3 * x] = c.blue, dst[3 * x + 1] = c.green, dst[3 * x + 2] = c.red;
            }
        }
    }
    rewriteHeader(h, 24, out.size());
    return out;
}

std::vector<unsigned char> reduceColours(std::span<const unsigned char> rows24, BitmapInfo& info, int targetBits) {
    BITMAPINFOHEADER& h = info.bmiHeader;
    writeFixedPalette(info.bmiColors, targetBits);
    std::vector<unsigned char> out = rowsFor(h, targetBits);
    if (!out.empty()) {
        const std::int64_t srcStride = rowStride(h.biWidth, 24), outStride = rowStride(h.biWidth, targetBits);
        const std::int64_t fullRows = static_cast<std::int64_t>(rows24.size()) / srcStride;
        for (std::int64_t y = 0; y < h.biHeight && y < fullRows; ++y) {
            const unsigned char* src = rows24.data() + y * srcStride;
            unsigned char* dst = out.data() + y * outStride;
            for (std::int64_t x = 0; x < h.biWidth; ++x)
                storeIndex(dst, x, targetBits, reducedIndex(pixelAt(src, x, 24, nullptr), targetBits));
        }
    }
    rewriteHeader(h, targetBits, out.size());
    return out;
}

}  // namespace codecs::image
