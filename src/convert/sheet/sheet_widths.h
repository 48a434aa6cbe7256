#pragma once
// The column widths of the table form. Before the first row, every sheet's
// row of col_widths gets its column count (its largest column index plus
// one, at least 6, at most 255) and, in the automatic and maximum modes,
// widths that start at 2 and grow to the widest cell_len of the column
// (capped at n_char). The file-width mode keeps the reader's widths and
// gives the rows after the last sheet the last sheet's widths. At each
// sheet the layout row 0 takes the sheet's widths, capped by how many
// columns the sheet has (150 in the maximum mode), plus two spare columns
// at the right, the last of them 15 wide.

#include "convert/conversion.h"

namespace convert::sheet {

inline constexpr int kMaximumMode = 2;
// Sheets from 256 on have no width row of their own.
inline constexpr int kWidthSheets = 256;

// Fills the sheets' rows from the first `count` cells.
void prepareColumnWidths(Conversion& c, int count);

// Row 0 for sheet `shown` (1-255); returns the number of layout columns.
// `first` is the set-up before any cell, which caps the widths a little
// wider.
int setUpSheetWidths(ColumnWidths& widths, int shown, bool first, int col_width);

}  // namespace convert::sheet
