#pragma once
// Pixels of a decoded picture compared with a reference: a document
// picture (bottom-up rows of 1 to 8-bit palette indices or 24-bit BGR)
// and a binary PPM file both as top-down RGB, and their peak
// signal-to-noise ratio.

#include "platform/bitmap_types.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test {

struct RgbPicture {
    int width = 0, height = 0;
    std::string rgb;  // red, green, blue of each pixel, top row first
};

inline RgbPicture rgbOfBitmap(const BitmapInfo& info, const std::vector<unsigned char>& bits) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    RgbPicture p{h.biWidth, h.biHeight, {}};
    const int depth = h.biBitCount;
    const std::size_t stride = (static_cast<std::size_t>(h.biWidth) * depth + 31) / 32 * 4;
    for (int y = h.biHeight - 1; y >= 0; --y) {
        const std::size_t row = static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < h.biWidth; ++x) {
            if (depth == 24) {
                const std::size_t at = row + 3 * static_cast<std::size_t>(x);
                p.rgb += {static_cast<char>(bits.at(at + 2)), static_cast<char>(bits.at(at + 1)), static_cast<char>(bits.at(at))};
                continue;
            }
            const std::size_t bit = static_cast<std::size_t>(x) * depth;
            const int index = bits.at(row + bit / 8) >> (8 - depth - bit % 8) & ((1 << depth) - 1);
            const RGBQUAD& q = info.bmiColors[index];
            p.rgb += {static_cast<char>(q.rgbRed), static_cast<char>(q.rgbGreen), static_cast<char>(q.rgbBlue)};
        }
    }
    return p;
}

// A "P6" file of 8-bit samples; nothing for any other form.
inline std::optional<RgbPicture> rgbOfPpm(const std::string& file) {
    std::istringstream in(file);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255) return std::nullopt;
    in.get();
    RgbPicture p{width, height, file.substr(static_cast<std::size_t>(in.tellg()))};
    if (p.rgb.size() != static_cast<std::size_t>(width) * height * 3) return std::nullopt;
    return p;
}

// In decibels; infinite for equal pixels, 0 for pictures of other sizes.
inline double psnr(const RgbPicture& a, const RgbPicture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = static_cast<unsigned char>(a.rgb[i]) - static_cast<unsigned char>(b.rgb[i]);
        sum += d * d;
    }
    if (sum == 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(a.rgb.size())));
}

}  // namespace test
