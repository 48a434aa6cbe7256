#pragma once
// UTF-16 as CP932 (the ANSI code page), as the system's wide-to-multibyte
// call gives it, and one Unicode code point as a CP932 character, through
// a table of the Basic Multilingual Plane filled from iconv as characters
// are met, so that converters that map a character at a time do not open a
// conversion per character.

#include <cstdint>

namespace codecs::text {

// The CP932 code of `cp`: a one-byte character below 0x100, else lead byte
// times 256 plus trail byte; 0 when CP932 has no character for it (also
// for surrogates and code points beyond U+FFFF). U+0000 is 0 as well.
std::uint16_t sjisOfCodePoint(std::uint32_t cp);

// Converts `count` UTF-16 units into at most `cap` Shift-JIS bytes of `out`
// and returns how many were written; a character that does not fit whole
// ends the text. A unit the code page lacks (a surrogate pair counts as
// one) becomes '?'; a zero unit becomes a zero byte.
int wideToAnsi(const std::uint16_t* units, int count, char* out, int cap);

}  // namespace codecs::text
