#pragma once
// The converter of Office Open XML spreadsheets (.xlsx, .xlsm): the
// package's parts are decoded into memory (package_parts.h: the parts are
// read once each, so they never go through the work folder), its workbook
// parts read
// (workbook_parts.h), then every worksheet sheet1.xml, sheet2.xml, ... in
// the order of their file numbers (a gap ends the list) into the cell
// store (workbook_sheet.h), then the drawings of each sheet
// (sheet_drawing.h). The sheet output lays the store out afterwards; the
// reader itself writes into the text only the message of a part it could
// not load, before the sheets.
//
// Cells beyond the store's capacity are not read (the sheet being read is
// cut there and later sheets are left out), so a big sheet costs its part
// text and the fixed store. Cells whose built-in number format this
// program shows as plain numbers are reported on one status line per
// workbook.

#include "convert/conversion.h"

#include <string>

namespace convert::ooxml {

// Fills c.cells from the package at the system path `path`. Returns the
// number of drawing cells (0 or more); -1 when the package cannot be
// opened, -2 when it cannot be unpacked (nothing stored then; what stopped
// the unpacking goes to the status line). The cell count and sheet count
// are the store's; when not even sheet 1 could be read the cell count is 0.
int ConvertXlsxToText(Conversion& c, const std::string& path);

// The converter of the kind: the reader and the object merge, leaving the
// store to the sheet output.
void convertXlsx(Conversion& c);

}  // namespace convert::ooxml
