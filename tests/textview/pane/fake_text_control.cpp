// The fake control's text, selection, lines and formats.
#include "textview/pane/fake_text_control.h"

#include "platform/sjis.h"

#include <algorithm>
#include <cctype>

namespace test {

namespace {

// Double-byte codes are held as one number with the lead byte in the high half, so any code above
// 0xFF stands for two bytes of text.
constexpr std::uint16_t kFullWidthBlank = 0x8140;
constexpr std::uint16_t kFullWidthBox = 0x81A0;
constexpr std::uint16_t kSingleByteBox = 0x7F;
// SetParagraphFormat cuts its tab list to this many, and TabStopsAt pads to it, so the two must
// use the same number.
constexpr std::size_t kTabStops = 32;

// The high byte goes out first, so 0x8140 becomes the bytes 81 40, while a code up to 0xFF becomes
// a single byte.
void appendCode(std::string& out, std::uint16_t code) {
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

}  // namespace

// Text set before the first SetTextFont takes its height from this preset, so it has to start out
// equal to the font's.
FakeTextControl::FakeTextControl() { m_presetChar.heightTwips = m_font.heightTwips; }

// Turns bytes into one Char per character, each a copy of `format` with its own code. Text ends at
// the first NUL. CR, LF and CR LF all become a single '\r', so "a\r\nb" gives three characters and
// positions count characters, not bytes.
std::vector<FakeTextControl::Char> FakeTextControl::CharsOf(std::string_view sjis, const Char& format) {
    sjis = sjis.substr(0, sjis.find('\0'));
    std::vector<Char> chars;
    chars.reserve(sjis.size());
    for (std::size_t i = 0; i < sjis.size();) {
        Char c = format;
        const std::size_t len = platform::charLength(sjis, i);
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(sjis[at]); };
        c.code = len == 2 ? static_cast<std::uint16_t>(byte(i) << 8 | byte(i + 1)) : byte(i);
        if (c.code == '\n') c.code = '\r';
        // CR LF is one paragraph end.
        i += c.code == '\r' && sjis[i] == '\r' && i + 1 < sjis.size() && sjis[i + 1] == '\n' ? 2 : len;
        chars.push_back(c);
    }
    return chars;
}

// Takes the content as it is. `paragraphs` must hold one entry more than there are '\r'
// characters, because ParagraphOf counts those characters and its result indexes the list
// directly.
void FakeTextControl::Load(Content content) {
    m_chars = std::move(content.chars);
    m_paragraphs = std::move(content.paragraphs);
    m_anchor = m_caret = 0;
    m_firstVisible = 0;
    m_modified = true;
    ++m_textVersion;
    m_linesValid = false;
}

void FakeTextControl::SetWindowText(std::string_view sjis) {
    Content content{CharsOf(sjis, m_presetChar), {}};
    const auto ends = std::count_if(content.chars.begin(), content.chars.end(), [](const Char& c) { return c.code == '\r'; });
    // The text after the last '\r' is a paragraph too, even when empty: "a\rb" has one end and two
    // paragraphs, and an empty text has one.
    content.paragraphs.assign(static_cast<std::size_t>(ends) + 1, m_presetParagraph);
    Load(std::move(content));
}

long FakeTextControl::Clamp(long pos) const { return std::clamp<long>(pos, 0, GetTextLength()); }

// A negative cpMin drops the selection at the caret, and a negative cpMax selects to the end of
// the text. The anchor may lie after the caret; GetSel puts the two in order.
void FakeTextControl::SetSel(long cpMin, long cpMax) {
    if (cpMin < 0) {
        m_anchor = m_caret;
        return;
    }
    m_anchor = Clamp(cpMin);
    m_caret = cpMax < 0 ? GetTextLength() : Clamp(cpMax);
}

void FakeTextControl::GetSel(long& cpMin, long& cpMax) const {
    cpMin = std::min(m_anchor, m_caret);
    cpMax = std::max(m_anchor, m_caret);
}

// The format new text takes at `pos`: that of the character before it, of the first character at
// position 0, or the preset in an empty text. The code in the result is the neighbour's, so
// callers use only the format.
FakeTextControl::Char FakeTextControl::FormatAt(long pos) const {
    if (m_chars.empty()) return m_presetChar;
    Char c = m_chars[static_cast<std::size_t>(pos > 0 ? pos - 1 : 0)];
    // Without this, a real box inserted after a marked blank would inherit the mark, and
    // MarkWideBlanks would later turn it into a blank.
    c.wideBlankMark = false;
    return c;
}

// Counts the '\r' characters before `pos`, so a '\r' itself still belongs to the paragraph it
// ends.
std::size_t FakeTextControl::ParagraphOf(long pos) const {
    const auto end = m_chars.begin() + Clamp(pos);
    return static_cast<std::size_t>(std::count_if(m_chars.begin(), end, [](const Char& c) { return c.code == '\r'; }));
}

// The one place where characters and paragraphs are edited together, keeping one paragraph more
// than there are '\r' characters. The caret ends after the inserted text.
void FakeTextControl::Replace(long from, long to, std::vector<Char> chars) {
    from = Clamp(from);
    to = Clamp(to);
    if (from > to) std::swap(from, to);
    const auto isEnd = [](const Char& c) { return c.code == '\r'; };
    const auto first = m_chars.begin() + from;
    // Both counts and the paragraph index describe the text before the edit, so they are taken
    // before m_chars changes.
    const auto removed = std::count_if(first, m_chars.begin() + to, isEnd);
    const auto added = std::count_if(chars.begin(), chars.end(), isEnd);
    // The paragraphs joined by the removal and split by the insertion keep
    // the format of the first.
    const std::size_t paragraph = ParagraphOf(from);
    const auto at = m_paragraphs.begin() + static_cast<long>(paragraph) + 1;
    const Paragraph kept = m_paragraphs[paragraph];
    // Replacing positions 1 to 4 of "a\rb\rc" with one '\r' removes two ends and adds one:
    // paragraphs 1 and 2 go, one copy of paragraph 0 comes in, and "a\rc" is left with two.
    m_paragraphs.insert(m_paragraphs.erase(at, at + removed), static_cast<std::size_t>(added), kept);
    const long count = static_cast<long>(chars.size());
    m_chars.insert(m_chars.erase(first, m_chars.begin() + to), chars.begin(), chars.end());
    m_anchor = m_caret = from + count;
    if (from != to || count > 0) m_modified = true;
    ++m_textVersion;
    m_linesValid = false;
    // A shorter text may no longer have the line that was at the top of the view.
    m_firstVisible = std::min(m_firstVisible, std::max(0, GetLineCount() - 1));
}

// `canUndo` only chooses which counter rises; the edit is the same. The format is read before the
// old text goes.
void FakeTextControl::ReplaceSel(std::string_view sjis, bool canUndo) {
    ++(canUndo ? undoableReplaces : plainReplaces);
    long from = 0, to = 0;
    GetSel(from, to);
    Replace(from, to, CharsOf(sjis, FormatAt(from)));
}

// Rebuilt on demand after an edit has cleared m_linesValid. The first entry is 0 even for an empty
// text, and a text that closes with a line end gets a last, empty line starting at its length.
const std::vector<long>& FakeTextControl::LineStarts() const {
    if (m_linesValid) return m_lineStarts;
    m_lineStarts.assign(1, 0);
    for (std::size_t i = 0; i < m_chars.size(); ++i)
        if (EndsLine(m_chars[i])) m_lineStarts.push_back(static_cast<long>(i) + 1);
    m_linesValid = true;
    return m_lineStarts;
}

// Line -1 means the caret's line; any other line outside the text gives -1.
int FakeTextControl::LineIndex(int line) const {
    if (line == -1) line = static_cast<int>(LineFromChar(-1));
    const std::vector<long>& starts = LineStarts();
    if (line < 0 || line >= static_cast<int>(starts.size())) return -1;
    return static_cast<int>(starts[static_cast<std::size_t>(line)]);
}

long FakeTextControl::LineFromChar(long pos) const {
    const std::vector<long>& starts = LineStarts();
    const long at = pos < 0 ? m_caret : Clamp(pos);
    return static_cast<long>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
}

std::string FakeTextControl::GetLine(int line, int maxBytes) const {
    const std::vector<long>& starts = LineStarts();
    if (line < 0 || line >= static_cast<int>(starts.size()) || maxBytes <= 0) return {};
    const std::size_t n = static_cast<std::size_t>(line);
    // The range runs to the next line's start, so the character that ends the line is part of the
    // result.
    const long end = n + 1 < starts.size() ? starts[n + 1] : GetTextLength();
    std::string bytes;
    for (long i = starts[n]; i < end; ++i) {
        const std::uint16_t code = m_chars[static_cast<std::size_t>(i)].code;
        // Never half a double-byte character.
        if (bytes.size() + (code > 0xFF ? 2 : 1) > static_cast<std::size_t>(maxBytes)) break;
        appendCode(bytes, code);
    }
    return bytes;
}

long FakeTextControl::ReadLine(int line, int maxBytes, std::string* bytes) const {
    *bytes = GetLine(line, maxBytes);
    // A negative line is answered here, because LineIndex would take -1 as the caret's line.
    return line < 0 ? -1 : LineIndex(line);
}

void FakeTextControl::LineScroll(int lines, int) {
    // The last line stops at the bottom of the view: with 10 lines and 4 visible, the top line is
    // at most 6.
    const int last = std::max(0, GetLineCount() - std::max(visibleLines, 1));
    m_firstVisible = std::clamp(m_firstVisible + lines, 0, last);
}

std::string FakeTextControl::Text() const {
    std::string text;
    for (const Char& c : m_chars) appendCode(text, c.code);
    return text;
}

std::string FakeTextControl::GetTextRange(long from, long to) const {
    from = Clamp(from);
    // A negative `to` means the end of the text; a range that is empty or reversed gives no bytes.
    to = to < 0 ? GetTextLength() : Clamp(to);
    std::string bytes;
    for (long i = from; i < to; ++i) appendCode(bytes, m_chars[static_cast<std::size_t>(i)].code);
    return bytes;
}

// Returns the first match lying wholly within the range, or -1 with *matchEnd at -1 as well.
long FakeTextControl::FindText(long from, long to, std::string_view sjis, bool matchCase, bool wholeWord,
                               long* matchEnd) const {
    *matchEnd = -1;
    from = Clamp(from);
    to = to < 0 ? GetTextLength() : Clamp(to);
    // The needle is normalised as the text was, so a searched CR LF matches the single '\r' held
    // here.
    const std::vector<Char> needle = CharsOf(sjis, Char{});
    if (needle.empty()) return -1;
    const auto same = [matchCase](std::uint16_t a, std::uint16_t b) {
        // Case is folded for ASCII only; other codes must be equal.
        if (matchCase || a > 0x7F || b > 0x7F) return a == b;
        return std::tolower(a) == std::tolower(b);
    };
    const auto wordChar = [this](long i) {
        if (i < 0 || i >= GetTextLength()) return false;
        const std::uint16_t c = m_chars[static_cast<std::size_t>(i)].code;
        return c > 0xFF || std::isalnum(c) || c == '_';
    };
    const long n = static_cast<long>(needle.size());
    for (long at = from; at + n <= to; ++at) {
        long k = 0;
        while (k < n && same(m_chars[static_cast<std::size_t>(at + k)].code, needle[static_cast<std::size_t>(k)].code)) ++k;
        // The neighbours are looked up in the whole text, even outside the searched range, so
        // "cat" is no whole word in "cats" when the range stops before the "s". Double-byte
        // characters count as word characters.
        if (k < n || (wholeWord && (wordChar(at - 1) || wordChar(at + n)))) continue;
        *matchEnd = at + n;
        return at;
    }
    return -1;
}

// Changes formats without raising m_textVersion, since the characters stay the same. An empty or
// reversed range changes nothing and does not mark the text modified.
template <typename Apply> void FakeTextControl::Format(long from, long to, Apply apply) {
    from = Clamp(from);
    to = Clamp(to);
    for (long i = from; i < to; ++i) apply(m_chars[static_cast<std::size_t>(i)]);
    if (from < to) m_modified = true;
}

void FakeTextControl::SetTextFont(const textview::TextFont& font) {
    m_font = font;
    const auto apply = [&font](Char& c) {
        c.color = font.color;
        c.heightTwips = font.heightTwips;
    };
    // The preset follows the font so that a later SetWindowText keeps it.
    apply(m_presetChar);
    Format(0, GetTextLength(), apply);
    m_modified = true;
}

void FakeTextControl::SetParagraphFormat(const textview::ParagraphFormat& format) {
    const auto apply = [&format](Paragraph& p) {
        if (format.setTabs) p.tabs.assign(format.tabs.begin(), format.tabs.begin() + std::min(format.tabs.size(), kTabStops));
        p.lineSpacingTwips = format.lineSpacingTwips;
        p.lineSpacingRule = format.lineSpacingRule;
    };
    long from = 0, to = 0;
    GetSel(from, to);
    // Both ends are included: in "a\rb", a selection from 0 to 2 ends at the start of the second
    // paragraph and formats that one as well.
    for (std::size_t p = ParagraphOf(from), last = ParagraphOf(to); p <= last; ++p) apply(m_paragraphs[p]);
    // SetWindowText builds its paragraphs from the preset, so a format set on an empty text
    // carries over to the text set next.
    if (m_chars.empty()) apply(m_presetParagraph);
    m_modified = true;
}

std::vector<int> FakeTextControl::TabStopsAt(long pos, bool* defaultTabs) const {
    const std::vector<int>& tabs = m_paragraphs[ParagraphOf(pos)].tabs;
    if (defaultTabs) *defaultTabs = tabs.empty();
    // The result has a fixed length with unused stops at 0. The copy below has no bound of its own
    // and relies on a paragraph holding at most kTabStops tabs.
    std::vector<int> stops(kTabStops, 0);
    std::copy(tabs.begin(), tabs.end(), stops.begin());
    return stops;
}

textview::ParagraphFormat FakeTextControl::LineSpacingAt(long pos) const {
    const Paragraph& p = m_paragraphs[ParagraphOf(pos)];
    textview::ParagraphFormat format;
    format.lineSpacingTwips = p.lineSpacingTwips;
    format.lineSpacingRule = p.lineSpacingRule;
    return format;
}

int FakeTextControl::CharHeightAt(long pos) const {
    return pos >= 0 && pos < GetTextLength() ? m_chars[static_cast<std::size_t>(pos)].heightTwips : FormatAt(pos).heightTwips;
}

// The selection moves to the range and stays there, as it does in the back colour and underline
// setters.
void FakeTextControl::SetRangeColor(long from, long to, COLORREF color) {
    SetSel(from, to);
    Format(from, to, [color](Char& c) { c.color = color; });
}

void FakeTextControl::SetRangeBackColor(long from, long to, COLORREF color) {
    SetSel(from, to);
    Format(from, to, [color](Char& c) { c.back = color; });
}

COLORREF FakeTextControl::BackColorAt(long pos) const {
    return pos >= 0 && pos < GetTextLength() ? m_chars[static_cast<std::size_t>(pos)].back : 0;
}

void FakeTextControl::SetRangeUnderline(long from, long to, bool underline) {
    SetSel(from, to);
    Format(from, to, [underline](Char& c) { c.underline = underline; });
}

textview::CharFormat FakeTextControl::GetSelectionCharFormat() const {
    long from = 0, to = 0;
    GetSel(from, to);
    // A selection of mixed formats is reported by its first character.
    const Char c = from < to ? m_chars[static_cast<std::size_t>(from)] : FormatAt(from);
    textview::CharFormat format;
    format.heightTwips = c.heightTwips;
    format.color = c.color;
    format.underline = c.underline;
    return format;
}

void FakeTextControl::SetSelectionCharFormat(const textview::CharFormat& format) {
    long from = 0, to = 0;
    GetSel(from, to);
    // With only a caret there is nothing to format, and the preset is left alone.
    Format(from, to, [&format](Char& c) {
        c.heightTwips = format.heightTwips;
        c.color = format.color;
        c.underline = format.underline;
    });
}

void FakeTextControl::ChangeSelectionCharFormat(const textview::CharFormatChange& change) {
    if (!change.heightTwips) return;
    long from = 0, to = 0;
    GetSel(from, to);
    Format(from, to, [&change](Char& c) { c.heightTwips = *change.heightTwips; });
}

bool FakeTextControl::UnderlinedAt(long pos) const {
    return pos >= 0 && pos < GetTextLength() ? m_chars[static_cast<std::size_t>(pos)].underline : FormatAt(pos).underline;
}

void FakeTextControl::RelayoutWholeText() {
    // The control cuts all and pastes it back: the same text, changed.
    m_modified = true;
    ++m_textVersion;
    // The characters do not change, so the cached line starts stay valid.
    m_anchor = m_caret = 0;
}

// Swaps blanks for visible boxes, or back again. Each pair has the same byte width, so positions
// and byte lengths hold. Hiding needs the same `singleByte` as showing did, as it selects the
// pair.
void FakeTextControl::MarkWideBlanks(long from, long to, bool show, bool singleByte) {
    const std::uint16_t blank = singleByte ? ' ' : kFullWidthBlank;
    const std::uint16_t box = singleByte ? kSingleByteBox : kFullWidthBox;
    for (long i = Clamp(from), end = Clamp(to); i < end; ++i) {
        Char& c = m_chars[static_cast<std::size_t>(i)];
        // When hiding, only boxes carrying the mark turn back, so a box that belongs to the text
        // survives. When showing, characters already marked are passed over.
        if (c.code != (show ? blank : box) || c.wideBlankMark == show) continue;
        c.code = show ? box : blank;
        c.wideBlankMark = show;
        m_modified = true;
        ++m_textVersion;
    }
}

}  // namespace test
