#pragma once
// PackBits, the byte run coding of TIFF strips: a header byte n read as
// signed copies the next n + 1 bytes (0 to 127), repeats the next byte
// 1 - n times (-1 to -127) or does nothing (-128). Runs go on until the
// input is used up or, checked after each run, the output reaches the
// limit; data that end inside a run give what was there.

#include <cstddef>
#include <string_view>
#include <vector>

namespace codecs::image {

// At most `limit` bytes decoded from `data`, as one continuous stream.
std::vector<unsigned char> PackBitsDecode(std::string_view data, std::size_t limit);

}  // namespace codecs::image
