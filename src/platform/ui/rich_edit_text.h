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
#include <vector>

namespace platform::ui::rich_edit {

// Shift-JIS text to put in: cut at the first NUL, CR LF, CR and LF as '\n'
// (one paragraph end each, as QTextCursor::insertText reads '\n'), 0x0B as
// U+2028.
QString textIn(std::string_view sjis);
// Document text (U+2029 paragraph ends, U+2028 soft breaks) to Shift-JIS.
// One encoder per control: the line queries convert a line at a time, and
// opening a converter for each would cost more than the conversion. A text
// of characters that CP932 holds goes through a table of the converter's
// own answers, the rest through the converter.
class SjisEncoder {
public:
    std::string encode(const QString& text);

private:
    std::string encodeByConverter(const QString& text);

    platform::Iconv m_toSjis{"CP932", "UTF-16LE"};
};
// Where the characters stand that the control's counts depend on, as
// sorted Qt positions: the high halves of surrogate pairs (one position
// for two Qt positions) and the soft line breaks (a display line more).
// The line queries and the position maps look them up instead of reading
// the blocks' texts.
struct TextMarks {
    std::vector<int> surrogates;
    std::vector<int> softBreaks;
    // Adds the marks of text[from, to), which stands at Qt position `base`.
    void scan(const QString& text, int base, int from, int to);
    // Replaces the marks of the old range [from, oldEnd] by `fresh` and
    // moves the later ones by `delta`.
    void splice(int from, int oldEnd, int delta, const TextMarks& fresh);
};
// The largest prefix of at most `max` bytes that ends on a character
// boundary.
std::size_t cutAtChar(std::string_view sjis, std::size_t max);

}  // namespace platform::ui::rich_edit
