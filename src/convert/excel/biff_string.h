#pragma once
// The string reader of Excel 97-2003 workbooks. A string is a character
// count, an option byte (bit 0 UTF-16, bit 2 a phonetic block, bit 3
// formatting runs), the run count and phonetic size the bits announce, the
// characters, the runs and the phonetic block. Long tables of strings are
// cut into CONTINUE records anywhere, even inside the characters, where the
// continued part starts with a fresh option byte. The record walk turns
// the headers of those CONTINUE records into boundary markers first: the
// four bytes "<", 0, 0x20, 0x20 (a CONTINUE of full length, 8,224 bytes),
// which this reader steps over as if the data were one run.
//
// The reader survives damaged layouts: it looks for the phonetic block
// instead of trusting the announced size, and it steps back and reads
// again when a character count is out of range after a phonetic block
// that crossed a marker.

#include "convert/conversion.h"

#include <array>
#include <cstdint>

namespace convert::excel {

// The room of the result: byte 0 the width, then at most 498 characters
// and their zero.
inline constexpr int kStringTextBytes = 500;
inline constexpr int kMaxStringChars = 498;

struct BiffString {
    // byte 0 the width (longest line, at most 255), then the Shift-JIS text
    // and a zero
    std::array<std::uint8_t, kStringTextBytes> bstr_text{};
    // the cell code: 0 empty, 1000 + n an 8-bit text of n characters, below
    // 1000 a text converted from UTF-16 (bytes written with the zero, plus 1)
    int bstr_code = 0;
    // 0 fresh, 1 a phonetic block crossed a marker, -1 an empty string came
    // right after that (it may be a misread and is taken back)
    int bstr_state = 0;
    int bstr_start = 0;  // read position of the last string's first character byte
};

// "<", 0, 0x20, 0x20 at `pos`.
bool isBoundaryMarker(const Conversion& c, int pos);

// Reads one string at c.read_pos (a marker right there is passed first)
// into s with at most maxChars (at most 498) characters, and leaves
// read_pos after its runs and phonetic block. Returns the strings read: 1,
// 0 when the string took back the empty string read before it, or -1 when
// the string cannot be read (a count above 2,560 with nothing to go back
// to, or a phonetic block above 25,600 bytes). An empty string leaves the
// text empty. `ascii_fixed` keeps the lone byte 0xD7 as it is instead of
// the multiplication sign of the Shift-JIS set.
int ReadBiffUnicodeString(Conversion& c, BiffString& s, int maxChars);

// Advances read_pos over n data bytes; a marker costs nothing, and one
// standing right at the new position is passed too. "<" and 0 not followed
// by two blanks is data.
void SkipMarkedChars(Conversion& c, int n);

}  // namespace convert::excel
