/*
 * Turns the bytes of a BMP file into a Picture with a 40-byte header and bottom-up rows. Decoding
 * checks the header, copies the palette or masks, finds the pixels and expands run-length data. It
 * then settles which rows and columns are kept, copies them, and rewrites the header to match the
 * result. Faults travel as ImageError up to the public function, which turns them into an error
 * code.
 */
#include "codecs/image/bmp_reader.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/bmp_rle.h"
#include "codecs/image/image_error.h"

#include <algorithm>
#include <cstring>

namespace codecs::image {
namespace {

constexpr std::uint32_t kRle8 = 1, kRle4 = 2;
constexpr int kCropUnit = 48;

bool depthRead(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Passes uncompressed rows, run lengths at their own depth and bit fields. A top-down run-length
// picture falls through to the bit-field test, which fails at 4 and 8 bits, so it is refused.
void checkCompression(const BITMAPINFOHEADER& h, bool topDown) {
    const std::uint32_t c = h.biCompression;
    if (c == 0) return;
    if ((c == kRle8 && h.biBitCount == 8) || (c == kRle4 && h.biBitCount == 4)) {
        if (!topDown) return;  // run-length pictures are bottom-up by definition
    }
    if (hasBitFields(h)) return;
    throw ImageError{kErrCompression};
}

// The rows as the file stores them: its plain bytes, or the decoded runs.
struct SourceRows {
    // A view into the caller's file, so it is usable only while that memory lives.
    std::string_view bytes;
    // Empty means that the rows are read from bytes. A decoded picture has at least one row of
    // four bytes, so the two cases cannot be confused.
    std::vector<unsigned char> decoded;  // holds the rows of a run-length file
    std::int64_t width = 0, height = 0, stride = 0;
    bool topDown = false;
};

// Where the rows of the kept picture start: cropped rows and the bottom rows
// that fit the cap.
struct Geometry {
    std::int64_t width = 0, height = 0, stride = 0;
    std::int64_t firstRow = 0;   // source row (bottom-up) of the kept row 0
    std::int64_t leftBytes = 0;  // bytes skipped at the start of each source row
};

Geometry keptGeometry(const SourceRows& src, const BITMAPINFOHEADER& h, const BmpLimits& limits) {
    const CropMargins& m = limits.crop;
    Geometry g{src.width, src.height, src.stride, 0, 0};
    if (m.active()) {
        g.width -= std::int64_t{kCropUnit} * (m.left + m.right);
        g.height -= std::int64_t{kCropUnit} * (m.top + m.bottom);
        if (g.width < 1 || g.height < 1) throw ImageError{kErrGeometry};
        // The width is at least 1 here, so the new stride is never 0 and can divide the cap below.
        g.stride = rowStride(g.width, h.biBitCount);
        g.firstRow = std::int64_t{kCropUnit} * m.bottom;
        // 48 pixels fill whole bytes at every accepted depth, so no bits need shifting: a left
        // margin of 1 skips 6 bytes at 1 bit and 144 at 24 bits.
        g.leftBytes = std::int64_t{kCropUnit} * m.left * h.biBitCount / 8;
    }
    if (g.height * g.stride > limits.pixelCap) {
        // Row 0 is the bottom row, so lowering the height drops rows from the top. With a stride
        // of 3000 and a cap of 6291456, 2097 rows stay.
        g.height = limits.pixelCap / g.stride;
        if (g.height < 1) throw ImageError{kErrTooLarge};
    }
    return g;
}

// biSizeImage of the kept picture: the file's value while it describes
// these rows, else height × stride.
std::uint32_t keptSizeImage(const BITMAPINFOHEADER& h, const Geometry& g, bool changed, std::size_t fileSize) {
    const std::int64_t rows = g.height * g.stride;
    const std::int64_t stated = h.biSizeImage;
    if (changed || stated == 0 || stated > rows || static_cast<std::int64_t>(fileSize) > rows)
        return static_cast<std::uint32_t>(rows);
    return h.biSizeImage;
}

PictureBits copyRows(const SourceRows& src, const Geometry& g) {
    // The block starts zeroed, so rows or row ends that the source lacks stay 0, as does the slack
    // behind them.
    PictureBits bits(static_cast<std::size_t>(g.height * g.stride) + kBmpSlack, 0);
    const auto* base = src.decoded.empty() ? reinterpret_cast<const unsigned char*>(src.bytes.data())
                                           : src.decoded.data();
    const std::int64_t size = src.decoded.empty() ? static_cast<std::int64_t>(src.bytes.size())
                                                  : static_cast<std::int64_t>(src.decoded.size());
    for (std::int64_t k = 0; k < g.height; ++k) {
        const std::int64_t row = g.firstRow + k;
        // Maps a bottom-up row to its place in the source. In a top-down picture of 100 rows with
        // a bottom margin of 1, kept row 0 is row 48 and is stored as row 51.
        const std::int64_t stored = src.topDown ? src.height - 1 - row : row;
        const std::int64_t from = stored * src.stride + g.leftBytes;
        const std::int64_t rowEnd = std::min(size, (stored + 1) * src.stride);
        // The copy ends at the kept stride, the end of the source row or the end of the data,
        // whichever comes first. In a short file the result can be zero or negative, and then the
        // row is skipped.
        const std::int64_t n = std::min(g.stride, rowEnd - from);
        if (n > 0) std::memcpy(bits.data() + k * g.stride, base + from, static_cast<std::size_t>(n));
    }
    return bits;
}

Picture decode(std::string_view file, const BmpLimits& limits) {
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') throw ImageError{kErrSignature};
    BITMAPINFOHEADER h = readInfoHeader(file, kFileHeaderSize);
    if (h.biSize < kHeaderSize || h.biHeight == 0 || h.biWidth < 1 || !depthRead(h.biBitCount))
        throw ImageError{kErrGeometry};
    SourceRows src;
    src.topDown = h.biHeight < 0;
    src.width = h.biWidth;
    // Widened before the negation, because the lowest 32-bit height has no positive counterpart in
    // 32 bits.
    src.height = src.topDown ? -std::int64_t{h.biHeight} : h.biHeight;
    src.stride = rowStride(src.width, h.biBitCount);
    if (src.stride > kMaxStride || src.height > kMaxHeight) throw ImageError{kErrTooLarge};
    checkCompression(h, src.topDown);

    Picture pic;
    // The stated header size places the palette, so longer headers are stepped over. This must be
    // read before biSize is set to 40 further down.
    const std::size_t paletteAt = kFileHeaderSize + std::size_t{h.biSize};
    const std::size_t paletteSize = 4 * static_cast<std::size_t>(paletteCount(h));
    if (paletteAt > file.size() || file.size() - paletteAt < paletteSize) throw ImageError{kErrTruncated};
    std::memcpy(pic.info.bmiColors, file.data() + paletteAt, paletteSize);
    std::size_t paletteEnd = paletteAt + paletteSize;
    if (hasBitFields(h)) {
        // Behind a 40-byte header or inside a longer one, at the same place.
        constexpr std::size_t masksAt = kFileHeaderSize + kHeaderSize;
        if (file.size() < masksAt + kMaskBytes) throw ImageError{kErrTruncated};
        std::memcpy(pic.info.bmiColors, file.data() + masksAt, kMaskBytes);
        // Behind a 40-byte header the masks end at 66, past a palette end of 54 when there are no
        // palette entries. With a longer header they lie inside it and the later end holds.
        paletteEnd = std::max(paletteEnd, masksAt + kMaskBytes);
    }
    const std::size_t offset = readLe32(file, 10);
    // The checks above guarantee that paletteEnd is within the file, so the fallback is a valid
    // start for substr.
    src.bytes = file.substr(offset >= paletteEnd && offset <= file.size() ? offset : paletteEnd);

    const bool runLength = h.biCompression == kRle8 || h.biCompression == kRle4;
    if (runLength) {
        // Runs are decoded for the whole picture before any cropping, so the full size must fit
        // the cap here. Plain rows are cut down to it instead.
        if (src.height * src.stride > limits.pixelCap) throw ImageError{kErrTooLarge};
        src.decoded = decodeBmpRle(src.bytes, h.biBitCount, src.width, src.height, src.stride);
    }
    const Geometry g = keptGeometry(src, h, limits);
    // For run-length files biSizeImage may count the coded bytes, so it is recomputed even when
    // every row is kept.
    const bool changed = runLength || limits.crop.active() || g.height != src.height;
    pic.bits = copyRows(src, g);
    h.biSizeImage = keptSizeImage(h, g, changed, file.size());
    h.biSize = kHeaderSize;
    h.biPlanes = 1;
    h.biWidth = static_cast<std::int32_t>(g.width);
    h.biHeight = static_cast<std::int32_t>(g.height);
    // Only run-length pictures are reset to 0. Bit-field pictures keep their value, which tells
    // later readers that the colour table holds masks.
    if (runLength) h.biCompression = 0;
    pic.info.bmiHeader = h;
    return pic;
}

}  // namespace

PictureLoad readBmp(std::string_view file, const BmpLimits& limits) {
    PictureLoad load;
    try {
        // The picture is assigned only when decoding returns, so after an ImageError it keeps its
        // initial state.
        load.picture = decode(file, limits);
    } catch (const ImageError& e) {
        load.error = e.code;
    }
    return load;
}

}  // namespace codecs::image
