#pragma once
// How a cell's sheet number becomes the sheet the output shows: the newer
// workbooks (sheet_format 16, and xlsx whatever the format) count sheets
// from 0, the older ones (8) from 1; any other format is one sheet.

#include <string>
#include <string_view>

namespace convert::sheet {

inline constexpr int kNewerFormat = 16;
inline constexpr int kOlderFormat = 8;

// The number the heading shows for sheet `sheet`.
constexpr int shownSheetNumber(int format, int sheet, bool xlsx) { return format == kNewerFormat || xlsx ? sheet + 1 : sheet; }

// Whether a cell of a higher sheet number `sheet` opens a sheet of its own.
constexpr bool startsSheet(int format, int sheet, bool xlsx) {
    return format == kNewerFormat || xlsx || (format == kOlderFormat && sheet > 1);
}

// Whether sheet `shown` has an entry in sheet_names.
constexpr bool hasNameEntry(int shown) { return shown >= 1 && shown <= 255; }

// `n` in decimal, right-aligned in `width` characters as printf's %*d.
std::string padded(int n, int width);

// "[Sheet%2d]" with `shown`, after `lead` ("!*" in the cell export).
std::string sheetBracket(std::string_view lead, int shown);

}  // namespace convert::sheet
