#pragma once
// The layout rules of a device-independent bitmap shared by the readers,
// the writer and the colour conversions: row stride, palette size and the
// little-endian header fields. Sizes are 64-bit so that no product of
// outside values can wrap.

#include "platform/bitmap_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codecs::image {

inline constexpr int kHeaderSize = 40;           // BITMAPINFOHEADER
inline constexpr int kFileHeaderSize = 14;       // "BM", size, reserved, offset
inline constexpr std::int64_t kMaxStride = 1000000;
inline constexpr std::int64_t kMaxHeight = 1000000;
inline constexpr std::uint32_t kBitFieldsCompression = 3;
inline constexpr int kMaskBytes = 12;  // red, green, blue

// Bytes of one row: width × bits rounded up to a multiple of 4 bytes; 0
// for a width or depth below 1.
std::int64_t rowStride(std::int64_t width, int bits);
// Palette entries of a header: biClrUsed when it lies in 1..256, else the
// default of the depth (2, 16, 256 for 1, 4, 8 bits; none above).
int paletteCount(const BITMAPINFOHEADER& header);
// A 16- or 32-bit picture of compression 3 (bit fields): its red, green
// and blue masks, as little-endian words, fill the first three palette
// entries, where a file with a 40-byte header stores them.
bool hasBitFields(const BITMAPINFOHEADER& header);
// Bytes of the table behind a 40-byte header: 4 × paletteCount, or the
// 12 bytes of the masks.
int colourTableBytes(const BITMAPINFOHEADER& header);
// 40 + colourTableBytes: the bytes of header and table.
int headerBytes(const BITMAPINFOHEADER& header);

// The 40-byte header at `at` in `bytes`; throws ImageError(kErrTruncated)
// when it does not fit.
BITMAPINFOHEADER readInfoHeader(std::string_view bytes, std::size_t at);
// The 40 header bytes as a file stores them.
void appendInfoHeader(std::string& out, const BITMAPINFOHEADER& header);

std::uint32_t readLe32(std::string_view bytes, std::size_t at);
std::uint16_t readLe16(std::string_view bytes, std::size_t at);
void appendLe32(std::string& out, std::uint32_t value);
void appendLe16(std::string& out, std::uint16_t value);

}  // namespace codecs::image
