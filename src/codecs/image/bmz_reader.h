#pragma once
// Reading a compressed bitmap (".bmz"): a ZIP archive whose first entry is
// a BMP file. The entry is found through the archive's central directory
// and decoded whole (stored or deflated, to its last byte, its size and
// CRC checked), then read as a BMP file (bmp_reader.h) under the same
// limits. An entry that cannot be decoded gives kErrArchive; one whose
// directory states more than the caller's bound gives kErrEntryTooLarge
// before anything is decoded, so the memory taken never exceeds that bound.

#include "codecs/image/bmp_reader.h"

#include <cstdint>
#include <string_view>

namespace codecs::image {

// The uncompressed size the first local header states (bytes 22 to 25),
// which sizes the work buffer; 0 when the archive is shorter.
std::uint32_t bmzStatedSize(std::string_view archive);

PictureLoad readBmz(std::string_view archive, const BmpLimits& limits, std::uint64_t maxEntrySize);

}  // namespace codecs::image
