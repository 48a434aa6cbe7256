#pragma once
// HTML pages and spreadsheet XML parts as text for the text pane
// (markup_pass.h says what the text holds). Both write from the start of
// the conversion buffer, read in_buf up to `size` (never past its end)
// and return the text's length; read_pos and out_pos start at 0.
//
// Each call takes a table grid of 646 x n_tbl bytes for its time; when
// that memory is not there, the text is the memory message with the
// site code " 015" (HTML) or " 014" (XML), appended where the output
// stood, and nothing is converted.

#include "convert/conversion.h"

namespace convert::html {

// htmlOpt: 1 a bar after each table column, 2 the byte 0x08, else a
// blank. With the text source view (src_view 2) the markup itself.
int HtmlToText(Conversion& c, int htmlOpt, int size);
// The same engine with "sheetData", "row" and "c" as the table, its rows
// and its cells, 48 columns at most; no source form.
int XmlToText(Conversion& c, int htmlOpt, int size);

// The converter table's entries: the text's length becomes out_pos.
void convertHtmlFile(Conversion& c);
void convertXmlFile(Conversion& c);

}  // namespace convert::html
