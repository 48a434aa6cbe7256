/*
 * Checks a picture's size and depth before its rows are walked, and writes a finished layout back
 * to the header.
 */
#include "textview/image_raster.h"

#include "codecs/image/bitmap_layout.h"

namespace textview {

std::optional<Raster> rasterOfSize(std::int64_t width, std::int64_t height, int bits) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return std::nullopt;
    // A negative height, which marks a top-down bitmap, is refused here; storageRow assumes the
    // bottom row comes first.
    if (width < 1 || height < 1 || height > codecs::image::kMaxHeight) return std::nullopt;
    const std::int64_t stride = codecs::image::rowStride(width, bits);
    if (stride > codecs::image::kMaxStride) return std::nullopt;
    return Raster{width, height, stride, bits};
}

std::optional<Raster> rasterOf(const BITMAPINFOHEADER& header, std::size_t available) {
    std::optional<Raster> raster = rasterOfSize(header.biWidth, header.biHeight, header.biBitCount);
    // The size is computed from the layout, not taken from biSizeImage, so that field need not be
    // filled in.
    if (!raster || raster->bytes() > static_cast<std::int64_t>(available)) return std::nullopt;
    return raster;
}

void storeRaster(BITMAPINFOHEADER& header, const Raster& raster) {
    header.biWidth = static_cast<std::int32_t>(raster.width);
    header.biHeight = static_cast<std::int32_t>(raster.height);
    header.biBitCount = static_cast<WORD>(raster.bits);
    header.biSizeImage = static_cast<DWORD>(raster.bytes());
}

}  // namespace textview
