#pragma once
// The /Differences array of a simple font's encoding dictionary, read
// for the glyph names that stand for ASCII characters (digits, space,
// punctuation; one-letter names are their letter). Only arrays that
// begin at code 1, as the office exporters write them for their
// subsetted fonts, are read.

#include "convert/conversion.h"

#include <cstdint>

namespace convert::pdf {

inline constexpr int kPdfDifferencesCodes = 256;

// Reads the encoding dictionary at in_buf[offset] (at most 500 bytes)
// into table[0..255]: when a /Differences key is met, codes 0-31 become
// 0 and 32-255 themselves, then the array's names are stored at their
// codes. Always 1: a dictionary that breaks the layout stores fewer.
int PdfReadDifferences(const Conversion& c, int offset, std::uint16_t* table);

}  // namespace convert::pdf
