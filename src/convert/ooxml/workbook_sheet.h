#pragma once
// One worksheet part of an Office Open XML spreadsheet into the cell
// store: the column widths of its cols and sheetFormatPr elements, then
// its cells in document order, one entry per value (shared strings from
// the pool of workbook_parts.h, formula texts as they stand, everything
// else by its number format, cell_value.h). A cell's column comes from
// the letters of its reference, or counts on from the cell before; its
// row from its row element. Rows and columns past the sheet limits are
// held at the last row and column.

#include "convert/ooxml/cell_value.h"
#include "convert/ooxml/workbook_parts.h"
#include "convert/sheet/cell_store.h"

#include <string_view>

namespace convert::ooxml {

// The first cell whose built-in number format this program has no form of
// its own for, and how many there were.
struct UnsupportedFormats {
    int count = 0;
    int id = 0, sheet = 0, row = 0, column = 0;
};

struct SheetReading {
    CellStore& store;
    WorkbookTables& tables;
    ValueSettings values;
    int capacity = 0;  // entries the sheets may fill
    int index = 0;     // the next entry, continued from sheet to sheet
    UnsupportedFormats unsupported;
};

// Reads worksheet `n` (1-255) from its Shift-JIS text; the cells go to
// entries from r.index on, up to the capacity.
void readWorksheet(std::string_view text, int n, SheetReading& r);

// Writes an entry's text into planes 1..length of cell_text with a zero
// after it, and its cell_len and cell_code.
void storeEntry(CellStore& store, int index, const char* text, int length, int cellLen, int code);

}  // namespace convert::ooxml
