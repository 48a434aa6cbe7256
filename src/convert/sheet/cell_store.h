#pragma once
// The working tables of one conversion: the spreadsheet cell store that the
// workbook readers fill and the sheet output lays out, whose byte planes
// the page-building converters also use as their character grids, and the
// picture registry of Office documents. Slot texts are held column-wise:
// character k of slot s is byte s of plane k of cell_text; plane 0 is the
// slot's width claim (cell_len).
//
// A cell (row, column, sheet) refers to a slot by cell_slot; the slot's
// cell_code says what it holds: 0 empty, 1-999 a text up to its zero,
// 1000 + n a text of at most n characters, 9000 + n (n < 100) a number of
// n characters in planes 1..n. Readers keep the cells in ascending (sheet,
// row, column) order, the slots in 0 .. n_tbl - 211, and leave the
// per-cell entries n_tbl - 210 .. n_tbl - 11 to the picture and chart
// anchors merged in before the output.

#include "convert/sheet/zeroed_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace convert {

inline constexpr int kSheetNameCount = 256;
inline constexpr int kSheetNameBytes = 32;
inline constexpr int kPictureEntries = 400;

// Per-cell entries past the cells: the anchors, then ten spare.
inline constexpr int kAnchorReserve = 210;
inline constexpr int kAnchorEntries = 200;

// The column widths by sheet: row s (1-256) belongs to sheet s as shown,
// byte 0 its column count and byte c (1-255) the width in characters of
// column c - 1; row 0 the widths of the sheet being laid out, from byte 0.
inline constexpr int kWidthRows = 257;
inline constexpr int kWidthBytes = 256;
using ColumnWidths = std::array<std::array<std::uint8_t, kWidthBytes>, kWidthRows>;

// The sizes of the working tables, from the document's settings.
struct TableSizes {
    int textPlanes = 0;  // planes of cell_text
    int textBytes = 0;   // bytes of one cell_text plane
    int gridPlanes = 0;  // planes of layout_grid
    int gridBytes = 0;   // bytes of one layout_grid plane
    int n_tbl = 0;       // bytes of row_buf, entries of the five int tables
};

struct CellStore {
    int n_tbl = 0;   // cells and slots
    int n_char = 0;  // characters per slot
    int r_tbl = 0;   // layout positions of one table row

    int planeCount = 0;                    // planes of cell_text
    int planeSize = 0;                     // bytes of one cell_text plane
    ZeroedTable<std::uint8_t> textPlanes;  // cell_text, plane after plane
    std::uint8_t* cell_text(int plane) { return textPlanes.data() + static_cast<std::size_t>(plane) * planeSize; }
    std::uint8_t* cell_len() { return cell_text(0); }

    ZeroedTable<int> cell_code, cell_row, cell_col, cell_slot, cell_sheet;
    int cell_count = 0;
    int slot_count = 0;
    int sheet_count = 0;
    int store_overflow = 0;
    int sheet_format = 0;  // 16 sheets from 0, 8 sheets from 1, else one sheet
    std::array<std::array<char, kSheetNameBytes>, kSheetNameCount> sheet_names{};

    int gridCount = 0;                     // planes of layout_grid
    int gridSize = 0;                      // bytes of one layout_grid plane
    ZeroedTable<std::uint8_t> gridPlanes;  // layout_grid, plane after plane
    std::uint8_t* layout_grid(int plane) { return gridPlanes.data() + static_cast<std::size_t>(plane) * gridSize; }
    ZeroedTable<std::uint8_t> row_buf;

    // The document's column widths, which outlive the conversion (the
    // allocation points a conversion without a document at its own).
    ColumnWidths* col_widths = nullptr;
    std::unique_ptr<ColumnWidths> ownWidths;

    // The cells the store can hold: n_tbl less the anchor reserve.
    int cellCapacity() const { return n_tbl - kAnchorReserve; }
};

// The working table whose allocation failed, by its site code.
enum class TableFailure { None = 0, TextPlanes = 3, LayoutGrid = 4, RowTables = 5 };

// The sizes for a conversion of `doc_kind` with the settings as given
// (n_char already cut to at most 510).
TableSizes workingTableSizes(int doc_kind, int n_tbl, int n_char, int r_tbl);

// Allocates the store's tables at `sizes`, zeroed, in the order cell_text,
// layout_grid, row_buf and the five int tables, each within what is left of
// `byteLimit` (a lower limit makes the later tables fail; the memory
// failure of the system does the same). Empties the sheet names and the
// counts, and points col_widths at the store's own table when it is null.
// On failure the tables allocated so far stay until the store is freed.
TableFailure allocateCellStore(CellStore& store, const TableSizes& sizes, int n_char, int r_tbl, std::size_t byteLimit);

// Frees every table (the column widths stay: they are not the store's).
void releaseCellStore(CellStore& store);

// Picture n (1-based) of an Office document as its converter registered it.
struct PictureRegistry {
    std::array<int, kPictureEntries> pic_type{}, pic_pos{}, pic_size{};
};

}  // namespace convert
