#pragma once
// The Word text writer: lays the word text stream out into the conversion
// buffer. Ordinary lines are copied with their marks replaced (a drawing
// anchor as a white square, a line mark as a white diamond, the field
// characters as "#", "[" and "]", a picture anchor as the next picture's
// label: "[Image%d]" with "JPG" or "PNG", "[WorkSheet]" for other data).
// Table rows, recognised by the cell-mark codes, are drawn as fixed-pitch
// rows on a canvas: each cell gets the columns its table definition gives
// it, long cell text wraps inside its cell, and with htmlOpt 1 the table
// is framed with "+" and "-" lines and its cells separated by "|".
//
// Stream codes: 7 cell end (2 and 6 also end a cell inside a row), 6 row
// end with more rows, 3 the last row, 5 the cell mark of an unformatted
// paragraph, 4 a paragraph end inside a cell; a byte 26 to 125 right after
// 3 or 6 names the row's definition (t mod 100 = byte - 26).

#include "convert/conversion.h"
#include "convert/word/paragraph_runs.h"
#include "convert/word/text_stream.h"

#include <vector>

namespace convert::word {

// Appends the laid-out stream at the sink's position and returns the index
// after the last picture taken (from picStart on); stops 1,000 bytes short
// of outdata. In the text source view of a Word file the stream is shown
// raw instead, line by line, and the result is 0.
int WriteWordTextStream(Conversion& c, const WordTextStream& stream, std::vector<TableDef>& defs, int picStart);

}  // namespace convert::word
