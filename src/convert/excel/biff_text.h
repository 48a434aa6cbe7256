#pragma once
// The text helpers of workbook strings: UTF-16 to the ANSI code page
// (Shift-JIS, codecs/text), and the cleaning every cell text gets before
// it goes into the cell store.

#include "codecs/text/code_point_sjis.h"

#include <cstdint>

namespace convert::excel {

// The line mark of the cell store: a cell's line break.
inline constexpr std::uint8_t kLineMark = 0x0B;

using codecs::text::wideToAnsi;

struct LineWidths {
    int longest = 0;  // characters of the longest line
    int last = 0;     // characters of the last line
};

// Cleans `n` bytes of a cell text in place: TAB and 0x0B become blanks, a
// 0x02 byte and everything after it become blanks, and LF becomes the line
// mark. Returns the line widths of the result.
LineWidths cleanCellText(std::uint8_t* text, int n);

}  // namespace convert::excel
