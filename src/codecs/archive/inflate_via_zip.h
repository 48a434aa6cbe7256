#pragma once
// Raw deflate data decoded through the ZIP extractor: the data become the
// one entry, "temp.txt", of an archive held in memory, whose local header
// states the output bound as the entry's size, and the extractor's
// first-entry reader (zip_extract.h) inflates it up to that bound. The
// PDF streams (their two-byte zlib header taken off by the caller) and
// the picture readers decode through here, so that every deflate stream
// outside an archive meets the same checks as an archive's entries.
//
// The bound keeps a hostile stream from taking more memory than its
// kind of data can honestly need: text and fonts are taken to compress at
// most 64 to 1, pictures 256 to 1; a caller that knows the exact size
// (a PNG image) gives it. Bytes after the final block are ignored.

#include "codecs/archive/zip_extract.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace codecs::archive {

enum class InflateBound {
    text,     // at most 64 output bytes per byte of archive (data + 38), and outMax
    picture,  // 256 per byte, and outMax
    exact,    // outMax itself
};

// The bytes the entry's header states as its size for `dataLength` bytes of data.
std::uint64_t inflateBound(std::size_t dataLength, std::uint64_t outMax, InflateBound bound);

// The one-entry archive: a 38-byte local header, the data, 94 zero bytes.
std::string oneEntryArchive(std::string_view deflateData, std::uint64_t statedSize);

// The decoded bytes (at most the bound), or the extractor's error code.
ZipEntryBytes InflateViaZip(std::string_view deflateData, std::uint64_t outMax, InflateBound bound);

}  // namespace codecs::archive
