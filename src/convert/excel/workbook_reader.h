#pragma once
// The record reader of binary workbooks: Excel 97-2003 (BIFF8) and Excel
// 5.0/95 (BIFF5/7) workbook streams, and bare BIFF3/4 worksheet files,
// read in the BIFF5 manner. It walks the records once, forward, and fills
// the cell store with one entry per text or number cell: row, column,
// sheet, and a slot with the cell's display text (number_text.h for
// numbers, biff_string.h for BIFF8 strings). Sheets are told apart by the
// cells' rows and by PHONETIC records, not by BOF records; the column
// widths come from DEFCOLWIDTH, DIMENSIONS and COLINFO. The drawing
// records go to drawing_objects.h. The only writes into the input are the
// boundary markers over CONTINUE headers.
//
// A record that runs past the data, a length over 25,600 bytes, a record
// of type 0 and length 0 or the start of a compound-file header end the
// walk with what was read. Cells and slots beyond the store's capacity
// are counted but not kept; store_overflow then says so. A shared-string
// table that cannot be read, and a text record over 25,600 bytes, end the
// conversion with a message in place of the sheets.

#include "convert/conversion.h"
#include "convert/excel/drawing_objects.h"

namespace convert::excel {

// Where the workbook stream starts in in_buf: after the compound-file step,
// at the offset its stream table holds; a bare BIFF3/4 file at 0; -1 when
// there is no workbook stream.
int workbookStreamStart(Conversion& c);

// Walks the records from `start`; false when a failure text was written in
// place of the sheets. `bare` marks a BIFF3/4 file without a container.
bool readWorkbook(Conversion& c, DrawingObjects& drawings, int start, bool bare);

// The converter of the binary workbook kind: the record walk and the merge
// of its drawing objects, leaving the store to the sheet output (or
// c.sheetsRefused set when a failure text stands in their place).
void convertWorkbook(Conversion& c);

}  // namespace convert::excel
