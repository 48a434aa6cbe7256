#pragma once
// The display text of a workbook's number cells, made from the bytes of
// the stored value by integer arithmetic: the IEEE-754 double of NUMBER
// and FORMULA records and the 30-bit RK value of RK and MULRK records.
// A cell's XF gives its number format; FORMAT records are classified by a
// scan of their text (plain, grouped, yen, percent, date) and the built-in
// formats are preset. The texts are made for a narrow text table: numbers
// of bounded width with grouping, a yen mark, sign and decimals, a scale
// suffix (":E3", ":E6", ":E9", ":ER") for very large values, and fixed
// forms for dates ("'YY-MM-DD", with " hh:mm"), times and percents. Only
// the date goes through floating point, for its calendar fields.

#include <array>
#include <cstdint>

namespace convert::excel {

inline constexpr int kFormatEntries = 2048;
inline constexpr int kUnset = 0xFFFF;

// Classes of a number format.
inline constexpr int kClassPlain = 2;
inline constexpr int kClassGrouped = 5;
inline constexpr int kClassYen = 6;
inline constexpr int kClassPercent = 9;
inline constexpr int kClassDate = 14;

// Cell codes of the texts made here, besides 9000 + width for numbers.
inline constexpr int kCodeNumber = 9000;
inline constexpr int kCodeNoValue = 9002;  // '--': a formula whose result is no number
inline constexpr int kCodePercent = 9007;

struct NumberFormats {
    std::array<int, kFormatEntries> xf_format;        // format index of the n-th XF
    std::array<int, kFormatEntries> format_class;     // class of each format index
    std::array<int, kFormatEntries> format_decimals;  // decimal places of each format index
    int xf_count = 0;
    bool date_1904 = false;

    NumberFormats() { preset(); }
    // Everything unset but the built-in formats.
    void preset();
};

// Classifies the format `index` of a FORMAT record by its text of `length`
// bytes; `option` is the text's option byte (1 UTF-16, whose zero high
// bytes the scan meets as they stand).
void classifyFormat(NumberFormats& formats, int index, unsigned option, const std::uint8_t* text, int length);

// The settings that change the texts: col_width 10 and above is the cell
// export (no grouping, general precision); xls_colmode 1 to 5 forces 0 to 4
// decimals.
struct NumberView {
    int col_width = 0;
    int xls_colmode = 0;
};

struct NumberText {
    char text[31] = {};
    int width = 0;  // characters of text
    int code = 0;   // the slot's cell code; 0 an empty slot
};

// The text of one value: `value` holds the 8 bytes of a double, or for
// `rk` the 4 bytes of an RK value. `formula` marks a FORMULA result.
NumberText numberCellText(const NumberFormats& formats, NumberView view, bool formula, int xf, const std::uint8_t* value,
                          bool rk);

}  // namespace convert::excel
