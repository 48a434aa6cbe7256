/*
 * Mirrors, flips and turns pictures by telling remapRows, for each pixel of the result, which
 * source pixel to take. Each function first gets the source layout from the header, then passes a
 * mapping from result row and column to source row and column, both counted from the top. The
 * spans must not overlap, since remapRows clears a result row before it reads the source.
 */
#include "textview/image_geometry.h"

#include "textview/image_raster.h"

#include <utility>

namespace textview {

namespace {

using Pixel = std::pair<std::int64_t, std::int64_t>;  // row from the top, column

}  // namespace

std::int64_t MirrorImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info) {
    const std::optional<Raster> in = rasterOf(info.bmiHeader, src.size());
    if (!in) return 0;
    const std::int64_t last = in->width - 1;
    return remapRows(src, *in, dst, *in, info.bmiHeader, [last](std::int64_t top, std::int64_t x) { return Pixel{top, last - x}; });
}

std::int64_t FlipImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info) {
    const std::optional<Raster> in = rasterOf(info.bmiHeader, src.size());
    if (!in) return 0;
    const std::int64_t last = in->height - 1;
    return remapRows(src, *in, dst, *in, info.bmiHeader, [last](std::int64_t top, std::int64_t x) { return Pixel{last - top, x}; });
}

std::int64_t RotateImage(std::span<const unsigned char> src, std::span<unsigned char> dst, BitmapInfo& info,
                         int quarterTurns) {
    const std::optional<Raster> in = rasterOf(info.bmiHeader, src.size());
    if (!in || quarterTurns < 1 || quarterTurns > 3) return 0;
    const std::int64_t w = in->width;
    const std::int64_t h = in->height;
    if (quarterTurns == 2) {
        return remapRows(src, *in, dst, *in, info.bmiHeader,
                         [w, h](std::int64_t top, std::int64_t x) { return Pixel{h - 1 - top, w - 1 - x}; });
    }
    // The turned size is checked anew, since the old width must now pass the height limit, and its
    // stride is computed afresh.
    const std::optional<Raster> out = rasterOfSize(h, w, in->bits);
    if (!out) return 0;
    if (quarterTurns == 1) {
        // This inverts the clockwise move: for a source 3 wide and 2 high, result pixel (0, 0)
        // comes from source row 1, column 0, the bottom-left corner.
        return remapRows(src, *in, dst, *out, info.bmiHeader,
                         [h](std::int64_t top, std::int64_t x) { return Pixel{h - 1 - x, top}; });
    }
    return remapRows(src, *in, dst, *out, info.bmiHeader,
                     [w](std::int64_t top, std::int64_t x) { return Pixel{x, w - 1 - top}; });
}

}  // namespace textview
