/*
 * Builds a complete BMP file in memory from a header, its colour table and the rows. The header's
 * biSizeImage decides how many pixel bytes are written, not the length of the rows.
 */
#include "codecs/image/bmp_writer.h"

#include "codecs/image/bitmap_layout.h"

#include <algorithm>

namespace codecs::image {

std::string bmpFileBytes(const BitmapInfo& info, std::span<const unsigned char> rows) {
    BITMAPINFOHEADER header = info.bmiHeader;
    header.biSize = kHeaderSize;
    const auto paletteSize = static_cast<std::size_t>(colourTableBytes(header));
    // An 8-bit picture with a full palette starts its pixels at 14 + 40 + 1024 = 1078.
    const std::size_t dataOffset = kFileHeaderSize + kHeaderSize + paletteSize;
    const std::size_t imageSize = header.biSizeImage;
    std::string out;
    out.reserve(dataOffset + imageSize);
    out += "BM";
    appendLe32(out, static_cast<std::uint32_t>(dataOffset + imageSize));
    appendLe32(out, 0);
    appendLe32(out, static_cast<std::uint32_t>(dataOffset));
    appendInfoHeader(out, header);
    out.append(reinterpret_cast<const char*>(info.bmiColors), paletteSize);
    const std::size_t kept = std::min(imageSize, rows.size());
    out.append(reinterpret_cast<const char*>(rows.data()), kept);
    // Missing row bytes become zeros, so the length matches the size stated at the front.
    out.append(imageSize - kept, '\0');
    return out;
}

}  // namespace codecs::image
