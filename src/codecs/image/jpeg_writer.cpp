#include "codecs/image/jpeg_writer.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/colour_convert.h"
#include "codecs/image/jpeg_encoder.h"

#include <vector>

namespace codecs::image {
namespace {

constexpr int kMaxFrameSide = 65535;
constexpr char kComment[] = "JPEG by Pelkad";

struct Planes {
    std::vector<unsigned char> red, green, blue;
};

// The 24-bit rows (blue, green, red), bottom-up, as planes top-down.
Planes splitPlanes(std::span<const unsigned char> rows, int width, int height) {
    const auto samples = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const auto stride = static_cast<std::size_t>(rowStride(width, 24));
    Planes planes{std::vector<unsigned char>(samples), std::vector<unsigned char>(samples),
                  std::vector<unsigned char>(samples)};
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* pixel = rows.data() + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x, ++at, pixel += 3) {
            planes.blue[at] = pixel[0];
            planes.green[at] = pixel[1];
            planes.red[at] = pixel[2];
        }
    }
    return planes;
}

}  // namespace

std::string jpegFileBytes(std::span<const unsigned char> rows, const BitmapInfo& info, int qualityMode) {
    BitmapInfo header = info;
    std::vector<unsigned char> expanded;
    if (header.bmiHeader.biBitCount != 24) {
        expanded = expandTo24Bit(rows, header);
        rows = expanded;
    }
    const int width = header.bmiHeader.biWidth;
    const int height = header.bmiHeader.biHeight;
    if (header.bmiHeader.biBitCount != 24 || width < 1 || height < 1 || width > kMaxFrameSide ||
        height > kMaxFrameSide || rows.size() < static_cast<std::size_t>(rowStride(width, 24)) * height)
        return {};
    const Planes planes = splitPlanes(rows, width, height);
    JpegEncoder encoder(planes.red.data(), planes.green.data(), planes.blue.data());
    JpegParams params;
    params.width = width;
    params.height = height;
    params.comment = kComment;
    params.units = 1;
    params.xDensity = params.yDensity = 96;
    encoder.SetParams(params);
    encoder.SetQualityMode(qualityMode);
    if (encoder.Encode() != 0) return {};
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    encoder.GetOutput(&data, &length);
    return {reinterpret_cast<const char*>(data), length};
}

}  // namespace codecs::image
