/*
 * Writes parsed RTF into a document at a cursor. The parser reports text, tables, cells and
 * paragraph ends to a sink, which gathers text of one format in a run and inserts it when the
 * format changes or when something arrives that must come after it. Formats are translated only at
 * that moment, by way of the CHARFORMAT2 and PARAFORMAT2 structures and the control's own mapping
 * to Qt. Font and colour numbers are therefore looked up late, and a pending run has to go out
 * before either table changes.
 */
#include "platform/ui/rtf_reader.h"

#include "platform/ui/rich_edit_format_map.h"
#include "platform/ui/rich_edit_picture.h"

#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCursor>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace platform::ui::rtf {
namespace {

using platform::rtf::CharFormat;
using platform::rtf::ParaFormat;

struct FontEntry {
    int charset = 1;
    int pitchAndFamily = 0;
    QString face;
};

// The kinds without a counterpart give nullopt, and the sink leaves such pictures out.
std::optional<rich_edit::PictureKind> shownKind(platform::rtf::PictureKind kind) {
    switch (kind) {
    case platform::rtf::PictureKind::Dib: return rich_edit::PictureKind::Dib;
    case platform::rtf::PictureKind::Png: return rich_edit::PictureKind::Png;
    case platform::rtf::PictureKind::Jpeg: return rich_edit::PictureKind::Jpeg;
    default: return std::nullopt;
    }
}

WORD alignmentOf(platform::rtf::Align align) {
    switch (align) {
    case platform::rtf::Align::Right: return PFA_RIGHT;
    case platform::rtf::Align::Center: return PFA_CENTER;
    case platform::rtf::Align::Justify: return PFA_JUSTIFY;
    default: return PFA_LEFT;
    }
}

// Builds the document at the cursor. Text is gathered per format and put
// in one piece. The cells of a row are separated by tabs, n cells by
// n - 1: the tab of a cell's end is written only once something follows
// it in the row.
class DocumentSink : public platform::rtf::Sink {
public:
    // The cursor is held by reference and moves with the output, so the caller finds it behind the
    // inserted content.
    DocumentSink(QTextCursor& cursor, const QTextCharFormat& base, bool formatLastParagraph)
        : m_cursor(cursor), m_base(base), m_formatLastParagraph(formatLastParagraph) {}

    void font(const platform::rtf::Font& font) override {
        // The pending run names its font by number only; it must be inserted while that number
        // still has its old entry.
        flush();
        m_fonts[font.number] = {font.charset, font.pitchAndFamily, QString::fromStdU16String(font.name)};
    }
    void colorTable(const std::vector<platform::rtf::Color>& colors) override {
        flush();
        m_colors = colors;
    }
    void text(std::u16string_view text, const CharFormat& format) override {
        startText(format);
        m_run.append(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    }
    void tab(const CharFormat& format) override {
        startText(format);
        m_run.append(QChar(u'\t'));
    }
    void lineBreak(const CharFormat& format) override {
        startText(format);
        m_run.append(QChar::LineSeparator);
    }
    void picture(const platform::rtf::Picture& picture, const CharFormat& format) override;
    void rowStart() override { m_pendingTabs = 0; }
    void cellEnd() override { ++m_pendingTabs; }
    void rowEnd(const ParaFormat& para, const std::vector<int>& cellEdges, const CharFormat& next) override;
    void paragraphEnd(const ParaFormat& para, const CharFormat& next) override;
    void documentEnd(const ParaFormat& para) override {
        flush();
        // Not done for an insertion into existing text, where the paragraph at the cursor keeps
        // its format.
        if (m_formatLastParagraph) m_cursor.setBlockFormat(blockFormatOf(para));
    }

private:
    void startText(const CharFormat& format);
    void flush();
    QTextCharFormat formatOf(const CharFormat& s) const;
    QTextBlockFormat blockFormatOf(const ParaFormat& p) const;

    QTextCursor& m_cursor;
    QTextCharFormat m_base;
    bool m_formatLastParagraph;
    std::map<int, FontEntry> m_fonts;
    std::vector<platform::rtf::Color> m_colors;
    CharFormat m_runFormat;
    QString m_run;
    int m_pendingTabs = 0;  // cells ended, their tab not yet written
};

// Text in `format` follows: the run gathered so far goes out if its format
// differs, then the tabs of the cells ended before it.
void DocumentSink::startText(const CharFormat& format) {
    // The old run must go out while m_runFormat is still its format.
    if (!(format == m_runFormat)) {
        flush();
        m_runFormat = format;
    }
    // The tabs take the format of what follows them. For cells "a" and "b" the first cell's end is
    // held back until "b" comes, which gives "a", tab, "b"; the second one's is still pending at
    // the row's end.
    m_run.append(QString(m_pendingTabs, QChar(u'\t')));
    m_pendingTabs = 0;
}

void DocumentSink::flush() {
    if (m_run.isEmpty()) return;
    m_cursor.insertText(m_run, formatOf(m_runFormat));
    m_run.clear();
}

void DocumentSink::picture(const platform::rtf::Picture& picture, const CharFormat& format) {
    std::optional<rich_edit::PictureKind> kind = shownKind(picture.kind);
    // Returns before startText, so the pending tabs wait for the next content that is shown.
    if (!kind) return;
    startText(format);
    // Puts the gathered text and the tabs of ended cells in front of the picture.
    flush();
    // insertPicture takes the character format from the cursor, which would otherwise still have
    // that of the text before.
    m_cursor.setCharFormat(formatOf(format));
    rich_edit::insertPicture(m_cursor, {*kind, QByteArray(picture.data.data(), static_cast<qsizetype>(picture.data.size())),
                                        picture.goalWidth, picture.goalHeight});
}

void DocumentSink::rowEnd(const ParaFormat& para, const std::vector<int>& cellEdges, const CharFormat& next) {
    ParaFormat row = para;
    // The cell edges replace the paragraph's own tab stops, except the last, which is the right
    // edge of the row: edges 2000, 4000 and 6000 give stops at 2000 and 4000.
    row.tabs.assign(cellEdges.begin(), cellEdges.end() - (cellEdges.empty() ? 0 : 1));
    // n cells are n - 1 tabs: the last cell's end writes none.
    if (m_pendingTabs > 1) {
        // Writes the tabs of empty cells at the end of a row: of three cells with only the first
        // filled, three ends are pending and two tabs are written. A single pending end is the
        // last cell's and is cleared by paragraphEnd.
        --m_pendingTabs;
        startText(next);
    }
    paragraphEnd(row, next);
}

void DocumentSink::paragraphEnd(const ParaFormat& para, const CharFormat& next) {
    m_pendingTabs = 0;
    flush();
    // The format of a paragraph is known only at its end, so it is set on the block just filled.
    // The new block starts with the same one until its own end replaces it.
    m_cursor.setBlockFormat(blockFormatOf(para));
    m_cursor.insertBlock(blockFormatOf(para), formatOf(next));
}

QTextCharFormat DocumentSink::formatOf(const CharFormat& s) const {
    CHARFORMAT2 cf;
    // The mask names these properties whether they are on or off, so that a run that is not bold
    // also clears a bold base format.
    DWORD mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR |
                 CFM_BACKCOLOR | CFM_OFFSET | CFM_SUBSCRIPT;
    cf.dwEffects = (s.bold ? CFE_BOLD : 0) | (s.italic ? CFE_ITALIC : 0) | (s.underline ? CFE_UNDERLINE : 0) |
                   (s.strike ? CFE_STRIKEOUT : 0) | (s.script == platform::rtf::Script::Super ? CFE_SUPERSCRIPT : 0) |
                   (s.script == platform::rtf::Script::Sub ? CFE_SUBSCRIPT : 0);
    // A half-point is 10 twips: 24 half-points are 240 twips, or 12 points.
    cf.yHeight = s.halfPoints * 10;
    cf.yOffset = s.offsetHalfPoints * 10;
    auto color = [this](int index, COLORREF& out) {
        // Index 0 and indexes outside the table stand for the automatic colour, which the callers
        // then set as an effect.
        if (index <= 0 || index >= static_cast<int>(m_colors.size())) return false;
        const platform::rtf::Color& c = m_colors[static_cast<std::size_t>(index)];
        out = RGB(c.red, c.green, c.blue);
        return true;
    };
    if (!color(s.color, cf.crTextColor)) cf.dwEffects |= CFE_AUTOCOLOR;
    if (!color(s.background, cf.crBackColor)) cf.dwEffects |= CFE_AUTOBACKCOLOR;
    auto font = m_fonts.find(s.font);
    if (font != m_fonts.end()) {
        mask |= CFM_CHARSET;
        cf.bCharSet = static_cast<BYTE>(font->second.charset);
        cf.bPitchAndFamily = static_cast<BYTE>(font->second.pitchAndFamily);
    }
    QTextCharFormat fmt = m_base;
    fmt.merge(rich_edit::toQt(cf, mask));
    // The face is set on the Qt format directly; without a name the family from the merged format
    // stays.
    if (font != m_fonts.end() && !font->second.face.isEmpty()) fmt.setFontFamilies(QStringList{font->second.face});
    return fmt;
}

QTextBlockFormat DocumentSink::blockFormatOf(const ParaFormat& p) const {
    PARAFORMAT2 pf;
    pf.dwMask = rich_edit::kParaMaskAll;
    // dxStartIndent is the indent of the first line and dxOffset that of the later lines relative
    // to it. A hanging indent with left 720 and first -360 gives 360 and 360, so the later lines
    // stand at 720.
    pf.dxStartIndent = p.left + p.first;
    pf.dxOffset = -p.first;
    pf.dxRightIndent = p.right;
    pf.wAlignment = alignmentOf(p.align);
    // rgxTabs has a fixed size; stops beyond it are dropped.
    std::size_t tabs = std::min<std::size_t>(p.tabs.size(), MAX_TAB_STOPS);
    pf.cTabCount = static_cast<std::int16_t>(tabs);
    std::copy_n(p.tabs.begin(), tabs, pf.rgxTabs);
    pf.dySpaceBefore = p.before;
    pf.dySpaceAfter = p.after;
    if (p.lineSpacing == 0) {
        pf.bLineSpacingRule = 0;
    } else if (p.multiple && p.lineSpacing > 0) {
        // A multiple counts 240 to the line: 360 is rule 1, one and a half lines, and 480 is rule
        // 2, double. Others take rule 5 in twentieths of a line, so 300 gives 25, or 1.25 lines.
        // Plain 240 ends up as rule 0, single spacing.
        pf.bLineSpacingRule = p.lineSpacing == 360 ? 1 : p.lineSpacing == 480 ? 2 : 5;
        pf.dyLineSpacing = pf.bLineSpacingRule == 5 ? p.lineSpacing / 12 : 0;
        if (p.lineSpacing == 240) pf.bLineSpacingRule = 0;
    } else {
        // A negative value is an exact height (rule 4), a positive one a minimum (rule 3); the
        // height itself is stored without the sign.
        pf.bLineSpacingRule = p.lineSpacing < 0 ? 4 : 3;
        pf.dyLineSpacing = std::abs(p.lineSpacing);
    }
    QTextBlockFormat fmt;
    rich_edit::mergeInto(fmt, pf);
    return fmt;
}

}  // namespace

void readRtf(std::string_view data, QTextCursor& cursor, const QTextCharFormat& base, bool formatLastParagraph) {
    // Makes the whole insertion one undo step; inside a caller's edit block it becomes part of
    // that one.
    cursor.beginEditBlock();
    DocumentSink sink(cursor, base, formatLastParagraph);
    platform::rtf::parse(data, sink);
    cursor.endEditBlock();
}

}  // namespace platform::ui::rtf
