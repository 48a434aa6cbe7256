#pragma once
// The table form of the sheet output: each sheet under a heading with its
// number and name, its rows laid out in fixed-width columns (row_layout.h)
// with widths prepared from the cells (sheet_widths.h), gaps of empty rows
// shown as short blank lines or one "#---- nLine ----#" line, and a
// closing "[sheet end]" line. Appends at out_pos and stops taking cells
// 1,000 bytes short of outdata.
//
// A store of more than 1,000 cells shows its progress in the status pane
// every 256 cells and polls there for Esc (escPressed) and for one more
// key: Up or Down skip the table, Esc asks whether to stop. A stop keeps
// what was written and leaves out the row in progress and the end lines;
// Yes to the question sets esc_abort. With head_only only rows 0 to 20 of
// the first sheet are shown, without progress.

#include "convert/conversion.h"

namespace convert::sheet {

// Writes the first `count` cells of the store.
void writeSheetTable(Conversion& c, int count);

}  // namespace convert::sheet
