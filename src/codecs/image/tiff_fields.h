#pragma once
// The fields of a TIFF file's first image directory that the reader uses,
// read in the file's byte order ("II" little-endian, "MM" big-endian).
// Each value is read as its entry's type stores it (bytes, shorts or
// longs, inline in the entry when they fit in four bytes, else at the
// offset it holds); every array is checked against the file's real size
// before it is read, so a count or an offset from outside never reads
// past the end. Later directories are not read.

#include <cstdint>
#include <string_view>
#include <vector>

namespace codecs::image {

struct TiffColour {
    std::uint16_t red = 0, green = 0, blue = 0;
};

struct TiffFields {
    std::uint32_t width = 0, height = 0;
    std::uint32_t bitsPerSample = 1;
    std::uint32_t compression = 1;
    std::uint32_t photometric = 1;
    std::uint32_t samplesPerPixel = 1;
    std::uint32_t rowsPerStrip = 0;  // 0: one strip of every row
    std::uint32_t predictor = 1;
    std::uint32_t planar = 1;
    std::uint32_t fillOrder = 1;  // 2: bits least significant first
    std::uint32_t t4Options = 0;  // bit 0: two-dimensional T.4 rows
    std::vector<std::uint32_t> stripOffsets, stripByteCounts;
    std::vector<TiffColour> colourMap;  // 2^bits entries of 16-bit values, or none
};

// Throws ImageError: kErrSignature for a file that is not TIFF,
// kErrTruncated for a directory or array beyond the file's end.
TiffFields readTiffFields(std::string_view file);

}  // namespace codecs::image
