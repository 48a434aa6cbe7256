#pragma once
// Rich text as plain Shift-JIS text, in one pass over the RTF source in
// in_buf: the words of the body (groups below the top level, the font
// table and the style sheet stay hidden), paragraph, tab, page and section
// marks as line breaks, tabs and "<page>" / "<Section>" lines, and table
// rows laid out in columns from their cell boundaries (with vertical
// rules, a "|" at each). Keywords are recognised by their letters, not by
// a full parser; \'hh escapes give their byte, and the two bytes of a
// Shift-JIS character written as two escapes or as an escape and a byte
// stay together. Unicode escapes (\uN) give their character where Shift-JIS
// has one and skip the stand-ins that follow them (\ucN, one by default).
//
// In the text source views the source itself is shown, with only the
// hexadecimal escapes of Japanese characters decoded (under vertical
// rules). Malformed RTF only changes what is shown; the text stops two
// bytes short of outdata.

#include "convert/conversion.h"

namespace convert::rtf {

// The pass over in_buf from `start` (0 for an RTF file; a Word file whose
// main stream is rich text starts further in).
void convertRtf(Conversion& c, std::size_t start = 0);

// The converter table's entry: the file's own RTF.
void convertRtfFile(Conversion& c);

}  // namespace convert::rtf
