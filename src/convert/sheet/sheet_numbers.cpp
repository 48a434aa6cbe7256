/*
 * Builds the number and bracket text that the sheet headings share.
 */
#include "convert/sheet/sheet_numbers.h"

namespace convert::sheet {

std::string padded(int n, int width) {
    std::string digits = std::to_string(n);
    // Longer numbers stay whole: in width 2, 7 becomes " 7" and 123 stays "123".
    if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

std::string sheetBracket(std::string_view lead, int shown) { return std::string(lead) + "[Sheet" + padded(shown, 2) + "]"; }

}  // namespace convert::sheet
