#pragma once
// The display text of one cell value of an Office Open XML worksheet, made
// from the characters the worksheet holds (a decimal number, a date serial
// or a string) by the cell's format (number_format.h). Numbers are
// rendered from their decimal digits, never through a binary floating-point
// value, so the digits shown are those of the file, rounded half up at the
// shown width; a value written with an exponent is first put in plain
// positional form (the scientific kind keeps it). Dates and times go
// through the calendar fields of the serial (excel/ole_date.h), era forms
// from 明治 to 令和 (令和 from 2019-05-01).
//
// The value starts at `value` and ends at the next '<' or NUL, so the
// rendering reads the loaded part in place. The result is a cell-store
// entry: texts and dates left-aligned (cell code 1000 + L + 1), numbers
// right-aligned (9000 + L), the error values #DIV/0!, #REF! and #VALUE!
// as "--".

#include "convert/ooxml/number_format.h"

namespace convert::ooxml {

inline constexpr int kValueChars = 510;  // the longest text of one entry (n_char's ceiling)
inline constexpr int kNumberChars = 99;  // a number code holds at most 99 characters

struct ValueSettings {
    int col_width = 0;    // 10 and above: no group separators
    int xls_colmode = 0;  // 1-5: the width forced to 0-4 decimals
    int n_char = 157;     // characters of one entry, one less are kept
    bool date1904 = false;
};

// Where the value stands: the text of a v element, or of a t element (an
// inline string, always a text).
enum class ValueElement { Value, InlineText };

struct CellValueText {
    char text[kValueChars + 2];  // only the first length + 1 are set
    int length = 0;  // characters of text
    int code = 0;    // the entry's cell code
    int planes = 0;  // the entry's cell_len
};

CellValueText renderCellValue(const char* value, ValueElement element, CellFormat format, const ValueSettings& settings);

}  // namespace convert::ooxml
