#pragma once
// The cell export form of the sheet output (col_width 10 to 13): one line
// per row from the start of the buffer, the cells separated by the byte
// 0x06, each sheet after the first opened by "!*[Sheet%2d]" and its name;
// col_width 11 adds the banner lines with sheet 1's name and the end line.
// A text's commas become 0xA4, its control bytes ';' and its double quotes
// after the first apostrophes, so the table view reads the cells back
// whole. Ends with a zero counted in the length and re-types the document
// as a table (doc_kind 33). Stops taking cells at outdata.

#include "convert/conversion.h"

namespace convert::sheet {

// Writes the first `count` cells of the store.
void writeCellExport(Conversion& c, int count);

}  // namespace convert::sheet
