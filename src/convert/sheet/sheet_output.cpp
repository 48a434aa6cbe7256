/*
 * Settles how many cells can be used, stores that count back for the writers, then picks the
 * writer by col_width.
 */
#include "convert/sheet/sheet_output.h"

#include "convert/sheet/sheet_export.h"
#include "convert/sheet/sheet_table.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>

namespace convert::sheet {

namespace {

constexpr int kCountSpare = 10;
constexpr int kExportFirst = 10;
constexpr int kExportLast = 13;

}  // namespace

void writeSheetOutput(Conversion& c) {
    CellStore& store = c.cells;
    int count = store.cell_count;
    if (count > store.n_tbl - kCountSpare) count = store.cellCapacity();
    // Both writers index the cell arrays by this count without a check of their own; a negative
    // count becomes 0 and takes the message path below.
    count = std::clamp(count, 0, static_cast<int>(store.cell_row.size()));
    store.cell_count = count;
    if (count == 0 || !store.col_widths) {
        if (!c.data_cut) appendText(c.out, res::LoadStr(res::kStrSheetNoCells));
        return;
    }
    const int mode = c.settings.col_width;
    if (mode >= kExportFirst && mode <= kExportLast) writeCellExport(c, count);
    else writeSheetTable(c, count);
}

}  // namespace convert::sheet
