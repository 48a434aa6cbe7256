#include "convert/excel/biff_text.h"

#include <algorithm>

namespace convert::excel {

LineWidths cleanCellText(std::uint8_t* text, int n) {
    LineWidths widths;
    // Nearly every text has no control byte, which all the bytes changed
    // here are: then it is one line as it stands.
    if (std::none_of(text, text + std::max(n, 0), [](std::uint8_t ch) { return ch < 0x20; })) {
        widths.longest = widths.last = std::max(n, 0);
        return widths;
    }
    bool blanked = false;
    for (int i = 0; i < n; ++i) {
        std::uint8_t& ch = text[i];
        if (ch == 0x02) blanked = true;
        if (blanked || ch == '\t' || ch == kLineMark) ch = ' ';
        if (ch == '\n') {
            ch = kLineMark;
            widths.last = 0;
            continue;
        }
        widths.longest = std::max(widths.longest, ++widths.last);
    }
    return widths;
}

}  // namespace convert::excel
