#pragma once
// A font's code table from its ToUnicode CMap stream or its encoding
// dictionary's /Differences, built into uni_map. Only the parts a text
// extraction needs are read: bfchar and bfrange pairs (destinations cut
// to their first four hex digits, one UTF-16 unit) and the glyph names
// of a Differences array that stand for ASCII characters.

#include "convert/conversion.h"

#include <string_view>

namespace convert::pdf {

// The value of the next <hex> code of two to four digits (upper or lower
// case; more are cut to four), pos past its '>'; -1 with pos unchanged
// when no '<' stands among the next 9 bytes. *oneByte is set to 1 for a
// code of two digits.
int PdfParseHexCode(std::string_view buf, int& pos, int* oneByte = nullptr);

// Builds c.pdf.fonts.uni_map from the companion object at `offset` of
// in_buf: an encoding dictionary when `flags` holds all of 0x8F, else a
// ToUnicode stream. 1 when a table was read (a dictionary, or a stream
// with a source code below 32768); 0 for an offset beyond the file, data
// that do not decode, or a stream without such a code.
int PdfBuildFontEncoding(Conversion& c, int offset, int flags);

}  // namespace convert::pdf
