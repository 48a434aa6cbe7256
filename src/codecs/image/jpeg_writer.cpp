/*
 * Checks a bitmap, brings it to 24 bits if needed, and hands its rows to the encoder. Failed
 * checks and a non-zero Encode both give an empty string.
 */
#include "codecs/image/jpeg_writer.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/colour_convert.h"
#include "codecs/image/jpeg_encoder.h"

#include <vector>

namespace codecs::image {
namespace {

constexpr int kMaxFrameSide = 65535;
constexpr char kComment[] = "JPEG by Pelkad";

}  // namespace

std::string jpegFileBytes(std::span<const unsigned char> rows, const BitmapInfo& info, int qualityMode) {
    BitmapInfo header = info;
    std::vector<unsigned char> expanded;
    if (header.bmiHeader.biBitCount != 24) {
        expanded = expandTo24Bit(rows, header);
        // The view now points into `expanded`, which is declared outside this block so that the
        // rows outlive the encoding.
        rows = expanded;
    }
    const int width = header.bmiHeader.biWidth;
    const int height = header.bmiHeader.biHeight;
    // The depth is tested again after the expansion, and height is known to be positive before it
    // is multiplied as an unsigned size.
    if (header.bmiHeader.biBitCount != 24 || width < 1 || height < 1 || width > kMaxFrameSide ||
        height > kMaxFrameSide || rows.size() < static_cast<std::size_t>(rowStride(width, 24)) * height)
        return {};
    // The bottom row comes first in the bitmap.
    const std::ptrdiff_t stride = rowStride(width, 24);
    // With 3 rows of 16 bytes the encoder starts at byte 32 and steps back to 16 and 0.
    JpegEncoder encoder(rows.data() + stride * (height - 1), -stride);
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
