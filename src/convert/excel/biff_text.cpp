#include "convert/excel/biff_text.h"

#include "codecs/text/code_point_sjis.h"

#include <algorithm>

namespace convert::excel {

int wideToAnsi(const std::uint16_t* units, int count, char* out, int cap) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) ++i;
        const std::uint16_t code = cp == 0 ? 0 : codecs::text::sjisOfCodePoint(cp);
        const bool unmapped = cp != 0 && code == 0;
        const int length = !unmapped && code > 0xFF ? 2 : 1;
        if (written + length > cap) break;
        if (unmapped) out[written++] = '?';
        else if (length == 2) {
            out[written++] = static_cast<char>(code >> 8);
            out[written++] = static_cast<char>(code & 0xFF);
        } else out[written++] = static_cast<char>(code);
    }
    return written;
}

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
