#include "convert/pdf/pdf_raw_bitmap.h"

#include "convert/byte_fields.h"
#include "convert/embedded_picture.h"
#include "platform/file.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace convert::pdf {
namespace {

constexpr int kPixelsPerMetre = 3780;  // 96 dots per inch
constexpr int kHeadersBytes = 54;

struct Layout {
    int depth = 0;            // bits per pixel of the bitmap (24 for 32-bit samples)
    bool dropFourth = false;  // 32-bit samples: every fourth byte is left out
    std::int64_t stride = 0;  // bytes of a stored row
    std::int64_t sourceRow = 0;  // sample bytes of a row in temp.txt
    int tableOffset = 0;      // where the rows begin
};

Layout layoutOf(std::int64_t width, int bits) {
    Layout l;
    l.dropFourth = bits == 32;
    l.depth = l.dropFourth ? 24 : bits;
    l.stride = l.depth <= 7 ? ((width - 1) * l.depth / 8) / 4 * 4 + 4 : (width * l.depth + 31) / 8 / 4 * 4;
    l.stride = std::min<std::int64_t>(l.stride, kMaxBitmapRow);
    l.sourceRow = l.depth < 24 ? (width - 1) * l.depth / 8 + 1 : (l.dropFourth ? 4 : 3) * width;
    l.sourceRow = std::min<std::int64_t>(l.sourceRow, kMaxBitmapRow);
    l.tableOffset = l.depth == 1 ? 62 : l.depth == 4 ? 118 : l.depth < 24 ? 1078 : kHeadersBytes;
    return l;
}

void putColour(std::string& bmp, int entry, unsigned char r, unsigned char g, unsigned char b) {
    const std::size_t at = kHeadersBytes + 4 * static_cast<std::size_t>(entry);
    bmp[at] = static_cast<char>(b);
    bmp[at + 1] = static_cast<char>(g);
    bmp[at + 2] = static_cast<char>(r);
}

// The colour table: black and white for 1 bit (white first for an
// inverted picture), the palette's first 16 entries with white last for
// 4 bits, its 256 entries for 8 bits and up; other depths get zeros.
void putColourTable(std::string& bmp, int depth, const PdfPalette& palette, bool inverted) {
    if (depth == 1) {
        putColour(bmp, inverted ? 0 : 1, 255, 255, 255);
        return;
    }
    const int entries = depth == 4 ? 16 : depth >= 8 && depth < 24 ? kPdfPaletteEntries : 0;
    for (int i = 0; i < entries; ++i) {
        const std::size_t p = 3 * static_cast<std::size_t>(i);
        putColour(bmp, i, palette[p], palette[p + 1], palette[p + 2]);
    }
    if (depth == 4) putColour(bmp, 15, 255, 255, 255);
}

std::string headers(const Layout& l, int width, int height, std::int64_t imageBytes) {
    std::string bmp(static_cast<std::size_t>(l.tableOffset), '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    putU32(bmp, 2, static_cast<std::uint32_t>(imageBytes + l.tableOffset));
    putU32(bmp, 10, static_cast<std::uint32_t>(l.tableOffset));
    putU32(bmp, 14, 40);
    putU16(bmp, 18, static_cast<std::uint32_t>(width) & 0xFFFF);
    putU16(bmp, 22, static_cast<std::uint32_t>(height) & 0xFFFF);
    putU16(bmp, 26, 1);
    putU16(bmp, 28, static_cast<std::uint32_t>(l.depth));
    putU32(bmp, 34, static_cast<std::uint32_t>(imageBytes));
    putU16(bmp, 38, kPixelsPerMetre);
    putU16(bmp, 42, kPixelsPerMetre);
    return bmp;
}

// The rows from the last sample row up to the first, as the bitmap stores
// them, until dataLen sample bytes were read.
void putRows(std::string& bmp, const Layout& l, std::string_view samples, std::int64_t dataLen, int height) {
    std::int64_t at = (static_cast<std::int64_t>(height) - 1) * l.sourceRow;
    std::int64_t taken = 0;
    std::string row;
    for (int r = 0; r < height && at >= 0 && taken < dataLen; ++r, at -= l.sourceRow) {
        row.assign(static_cast<std::size_t>(l.stride), '\0');
        std::size_t out = 0;
        for (std::int64_t k = 0; k < l.sourceRow; ++k) {
            const unsigned char b = byteAt(samples, static_cast<std::size_t>(at + k));
            if (l.dropFourth && k % 4 == 3) continue;
            if (out < row.size()) row[out++] = static_cast<char>(b);
        }
        taken += l.sourceRow;
        if (l.depth == 24)
            for (std::size_t p = 0; p + 2 < out; p += 3) std::swap(row[p], row[p + 2]);
        bmp += row;
    }
}

}  // namespace

int PdfSaveRawImageAsBmp(Conversion& c, const PdfPalette& palette, int palLen, int dataLen, int width, int height,
                         int bits, int cmyk) {
    if (bits < 1 || bits > 32 || width < 1 || height < 1) return -1;
    const Layout l = layoutOf(width, bits);
    const std::int64_t imageBytes = l.stride * height;
    if (imageBytes > c.settings.bmpdata) return -3;
    std::string samples;
    if (platform::readWholeFile(pictureWorkFile(c, "temp.txt"), samples) != 0) return 0;
    const bool inverted = l.depth == 1 && cmyk == kPdfColourInverted;
    if (inverted) cmyk = kPdfColourPlain;
    std::string bmp = headers(l, width, height, imageBytes);
    putColourTable(bmp, l.depth, palLen == 0 ? pdfGreyRamp() : palette, inverted);
    putRows(bmp, l, samples, dataLen, height);
    bmp.resize(static_cast<std::size_t>(l.tableOffset + imageBytes), '\0');
    const std::string path = pictureWorkFile(c, "pdftmp.bmp");
    if (platform::writeFileAtomic(path, bmp) != 0) return 0;
    c.doc_kind = kKindBmp;
    return loadWorkPicture(c, path, cmyk);
}

}  // namespace convert::pdf
