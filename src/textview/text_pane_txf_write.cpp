// The trailer a formatted-text save appends to the body: the control's
// character formats walked line by line against the base format (the
// face, height and colour the whole text was given), each stretch that
// differs written as a run record; whole lines of one format that follow
// each other share one record. The line spacing is written where it
// changes. The trailer goes into the document's text buffer after the
// body read back (text_pane_read_back.cpp); the control is not changed.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "textview/text_pane_model.h"
#include "textview/txf_markup.h"

#include <algorithm>

namespace {

using textview::txf::Record;

// The base font takes slot 0, so at most 20 other faces fit; the last slot, 20, is written as the
// letter K.
constexpr std::size_t kMaxFaces = 21;
// Added to the b of a whole-line record while the walk runs. Lengths are capped at 999, so a b
// above 999 can only be such a record.
constexpr int kWholeLine = 1000;
constexpr int kMaxLines = 9999;
constexpr int kMultipleRule = 5;

// One letter covers bold and italic, the next underline and strikeout: bold with strikeout gives
// "Bs", plain text "__".
std::string styleChars(const textview::CharFormat& f) {
    const char s1 = f.bold && f.italic ? 'I' : f.bold ? 'B' : f.italic ? 'i' : '_';
    const char s2 = f.underline && f.strikeOut ? 'S' : f.underline ? 'U' : f.strikeOut ? 's' : '_';
    return {s1, s2};
}

}  // namespace

// What a character shows, as the trailer compares it.
struct TextPaneModel::TxfLook {
    textview::CharFormat format;
    // 0 also stands for the pane's own background, which TxfLookAt folds into it, so the base look
    // matches without setting it.
    COLORREF background = 0;
    bool operator==(const TxfLook&) const = default;
};

struct TextPaneModel::TxfWriting {
    TxfLook base;
    int sizeOffset = 0;  // display height minus the size written
    std::vector<std::string> fonts;
    std::vector<Record> records;
    // It is -1 when the last record cannot be extended: at the start, after a spacing record and
    // after a run covering part of a line.
    int groupFirstLine = -1;  // the first line of the last whole-line record
};

std::string TextPaneModel::WriteTxfMarkup() {
    // The walk selects character by character: unseen, and the selection
    // and the wrapping come back afterwards.
    const bool wrapped = m_control.IsWrapToWindow();
    // Wrapping goes off before any position or line number is read, because all records count
    // lines and columns from the control's line starts.
    if (wrapped) m_control.SetWrapToWindow(false);
    long selStart = 0, selEnd = 0;
    m_control.GetSel(selStart, selEnd);
    m_control.HideSelection(true);
    TxfWriting w;
    // Must be the first entry: new faces get their slot from their place in this list, and slot 0
    // belongs to the base font.
    w.fonts.push_back(TxfBaseFontEntry());
    w.base.format.face = char_format.face;
    w.base.format.heightTwips = text_height;
    w.base.format.color = view_kind == convert::kKindRichText ? COLORREF{0} : char_format.color;
    // Example: shown at 240 with a nominal height of 200, the offset is 40, and a run shown at 320
    // is written as 280.
    w.sizeOffset = text_height - char_format.heightTwips;
    w.records.push_back(TxfColourRecord(m_doc.tx_back, m_doc.tx_back != m_doc.back[0] ? "SB__*___" : "SD__*___"));
    const std::string defaultKind = m_doc.tx_color != m_doc.txchar ? "SC" : "SD";
    w.records.push_back(
        TxfColourRecord(m_doc.tx_color, defaultKind + textview::txf::sizeCode(char_format.heightTwips) + "*___"));
    int previousSpacing = -1;
    const int lines = std::min(m_control.GetLineCount(), kMaxLines);
    for (int line = 0; line < lines; ++line) {
        const long start = m_control.LineIndex(line);
        const int spacing = TxfSpacingValue(start);
        if (spacing != previousSpacing) {
            const std::string digits = textview::txf::sizeCode(spacing);
            w.records.push_back({line * textview::txf::kLineFactor, 1, ' ', "SS" + digits + "____"});
            // The spacing record is now the last one, and AddTxfRun extends only the last record,
            // so the open group has to end here.
            w.groupFirstLine = -1;
        }
        previousSpacing = spacing;
        WriteTxfLineRuns(line, start, LineEndChar(line), w);
    }
    m_control.SetSel(selStart, selEnd);
    m_control.HideSelection(false);
    if (wrapped) m_control.SetWrapToWindow(true);
    // Takes the whole-line mark off again: 1250 becomes 250. Colour records stay as they are,
    // since their b is a red value of at most 255.
    for (Record& r : w.records)
        if (r.b > 999) r.b = std::min(r.b - kWholeLine, 999);
    return textview::txf::writeTrailer(w.fonts, w.records);
}

std::string TextPaneModel::TxfBaseFontEntry() const {
    std::string face = char_format.face;
    // A face name outside 2 to 50 characters is replaced by one of the document's two fonts,
    // chosen by alt_font.
    if (face.size() < 2 || face.size() > 50) face = alt_font == 1 ? m_doc.profnt : m_doc.tblfnt;
    if (!textview::txf::endsInFontCode(face))
        face += CPkdDoc::LogFontToFontCode(static_cast<BYTE>(char_format.charSet), char_format.pitchAndFamily);
    return face;
}

// Reuses the position fields for the colour: red 255, green 128, blue 64 gives a = 64128 and b =
// 255.
Record TextPaneModel::TxfColourRecord(COLORREF colour, const std::string& tag) {
    const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return {blue * 1000 + green, red, ' ', tag};
}

// The line spacing of the paragraph at `pos` in the trailer's terms.
int TextPaneModel::TxfSpacingValue(long pos) const {
    if (m_doc.line_sp_lead) return m_control.CharHeightAt(pos);
    const textview::ParagraphFormat p = m_control.LineSpacingAt(pos);
    // Rules 0, 1 and 2 need no measure of their own and give 0, 20 and 40.
    if (p.lineSpacingRule < 3) return p.lineSpacingRule * 20;
    // Values up to 40 pass unchanged and larger ones are multiplied by 12: 30 stays 30, 50 becomes
    // 600.
    if (p.lineSpacingRule == kMultipleRule) return p.lineSpacingTwips > 40 ? p.lineSpacingTwips * 12 : p.lineSpacingTwips;
    return std::max(p.lineSpacingTwips - 5, 0);
}

// Moves the control's selection although the method is const; WriteTxfMarkup saves it before the
// walk and restores it afterwards.
TextPaneModel::TxfLook TextPaneModel::TxfLookAt(long pos) const {
    m_control.SetSel(pos, pos + 1);
    TxfLook look{m_control.GetSelectionCharFormat(), m_control.BackColorAt(pos)};
    COLORREF& c = look.format.color;
    // Colours 0 to 4 count as black, so such a near-black does not start a run against the black
    // base of rich text.
    if ((c & 0xFFFFFF) < 5) c = 0;
    if (c == m_doc.mark_color + 1 || c == m_doc.mark_color + 2) c = m_doc.tx_color;
    if (look.background == m_doc.tx_back) look.background = 0;
    return look;
}

void TextPaneModel::WriteTxfLineRuns(int line, long start, long end, TxfWriting& w) {
    if (end - start < 2) return;
    long runStart = -1;
    TxfLook run;
    // Runs one step past the last character so that a run still open at the line's end is closed;
    // no look is read there.
    for (long pos = start; pos <= end; ++pos) {
        const TxfLook look = pos < end ? TxfLookAt(pos) : TxfLook{};
        // Closing comes before opening, so the character that ends one run can start the next.
        // With a line start of 100 and bold at 103 to 105, the run closes at 106 with column 3 and
        // length 3.
        if (runStart >= 0 && (pos == end || !(look == run))) {
            AddTxfRun(line, runStart - start, pos - runStart, pos == end && runStart == start, run, w);
            runStart = -1;
        }
        if (runStart < 0 && pos < end && !(look == w.base)) {
            runStart = pos;
            run = look;
        }
    }
}

void TextPaneModel::AddTxfRun(int line, long column, long length, bool wholeLine, const TxfLook& look, TxfWriting& w) {
    std::string tag;
    const COLORREF colour = look.format.color;
    tag += colour == m_doc.tx_color ? "__" : textview::txf::colourCode(colour);
    tag += look.format.heightTwips == w.base.format.heightTwips
               ? "__"
               : textview::txf::sizeCode(std::max(look.format.heightTwips - w.sizeOffset, 0));
    tag += TxfFontCode(look.format.face, w);
    tag += styleChars(look.format);
    const char mark = look.background == 0
                          ? ' '
                          : textview::txf::backgroundLetter(look.background, m_doc.clr_codes, m_doc.clr_letters);
    const int a = line * textview::txf::kLineFactor + static_cast<int>(std::min(column, 999L));
    if (wholeLine && w.groupFirstLine >= 0 && w.records.back().tag == tag && w.records.back().mark == mark) {
        // Measured from the start of the group's first line, so the line ends between are
        // included: first line at 100, this one at 150 with length 30 gives 80, stored as 1080.
        // From 1000 on a new record is begun.
        const long covered = m_control.LineIndex(line) + length - m_control.LineIndex(w.groupFirstLine);
        if (covered < kWholeLine) {
            w.records.back().b = kWholeLine + static_cast<int>(covered);
            return;
        }
    }
    w.records.push_back({a, static_cast<int>(std::min(length, 999L)) + (wholeLine ? kWholeLine : 0), mark, tag});
    w.groupFirstLine = wholeLine ? line : -1;
}

std::string TextPaneModel::TxfFontCode(const std::string& face, TxfWriting& w) const {
    if (face == w.base.format.face) return "__";
    const std::string builtIn = textview::txf::builtInCode(face);
    if (!builtIn.empty()) return builtIn;
    auto it = std::find_if(w.fonts.begin(), w.fonts.end(),
                           [&](const std::string& f) { return textview::txf::faceWithoutCode(f) == face; });
    if (it == w.fonts.end()) {
        // With the list full, a further face is written like the base font instead of getting a
        // slot.
        if (w.fonts.size() >= kMaxFaces) return "__";
        w.fonts.push_back(face);
        // The push may move the vector's storage, so the iterator is taken afresh.
        it = w.fonts.end() - 1;
    }
    const int slot = static_cast<int>(it - w.fonts.begin());
    // Slot 3 gives "F3", slot 12 gives "FC".
    return {'F', static_cast<char>(slot < 10 ? '0' + slot : 'A' + slot - 10)};
}
