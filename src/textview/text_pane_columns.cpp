// The pane's column routines over its control: they read a line and its
// paragraph's tab stops and leave the walking to column_geometry; the
// whole-text conversions of TABs and blanks after a load; the full-width
// blank marks.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "textview/text_pane_model.h"

#include <algorithm>

namespace {

constexpr long kWholeTextEnd = 0xFFFFFF;

}  // namespace

// Works through the control's selection, so the previous one is lost. Callers that need it must
// read it first, as ConvertLines does.
void TextPaneModel::ReplaceRange(long start, long end, const std::string& text) {
    m_control.SetSel(start, end);
    m_control.ReplaceSel(text, true);
}

// Gives the position just before the next line's start: with the next line at 120 the result is
// 119. The last line has no successor and gives the text length instead.
long TextPaneModel::LineEndChar(int line) const {
    const int next = m_control.LineIndex(line + 1);
    return next >= 0 ? next - 1 : m_control.GetTextLength();
}

std::string TextPaneModel::GetLineToEnd(int line) const {
    return std::string(textview::lineToEnd(m_control.GetLine(line, textview::kLineReadMax)));
}

// Stops beyond the fixed array's size are dropped. Default tabs are reported only if the caller
// asks for rich text and the paragraph has no stops of its own.
textview::TabStops TextPaneModel::TabStopsOfLine(int line, bool rich) const {
    textview::TabStops stops;
    bool none = false;
    const std::vector<int> tabs = m_control.TabStopsAt(std::max(0, m_control.LineIndex(line)), &none);
    std::copy_n(tabs.begin(), std::min<std::size_t>(tabs.size(), stops.rgx.size()), stops.rgx.begin());
    stops.defaultTabs = rich && none;
    return stops;
}

// Rich text has no single size, so the width comes from the character at samplePos; unless
// measuring, it is half the height, 240 giving 120. Other kinds ignore both arguments and use the
// table or text size.
int TextPaneModel::ColumnWidth(long samplePos, bool measuring) const {
    if (view_kind == convert::kKindRichText) {
        const int height = m_control.CharHeightAt(samplePos);
        return measuring ? textview::richColumnWidth(height) : height / 2;
    }
    const bool tableSize = view_kind == convert::kKindExcel || view_kind == convert::kKindCsv ||
                           view_kind == convert::kKindXlsx || view_sub_mode > 0;
    return textview::columnWidthOfSize(tableSize ? tbl_size : txt_size);
}

int TextPaneModel::ColumnOfChar(long pos, int lineDelta) {
    // 99999 is a switch, not a line offset: each TAB then counts as a character, and the start is
    // that of the position's own line.
    const bool tabsAsChars = lineDelta == 99999;
    const int line = static_cast<int>(m_control.LineFromChar(pos));
    const long start = m_control.LineIndex(tabsAsChars ? line : line + lineDelta);
    // At a line start, or when the line does not exist, the walk is skipped and field_index keeps
    // its earlier value.
    if (pos == start || start < 0) return 0;
    textview::ColumnWalkOptions options;
    options.width = ColumnWidth(pos, true);
    options.stops = TabStopsOfLine(line, view_kind == convert::kKindRichText);
    options.tabsAsChars = tabsAsChars;
    options.gridStyle = table_layout == textview::table::kGridStyle;
    const textview::ColumnOfCharResult r =
        textview::ColumnOfChar(m_control.GetLine(line, textview::kLineReadMax), static_cast<int>(pos - start), options);
    field_index = r.field;
    return r.column;
}

int TextPaneModel::CharOfColumn(int line, int col, int mode) const {
    if (line < 0) line = static_cast<int>(m_control.LineFromChar(-1));
    textview::TabStops stops = TabStopsOfLine(line, view_kind == convert::kKindRichText);
    // Unlike ColumnOfChar, this turns default tabs on for rich text even when the paragraph sets
    // its own stops.
    if (view_kind == convert::kKindRichText) stops.defaultTabs = true;
    const int width = ColumnWidth(std::max(0, m_control.LineIndex(line)), true);
    return textview::CharOfColumn(m_control.GetLine(line, textview::kLineReadMax), col, mode, width, stops);
}

int TextPaneModel::ExpandTabsInLine(int line, int byteIndex) {
    const long start = m_control.LineIndex(line);
    if (start < 0) return -1;
    const std::string text = GetLineToEnd(line);
    const long sample = start + (text.size() > 20 ? 10 : 2);
    const textview::ExpandedLine r =
        textview::ExpandTabsInLine(text, byteIndex, ColumnWidth(sample, false), TabStopsOfLine(line, false));
    // An unchanged line is not written back. The range to replace is measured on the old text,
    // since that is what the control still holds.
    if (r.text != text) ReplaceRange(start, start + textview::positionsOf(text), r.text);
    return r.column;
}

// The frame of the whole-text conversions: lines of the selection (or of
// all text) with drawing locked and the selection hidden. The expansion
// stops before the line of the selection's last character when the
// selection ends at a line start; the compression at the end's line.
template <typename Convert>
void TextPaneModel::ConvertLines(bool expand, Convert convert) {
    m_control.ShowWaitCursor(true);
    LockRedraw();
    m_control.HideSelection(true);
    const int count = m_control.GetLineCount();
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    int first = 0;
    int end = count;
    const bool selection = e > s;
    if (selection) {
        first = static_cast<int>(m_control.LineFromChar(s));
        end = expand ? static_cast<int>(m_control.LineFromChar(std::max(s, e - 2))) + 1 : static_cast<int>(m_control.LineFromChar(e));
    }
    // The loop goes by line number because each replacement shifts the positions after it, and it
    // asks for the line count again because a changed line can alter it.
    for (int line = first; line < end && line < m_control.GetLineCount(); ++line) convert(line);
    if (selection) {
        // The old bounds are stale once text has changed length, so the selection is rebuilt from
        // whole lines. If no line follows the range, it runs to the end of the text.
        const long to = m_control.LineIndex(end);
        m_control.SetSel(m_control.LineIndex(first), to >= 0 ? to : m_control.GetTextLength());
    } else {
        m_control.SetSel(0, 0);
    }
    m_control.HideSelection(false);
    UnlockRedraw();
    m_control.ShowWaitCursor(false);
}

void TextPaneModel::ExpandTabsInSelection() {
    ConvertLines(true, [this](int line) { ExpandTabsInLine(line, 0); });
}

void TextPaneModel::CompressSpacesInSelection() {
    ConvertLines(false, [this](int line) {
        const long start = m_control.LineIndex(line);
        const std::string text = GetLineToEnd(line);
        const long sample = start + (text.size() > 20 ? 10 : 2);
        // Width and tab stops are obtained just as in ExpandTabsInLine, so both conversions work
        // on the same column grid. Changing one alone would move text when a line is compressed
        // and expanded again.
        const std::string packed = textview::compressSpacesInLine(text, ColumnWidth(sample, false), TabStopsOfLine(line, false));
        if (packed != text) ReplaceRange(start, start + textview::positionsOf(text), packed);
    });
}

void TextPaneModel::ShowWideSpaces(int show) {
    LockRedraw();
    m_control.HideSelection(true);
    m_control.GetSel(sel_start, sel_end);
    // An empty selection stands for the whole text. The caret returns to sel_start afterwards, but
    // sel_end keeps the large end value.
    if (sel_end == sel_start) sel_end = kWholeTextEnd;
    // Only a show value of 1 sets the marks; other values take them away.
    m_control.MarkWideBlanks(sel_start, sel_end, show == 1, m_doc.ascii_fixed == 1);
    m_control.SetSel(sel_start, sel_start);
    m_control.HideSelection(false);
    UnlockRedraw();
}
