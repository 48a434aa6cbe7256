#include "convert/excel/biff_text.h"

#include <algorithm>

namespace convert::excel {

LineWidths cleanCellText(std::uint8_t* text, int n) {
    LineWidths widths;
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
