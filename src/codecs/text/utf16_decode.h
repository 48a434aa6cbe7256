#pragma once
// UTF-16 little-endian to Shift-JIS, in place.

#include <cstddef>

namespace codecs::text {

// Reads buf[start, end) as UTF-16 little-endian text and writes its
// Shift-JIS form from `start` on; returns the new end. A leading zero byte
// (a text that lost its first byte) and a byte-order mark are skipped; a
// surrogate pair is taken together, a unit the code page lacks becomes '?',
// zero bytes become blanks, and an odd last byte is dropped. The result is
// never longer than the units it comes from, so it always fits.
std::size_t utf16ToSjisInPlace(char* buf, std::size_t start, std::size_t end);

}  // namespace codecs::text
