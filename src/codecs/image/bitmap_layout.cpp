/*
 * Derives table and row sizes from a 40-byte bitmap header and moves its fields between byte
 * strings and BITMAPINFOHEADER. The header functions go through the small read and append helpers
 * in one fixed field order, so reading and appending mirror each other. The helpers build values
 * by shifts, which keeps the stored order independent of the host's byte order and struct padding.
 */
#include "codecs/image/bitmap_layout.h"

#include "codecs/image/image_error.h"

namespace codecs::image {

std::int64_t rowStride(std::int64_t width, int bits) {
    if (width < 1 || bits < 1) return 0;
    // Adding 31 before the division rounds up to whole 32-bit words: 10 pixels of 24 bits are 240
    // bits, 271 / 32 gives 8 words, so 32 bytes.
    return (width * bits + 31) / 32 * 4;
}

int paletteCount(const BITMAPINFOHEADER& header) {
    // A count in range is used at every depth, so a 24-bit header with biClrUsed 16 has a 64-byte
    // table. 0 or a count above 256 falls through to the depth's default.
    if (header.biClrUsed >= 1 && header.biClrUsed <= 256) return static_cast<int>(header.biClrUsed);
    switch (header.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

bool hasBitFields(const BITMAPINFOHEADER& header) {
    return header.biCompression == kBitFieldsCompression && (header.biBitCount == 16 || header.biBitCount == 32);
}

int colourTableBytes(const BITMAPINFOHEADER& header) {
    return hasBitFields(header) ? kMaskBytes : 4 * paletteCount(header);
}

int headerBytes(const BITMAPINFOHEADER& header) { return kHeaderSize + colourTableBytes(header); }

std::uint32_t readLe32(std::string_view bytes, std::size_t at) {
    // The position is tested first because the unsigned subtraction would wrap for one beyond the
    // end.
    if (at > bytes.size() || bytes.size() - at < 4) throw ImageError{kErrTruncated};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    // The top byte is widened to unsigned before the shift, since a value of 128 or more would
    // reach the sign bit of an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t readLe16(std::string_view bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < 2) throw ImageError{kErrTruncated};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void appendLe32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

void appendLe16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}

BITMAPINFOHEADER readInfoHeader(std::string_view bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < kHeaderSize) throw ImageError{kErrTruncated};
    BITMAPINFOHEADER h;
    h.biSize = readLe32(bytes, at);
    h.biWidth = static_cast<std::int32_t>(readLe32(bytes, at + 4));
    // The height keeps its sign, as a negative one marks rows stored from the top down.
    h.biHeight = static_cast<std::int32_t>(readLe32(bytes, at + 8));
    h.biPlanes = readLe16(bytes, at + 12);
    h.biBitCount = readLe16(bytes, at + 14);
    h.biCompression = readLe32(bytes, at + 16);
    h.biSizeImage = readLe32(bytes, at + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(readLe32(bytes, at + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(readLe32(bytes, at + 28));
    h.biClrUsed = readLe32(bytes, at + 32);
    h.biClrImportant = readLe32(bytes, at + 36);
    return h;
}

void appendInfoHeader(std::string& out, const BITMAPINFOHEADER& h) {
    appendLe32(out, h.biSize);
    appendLe32(out, static_cast<std::uint32_t>(h.biWidth));
    appendLe32(out, static_cast<std::uint32_t>(h.biHeight));
    appendLe16(out, h.biPlanes);
    appendLe16(out, h.biBitCount);
    appendLe32(out, h.biCompression);
    appendLe32(out, h.biSizeImage);
    appendLe32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    appendLe32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    appendLe32(out, h.biClrUsed);
    appendLe32(out, h.biClrImportant);
}

}  // namespace codecs::image
