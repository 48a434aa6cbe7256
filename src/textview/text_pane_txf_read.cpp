// A formatted text shown formatted: the trailer of the file (its font
// lines and records, textview/txf_markup.h) is applied to the control
// that holds the whole file, run by run, and then cut from the control,
// so that the user sees the body with its colours, sizes, faces, styles
// and line spacing, never the tags. A text without a usable trailer stays
// as it is. Pictures of the trailer ("IM" records) are not shown.
#include "doc/pkd_doc.h"
#include "textview/text_pane_model.h"
#include "textview/txf_markup.h"

#include <algorithm>
#include <optional>

namespace {

using textview::txf::Record;

// Formats the control from the trailer's records and then removes the trailer from it.
// ApplyTxfMarkup parses the document buffer, finds the trailer's line in the control, sets the
// base font and applies the records in file order, so later runs lie over earlier ones. TxfReading
// carries what one record leaves for the next: the size offset, the way columns are counted and an
// open spacing range. Line spacing is collected and applied after the runs. The trailer is cut
// last, because line and character positions are taken while the control still holds the whole
// file.
constexpr int kSpacingRuleLimit = 61;
constexpr int kRuleAtLeast = 3;
constexpr int kRuleExactly = 4;

// Green and blue share field a as decimal thousands: a = 128064 with b = 255 gives blue 128, green
// 64, red 255, that is 0x8040FF.
COLORREF recordColour(const Record& r) {
    const int red = r.b & 0xFF, green = (r.a % 1000) & 0xFF, blue = (r.a / 1000) & 0xFF;
    return static_cast<COLORREF>(red | green << 8 | blue << 16);
}

// The face a font code names: a built-in code, or "F" and a slot of the
// trailer's font table; empty for none.
std::string faceOfCode(std::string_view code, const textview::txf::Trailer& trailer) {
    if (code.size() < 2 || code[0] == '_' || code[0] == '*') return {};
    if (code[0] != 'F') return textview::txf::builtInFace(code);
    const char n = code[1];
    // Digits name slots 0 to 9 and A to K slots 10 to 20, so "FC" is slot 12. Any other character
    // gives no face, and the run keeps the one it has.
    const int slot = n >= '0' && n <= '9' ? n - '0' : n >= 'A' && n <= 'K' ? n - 'A' + 10 : -1;
    return slot < 0 ? std::string() : textview::txf::faceWithoutCode(trailer.fonts[static_cast<std::size_t>(slot)]);
}

}  // namespace

// What the records set as they are read, in file order.
struct TextPaneModel::TxfReading {
    // Refers to the parse result local to ApplyTxfMarkup, so a reading must not outlive that call.
    const textview::txf::Trailer& trailer;
    long textEnd = 0;          // where the body ends in the control
    int offset = 0;            // display height minus the file's base size
    bool charOffsets = false;  // a header record said: columns are characters
    COLORREF background;
    COLORREF textColour;
    struct Spacing {
        int first, last, value;
    };
    std::vector<Spacing> spacings;
    int openLine = -1;
    int openValue = 0;
};

// Needs the buffer and the control to hold the same text. When the trailer does not parse or its
// line is not found, it returns before the control is touched.
void TextPaneModel::ApplyTxfMarkup() {
    if (m_doc.text_len <= 0) return;
    const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(m_doc.text_len), m_doc.text_buf.size());
    const auto trailer = textview::txf::parseTrailer(std::string_view(m_doc.text_buf.data(), used));
    const int trailerLine = TxfTrailerLine();
    if (!trailer || trailerLine < 0) return;
    m_control.HideSelection(true);
    TxfReading reading{*trailer, m_control.LineIndex(trailerLine), 0, false, m_doc.back[0], m_doc.txchar, {}, -1, 0};
    ApplyTxfBaseFont(trailer->fonts[textview::txf::kBaseFontSlot]);
    for (const Record& r : trailer->records) ApplyTxfRecord(r, reading);
    // A spacing range that no "SE" record closed runs on to the trailer's line.
    if (reading.openLine >= 0) reading.spacings.push_back({reading.openLine, trailerLine, reading.openValue});
    // Applied after all the runs, when the size offset is final and no later run can overwrite the
    // heights set on the lines' first characters.
    for (const auto& s : reading.spacings) ApplyTxfSpacing(s.first, s.last, s.value, reading.offset);
    // The trailer from the end of the body's last line on.
    m_control.SetSel(trailerLine > 0 ? LineEndChar(trailerLine - 1) : 0, -1);
    m_control.ReplaceSel("", false);
    m_control.SetBackgroundColor(reading.background);
    m_doc.tx_back = reading.background;
    m_doc.tx_color = reading.textColour;
    m_control.HideSelection(false);
    m_control.SetSel(0, 0);
    // Emptied after the cut, so that an undo cannot bring the tags back into the text.
    m_control.EmptyUndoBuffer();
    m_control.SetModify(false);
}

// Searches from the last line upwards, so a body line that happens to start with "@%" is not taken
// for the trailer while the real one follows it.
int TextPaneModel::TxfTrailerLine() const {
    for (int line = m_control.GetLineCount() - 1; line >= 0; --line)
        if (m_control.GetLine(line, 2) == "@%") return line;
    return -1;
}

void TextPaneModel::ApplyTxfBaseFont(const std::string& written) {
    if (written.empty()) return;
    const std::string face = textview::txf::faceWithoutCode(written);
    m_control.SetSel(0, -1);
    textview::CharFormat format = m_control.GetSelectionCharFormat();
    format.face = face;
    format.heightTwips = text_height;
    m_control.SetSelectionCharFormat(format);
    char_format.face = face;
}

// "SB", "SD" and "SC" must be handled before the position is worked out: in colour records field a
// holds green and blue, not line and column.
void TextPaneModel::ApplyTxfRecord(const Record& r, TxfReading& reading) {
    const std::string_view kind = r.kind();
    if (kind == "SB") {
        reading.background = recordColour(r);
        return;
    }
    if (kind == "SD" || kind == "SC") {
        ApplyTxfDefaults(r, reading);
        return;
    }
    const int line = r.a / textview::txf::kLineFactor;
    const int column = r.a % textview::txf::kLineFactor;
    if (line >= m_control.GetLineCount()) return;
    const long lineStart = m_control.LineIndex(line);
    long start = lineStart + column;
    long end = r.b == textview::txf::kToTextEnd ? reading.textEnd : start + r.b;
    // Until a defaults record has switched to characters, both ends are display columns and are
    // converted one by one, since a column can differ from its character index.
    if (!reading.charOffsets) {
        start = lineStart + CharOfColumn(line, column, 0);
        if (r.b != textview::txf::kToTextEnd) end = lineStart + CharOfColumn(line, column + r.b, 0);
    }
    start = std::min(start, reading.textEnd);
    // Keeps a run inside the body and its end at or after its start, so that no record formats the
    // trailer or selects backwards.
    end = std::clamp(end, start, reading.textEnd);
    if (kind == "SS" || kind == "SE") {
        if (end - start <= 2) NoteTxfSpacing(r, static_cast<int>(m_control.LineFromChar(start)), reading);
        return;
    }
    if (kind == "IM") return;
    const int palette = textview::txf::paletteIndexOfCode(m_doc.clr_codes, kind);
    // An unknown kind is skipped, while "__" has no palette entry and is applied in black.
    if (palette < 0 && kind != "__") return;
    ApplyTxfRun(start, end, r, palette < 0 ? COLORREF{0} : m_doc.clr[palette], reading);
}

void TextPaneModel::ApplyTxfDefaults(const Record& r, TxfReading& reading) {
    const int size = textview::txf::sizeTwips(r.size());
    if (size > 0) {
        // With text_height 240 and a file size of 200 twips the offset is 40: base text shows at
        // 240 and a run of 300 at 340, which keeps the file's size differences.
        reading.offset = text_height - size;
        char_format.heightTwips = size;
    }
    const bool header = r.font()[0] == '*';
    if (r.font()[0] != '_') reading.charOffsets = true;
    if (r.kind() == "SD") {
        // An "SD" record whose font starts with '*' sets the size offset and the column counting
        // but formats nothing.
        if (!header) ApplyTxfRun(0, -1, r, std::nullopt, reading);
        return;
    }
    reading.textColour = recordColour(r);
    char_format.color = reading.textColour;
    ApplyTxfRun(0, -1, r, reading.textColour, reading);
}

// Reads the selection's format, changes what the record names and writes it back, so a missing
// colour, size or face stays as it was. An end of -1 means the whole text.
void TextPaneModel::ApplyTxfRun(long start, long end, const Record& r, std::optional<COLORREF> colour,
                                const TxfReading& reading) {
    m_control.SetSel(start, end);
    textview::CharFormat format = m_control.GetSelectionCharFormat();
    if (colour) format.color = *colour;
    const int letter = textview::txf::paletteIndexOfLetter(m_doc.clr_letters, r.mark);
    if (letter >= 0) {
        // A background mark clears the four styles first, and the record's own style codes then
        // add theirs. Without a mark, styles already present remain.
        format.bold = format.italic = format.underline = format.strikeOut = false;
        m_control.SetRangeBackColor(start, end < 0 ? m_control.GetTextLength() : end,
                                    textview::txf::lightenedBackground(m_doc.clr[letter]));
    }
    const int size = textview::txf::sizeTwips(r.size());
    if (size > 0 && size + reading.offset > 0) format.heightTwips = size + reading.offset;
    const std::string face = faceOfCode(r.font(), reading.trailer);
    if (!face.empty()) format.face = face;
    const char s1 = r.style1(), s2 = r.style2();
    // 'B' is bold, 'i' italic and 'I' both; in the second code 'U' is underline, 's' strike-out
    // and 'S' both.
    format.bold = format.bold || s1 == 'B' || s1 == 'I';
    format.italic = format.italic || s1 == 'i' || s1 == 'I';
    format.underline = format.underline || s2 == 'U' || s2 == 'S';
    format.strikeOut = format.strikeOut || s2 == 's' || s2 == 'S';
    m_control.SetSelectionCharFormat(format);
    m_control.SetSel(std::max(end, 0L), std::max(end, 0L));
}

// "SS" ends an open range on the line before it, "SE" on its own line: "SS" at 4, "SS" at 9 and
// "SE" at 12 give 4 to 8 and 9 to 12. An "SE" with nothing open adds no range.
void TextPaneModel::NoteTxfSpacing(const Record& r, int line, TxfReading& reading) {
    const bool open = reading.openLine >= 0;
    if (r.kind() == "SE") {
        if (open) reading.spacings.push_back({reading.openLine, line, reading.openValue});
        reading.openLine = -1;
        return;
    }
    if (open) reading.spacings.push_back({reading.openLine, line - 1, reading.openValue});
    reading.openLine = line;
    reading.openValue = std::max(textview::txf::sizeTwips(r.size()), 0);
}

void TextPaneModel::ApplyTxfSpacing(int first, int last, int value, int offset) {
    for (int line = first; line <= last && line < m_control.GetLineCount(); ++line) {
        const long at = m_control.LineIndex(line);
        if (m_doc.line_sp_lead) {
            m_control.SetSel(at, at + 1);
            textview::CharFormat format = m_control.GetSelectionCharFormat();
            format.heightTwips = value + offset;
            if (format.heightTwips > 0) m_control.SetSelectionCharFormat(format);
            continue;
        }
        textview::ParagraphFormat paragraph;
        paragraph.setTabs = false;
        // Small values choose a rule by twenties, 40 giving rule 2. From 61 on they are a height:
        // 100 with an offset of 40 becomes 160 twips.
        if (value < kSpacingRuleLimit) {
            paragraph.lineSpacingRule = value / 20;
        } else {
            paragraph.lineSpacingTwips = value + offset + 20;
            paragraph.lineSpacingRule = m_doc.line_sp_max == 1 ? kRuleAtLeast : kRuleExactly;
        }
        m_control.SetSel(at, at);
        m_control.SetParagraphFormat(paragraph);
    }
}
