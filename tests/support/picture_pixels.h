#pragma once
// Pixels of a decoded picture compared with a reference: a document
// picture and a binary PPM file both as top-down RGB, and their peak
// signal-to-noise ratio.

#include "codecs/image/picture_test_support.h"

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

inline RgbPicture rgbOf(const codecs::image::Picture& picture) {
    return {picture.info.bmiHeader.biWidth, picture.info.bmiHeader.biHeight, pictureRgb(picture)};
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
