#pragma once
// Small BMP files built field by field for the image codec tests, and the
// pixel lookup of a decoded picture, written apart from the codec.

#include "platform/bitmap_types.h"
#include "support/test_paths.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test {

// A committed fixture of make_bmp_fixtures.py.
inline std::string bmpFixture(const std::string& name) {
    return readHostFile(std::string(DUOPAN_TEST_DATA) + "/codecs/image/" + name);
}

struct BmpFields {
    std::int32_t width = 4, height = 2;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0, sizeImage = 0, clrUsed = 0;
    std::uint32_t paletteEntries = 0;  // palette bytes written: 4 × this
};

inline void putLe(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// File header, 40-byte header, palette of grey entries and `data`.
inline std::string buildBmp(const BmpFields& f, const std::string& data) {
    const std::uint32_t offset = 54 + 4 * f.paletteEntries;
    std::string s = "BM";
    putLe(s, offset + static_cast<std::uint32_t>(data.size()), 4);
    putLe(s, 0, 4);
    putLe(s, offset, 4);
    putLe(s, 40, 4);
    putLe(s, static_cast<std::uint32_t>(f.width), 4);
    putLe(s, static_cast<std::uint32_t>(f.height), 4);
    putLe(s, 1, 2);
    putLe(s, f.bits, 2);
    putLe(s, f.compression, 4);
    putLe(s, f.sizeImage, 4);
    putLe(s, 2835, 4);
    putLe(s, 2835, 4);
    putLe(s, f.clrUsed, 4);
    putLe(s, 0, 4);
    for (std::uint32_t i = 0; i < f.paletteEntries; ++i) putLe(s, (i & 255) * 0x010101u, 4);
    return s + data;
}

// The first `count` bytes of two pixel blocks are equal (both hold them).
inline bool sameRows(std::span<const unsigned char> a, std::span<const unsigned char> b, std::size_t count) {
    return a.size() >= count && b.size() >= count && std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(count), b.begin());
}

inline std::int64_t strideOf(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// A 24-bit picture of one grey, larger than a pane shows at once.
inline std::string largeGreyBmp(std::int32_t width = 3000, std::int32_t height = 2000) {
    BmpFields f;
    f.width = width;
    f.height = height;
    f.bits = 24;
    return buildBmp(f, std::string(static_cast<std::size_t>(strideOf(width, 24) * height), '\x40'));
}

// The palette index (1 to 8 bits) or the blue, green, red value packed as
// 0xRRGGBB (24 and 32 bits) of pixel (x, y), y counted from the top.
inline std::uint32_t pixelOf(const BITMAPINFOHEADER& h, std::span<const unsigned char> bits, int x, int y) {
    const std::int64_t row = (h.biHeight - 1 - y) * strideOf(h.biWidth, h.biBitCount);
    const unsigned char* p = bits.data() + row;
    switch (h.biBitCount) {
    case 1: return (p[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 == 0 ? p[x / 2] >> 4 : p[x / 2] & 15;
    case 8: return p[x];
    default: {
        const int n = h.biBitCount / 8;
        return static_cast<std::uint32_t>(p[n * x + 2] << 16 | p[n * x + 1] << 8 | p[n * x]);
    }
    }
}

}  // namespace test
