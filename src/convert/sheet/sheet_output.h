#pragma once
// The sheet output: the step after a workbook reader that turns the
// filled cell store into text. A store without cells gives
// "データがグラフ又は図のみで…" (nothing when the data was cut at the read
// limit); col_width 10 to 13 choose the cell export form (sheet_export.h),
// any other value the table form (sheet_table.h). A cell count above
// n_tbl - 10 is taken as n_tbl - 210, the store's capacity.

#include "convert/conversion.h"

namespace convert::sheet {

void writeSheetOutput(Conversion& c);

}  // namespace convert::sheet
