#pragma once
// The row layout of a bottom-up device-independent bitmap as the picture
// kernels walk it: width, height, depth and the 4-byte-aligned stride, and
// the pixel reads and writes of the depths the display handles (1, 4, 8
// and 24 bits). A layout is only made for rows that lie wholly inside the
// bytes given, so every pixel access through it stays in the buffer.

#include "platform/bitmap_types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace textview {

struct Raster {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t stride = 0;
    int bits = 0;

    std::int64_t bytes() const { return height * stride; }
    // Storage row of the row `top` counted from the top.
    std::int64_t storageRow(std::int64_t top) const { return height - 1 - top; }
};

// The layout of width × height at `bits`; nullopt for a size below 1, a
// depth other than 1, 4, 8 or 24, or a stride beyond the readers' limit.
std::optional<Raster> rasterOfSize(std::int64_t width, std::int64_t height, int bits);
// The layout of the header's rows when they fit in `available` bytes.
std::optional<Raster> rasterOf(const BITMAPINFOHEADER& header, std::size_t available);
// Writes width, height and image size of `raster` into the header.
void storeRaster(BITMAPINFOHEADER& header, const Raster& raster);

// The pixel value at column x of a row: a palette index below 24 bits,
// 0xRRGGBB at 24 bits.
inline std::uint32_t pixelAt(const unsigned char* row, std::int64_t x, int bits) {
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4;
    case 8: return row[x];
    default: {
        const unsigned char* p = row + x * 3;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    }
}

inline void setPixel(unsigned char* row, std::int64_t x, int bits, std::uint32_t value) {
    switch (bits) {
    case 1: {
        const unsigned char mask = static_cast<unsigned char>(0x80u >> (x & 7));
        row[x >> 3] = static_cast<unsigned char>(value ? row[x >> 3] | mask : row[x >> 3] & ~mask);
        break;
    }
    case 4: {
        unsigned char& b = row[x >> 1];
        b = (x & 1) ? static_cast<unsigned char>((b & 0xF0) | (value & 0x0F))
                    : static_cast<unsigned char>((b & 0x0F) | (value & 0x0F) << 4);
        break;
    }
    case 8: row[x] = static_cast<unsigned char>(value); break;
    default: {
        unsigned char* p = row + x * 3;
        p[0] = static_cast<unsigned char>(value);
        p[1] = static_cast<unsigned char>(value >> 8);
        p[2] = static_cast<unsigned char>(value >> 16);
    }
    }
}

// Writes the picture `out` into dst row by row, each pixel from the source
// pixel `sourceOf(top, column)` names (rows counted from the top of `out`),
// and rewrites the header to what was written. Only the rows that fit in
// dst are written, the bottom ones first as storage keeps them: the height
// is cut to them. Padding bits and bytes are zero. Returns the bytes
// written, 0 when not one row fits.
template <typename SourceOf>
std::int64_t remapRows(std::span<const unsigned char> src, const Raster& in, std::span<unsigned char> dst, Raster out,
                       BITMAPINFOHEADER& header, SourceOf sourceOf) {
    const std::int64_t fit = std::min<std::int64_t>(out.height, static_cast<std::int64_t>(dst.size()) / out.stride);
    if (fit < 1) return 0;
    for (std::int64_t j = 0; j < fit; ++j) {
        unsigned char* row = dst.data() + j * out.stride;
        std::memset(row, 0, static_cast<std::size_t>(out.stride));
        const std::int64_t top = out.storageRow(j);
        for (std::int64_t x = 0; x < out.width; ++x) {
            const auto [srcTop, srcX] = sourceOf(top, x);
            const unsigned char* from = src.data() + in.storageRow(srcTop) * in.stride;
            setPixel(row, x, out.bits, pixelAt(from, srcX, in.bits));
        }
    }
    out.height = fit;
    storeRaster(header, out);
    return out.bytes();
}

}  // namespace textview
