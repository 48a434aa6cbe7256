#pragma once
// Reading a compressed bitmap (".bmz"): a ZIP archive whose first entry is
// a BMP file. The entry is found through the archive's central directory
// and read whole, to its last byte, then decoded as a BMP file
// (bmp_reader.h) under the same limits. Entries stored without
// compression are read; a compressed entry gives kErrArchive until the
// archive codec inflates.

#include "codecs/image/bmp_reader.h"

#include <cstdint>
#include <string_view>

namespace codecs::image {

// The uncompressed size the first local header states (bytes 22 to 25),
// which sizes the work buffer; 0 when the archive is shorter.
std::uint32_t bmzStatedSize(std::string_view archive);

PictureLoad readBmz(std::string_view archive, const BmpLimits& limits);

}  // namespace codecs::image
