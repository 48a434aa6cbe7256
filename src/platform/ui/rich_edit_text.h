#pragma once
// Text across the control's interface: Shift-JIS bytes outside, Qt's
// document text inside. Inside, a paragraph end is U+2029 (as Qt reports a
// selection) or a block boundary, a soft line break U+2028; outside they
// are CR and 0x0B.

#include "platform/encoding.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ui::rich_edit {

// Shift-JIS text to put in: cut at the first NUL, CR LF, CR and LF as '\n'
// (one paragraph end each, as QTextCursor::insertText reads '\n'), 0x0B as
// U+2028.
QString textIn(std::string_view sjis);
// Document text (U+2029 paragraph ends, U+2028 soft breaks) to Shift-JIS.
// One encoder per control: the line queries convert a line at a time, and
// opening a converter for each would cost more than the conversion.
class SjisEncoder {
public:
    std::string encode(const QString& text);

private:
    platform::Iconv m_toSjis{"CP932", "UTF-16LE"};
};
// The largest prefix of at most `max` bytes that ends on a character
// boundary.
std::size_t cutAtChar(std::string_view sjis, std::size_t max);

}  // namespace platform::ui::rich_edit
