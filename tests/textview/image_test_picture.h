#pragma once
// Small pictures for the picture display tests, built and read pixel by
// pixel apart from the kernels: rows bottom-up, each padded to 4 bytes.

#include "codecs/image/bmp_test_support.h"
#include "platform/bitmap_types.h"

#include <cstdint>
#include <vector>

namespace test {

struct TestPicture {
    BitmapInfo info;
    std::vector<unsigned char> rows;

    std::uint32_t at(int x, int y) const { return pixelOf(info.bmiHeader, rows, x, y); }
    int width() const { return info.bmiHeader.biWidth; }
    int height() const { return info.bmiHeader.biHeight; }
};

// A w × h picture at `bits` whose pixel (x, y), y from the top, is
// value(x, y) (a palette index, or 0xRRGGBB at 24 bits); the palette is
// grey, entry i of level i × 255 / (entries − 1).
template <typename Value>
TestPicture makePicture(int w, int h, int bits, Value value) {
    TestPicture p;
    BITMAPINFOHEADER& hd = p.info.bmiHeader;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biBitCount = static_cast<WORD>(bits);
    const std::int64_t stride = strideOf(w, bits);
    hd.biSizeImage = static_cast<DWORD>(stride * h);
    if (bits <= 8) {
        const int n = 1 << bits;
        hd.biClrUsed = static_cast<DWORD>(n);
        for (int i = 0; i < n; ++i) {
            const BYTE level = static_cast<BYTE>(i * 255 / (n - 1));
            p.info.bmiColors[i] = {level, level, level, 0};
        }
    }
    p.rows.assign(static_cast<std::size_t>(stride * h), 0);
    for (int y = 0; y < h; ++y) {
        unsigned char* row = p.rows.data() + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = value(x, y);
            switch (bits) {
            case 1: row[x / 8] = static_cast<unsigned char>(row[x / 8] | (v & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] = static_cast<unsigned char>(row[x / 2] | (v & 15) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = static_cast<unsigned char>(v); break;
            default:
                row[3 * x] = static_cast<unsigned char>(v);
                row[3 * x + 1] = static_cast<unsigned char>(v >> 8);
                row[3 * x + 2] = static_cast<unsigned char>(v >> 16);
            }
        }
    }
    return p;
}

// A value for each pixel that differs from its neighbours at every depth.
inline std::uint32_t distinctValue(int x, int y, int bits) {
    const std::uint32_t v = static_cast<std::uint32_t>(x * 7 + y * 13 + 1);
    if (bits == 24) return v * 0x010305u & 0xFFFFFF;
    return v & ((1u << bits) - 1);
}

}  // namespace test
