/*
 * Measures the columns of each sheet from the stored cells, then lays out one sheet at a time.
 * prepareColumnWidths has to run first: it leaves a column count in byte 0 of a sheet's width row
 * and the width of column c in byte c + 1. setUpSheetWidths then copies one such row, moved down
 * by one byte, into row 0, so setting up a sheet replaces the layout of the one before.
 */
#include "convert/sheet/sheet_widths.h"

#include "convert/sheet/cell_codes.h"
#include "convert/sheet/sheet_numbers.h"

#include <algorithm>
#include <array>

namespace convert::sheet {

namespace {

constexpr int kStartWidth = 2;
constexpr int kLastCopiedRow = 254;
constexpr int kLastWidthByte = 254;
constexpr int kMaxColumnIndex = 254;  // the count is kept in one byte
constexpr int kMinColumnIndex = 5;
constexpr int kSpareColumns = 2;
constexpr int kSpareWidth = 15;
constexpr int kMaximumCap = 150;

// The sheet a cell's widths belong to: 0 for one that has no row.
int widthRowOf(const CellStore& store, int sheet, bool xlsx) {
    int shown = 1;
    // A zero-based sheet number moves up by one, because row 0 is kept for the layout; in the
    // older format 0 and 1 both land on row 1.
    if (store.sheet_format == kNewerFormat || xlsx) shown = sheet + 1;
    else if (store.sheet_format == kOlderFormat) shown = std::max(sheet, 1);
    return shown >= 1 && shown < kWidthSheets ? shown : 0;
}

// Integer division makes the steps: with 6 columns the first set-up gives 2 * (100 / 7) + 1 = 29,
// while a later one counts 8 and gives 200 / 9 = 22.
int widthCap(int columns, bool first) {
    const int counted = first ? columns : columns + kSpareColumns;
    if (counted >= 60) return 8;
    if (counted >= 20) return 13;
    return first ? 2 * (100 / (columns + 1)) + 1 : 200 / (counted + 1);
}

}  // namespace

void prepareColumnWidths(Conversion& c, int count) {
    CellStore& store = c.cells;
    ColumnWidths& widths = *store.col_widths;
    const int mode = c.settings.col_width;
    if (mode >= 1) {
        for (int row = 0; row <= kLastCopiedRow; ++row)
            std::fill(widths[row].begin() + 1, widths[row].begin() + kLastWidthByte + 1, std::uint8_t{kStartWidth});
    } else if (store.sheet_count < kLastCopiedRow) {
        const int last = std::max(store.sheet_count, 0);
        for (int row = last + 1; row <= kLastCopiedRow; ++row)
            std::copy_n(widths[last].begin(), kLastWidthByte + 1, widths[row].begin());
    }
    const bool xlsx = c.doc_kind == kKindXlsx;
    std::array<int, kWidthSheets> largest;
    // -1 marks a sheet without cells, whose count byte is then left as it was.
    largest.fill(-1);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int row = widthRowOf(store, store.cell_sheet[at], xlsx);
        const int col = store.cell_col[at];
        if (row == 0 || col < 0) continue;
        largest[row] = std::max({largest[row], kMinColumnIndex, std::min(col, kMaxColumnIndex)});
        const int slot = slotOf(store, i);
        // A column past 254 still raises the count above but has no width byte to grow.
        if (mode < 1 || col > kMaxColumnIndex || slot < 0) continue;
        const int claim = std::min<int>(store.cell_len()[slot], std::max(store.n_char, 0));
        std::uint8_t& width = widths[row][static_cast<std::size_t>(col) + 1];
        width = static_cast<std::uint8_t>(std::max<int>(width, claim));
    }
    for (int row = 1; row < kWidthSheets; ++row)
        if (largest[row] >= 0) widths[row][0] = static_cast<std::uint8_t>(largest[row] + 1);
}

int setUpSheetWidths(ColumnWidths& widths, int shown, bool first, int col_width) {
    const int columns = widths[shown][0];
    // Row 0 has room for 256 layout columns: a sheet of 255 keeps one spare.
    const int layoutColumns = std::min(columns + kSpareColumns, kWidthBytes);
    const int cap = col_width == kMaximumMode ? kMaximumCap : widthCap(columns, first);
    for (int c = 0; c < kWidthBytes - 1; ++c) {
        const int width = widths[shown][static_cast<std::size_t>(c) + 1];
        widths[0][c] = static_cast<std::uint8_t>(col_width >= 1 ? std::min(width, cap) : width);
    }
    // Has to follow the loop, which writes the same entry: 6 columns make 8 layout columns, and
    // index 7 gets the 15.
    widths[0][static_cast<std::size_t>(layoutColumns) - 1] = kSpareWidth;
    return layoutColumns;
}

}  // namespace convert::sheet
