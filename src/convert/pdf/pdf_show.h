#pragma once
// Showing a string operand (Tj, TJ, '): its bytes decoded by the current
// font into Shift-JIS characters (pdf_font.h: a ToUnicode or encoding
// table in uni_map, Adobe-Japan1 CIDs, Shift-JIS pairs, or the bytes as
// they are) and placed in the page grid from the current cell on
// (pdf_placement.h). A TJ array's kerning numbers move the column: a
// large gap leaves empty cells. The operand is as the interpreter
// collected it: "(...)" with its escapes resolved but "\(", "\)" and
// "\\", "<hex>", or "[" and the elements.

#include "convert/conversion.h"

#include <string_view>

namespace convert::pdf {

void PdfShowString(Conversion& c, std::string_view operand);

}  // namespace convert::pdf
