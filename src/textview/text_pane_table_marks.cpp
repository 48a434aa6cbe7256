// Row marks of the table view: a double click marks the caret's row
// (blue and underlined) or unmarks a marked one; a shown page colours its
// header row and the marked rows that lie on it.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/status_pane.h"
#include "textview/text_pane_model.h"

#include <algorithm>

namespace {

// Sets and clears row marks and paints them again on a page that has been loaded. Outside the grid
// style, row_marks holds record numbers counted from 1 over the whole text, so a mark outlives the
// page it was set on. ToggleRowMark turns the caret's line into such a number and ColourTablePage
// turns it back, so the two formulas have to change together.
constexpr COLORREF kHeaderColour = 0x1010F0;
// COLORREF keeps blue in the high byte, so this is blue, while the header's 0x1010F0 is red.
constexpr COLORREF kMarkColour = 0xF01010;  // RGB(16, 16, 240)

}  // namespace

bool TextPaneModel::OnLButtonDblClk() {
    if (view_kind == convert::kKindCsv && view_sub_mode == 0) ToggleRowMark();
    else OpenCaretWord();
    return true;
}

void TextPaneModel::ToggleRowMark() {
    const bool modified = m_control.GetModify();
    const int top = m_control.GetFirstVisibleLine();
    LockRedraw();
    m_control.HideSelection(true);
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    const int line = static_cast<int>(m_control.LineFromChar(e));
    const long start = m_control.LineIndex(line);
    const long end = LineEndChar(line);
    const bool grid = table_layout == textview::table::kGridStyle;
    const int key = grid ? cur_line - 1 : line - (rec_top != 0 && header_row > 0 ? 1 : 0) + rec_top + 1;
    const int slots = static_cast<int>(row_marks.size());
    // Empty lines are passed over, and the key must be positive because 0 stands for a free slot.
    if (start >= 0 && end > start && key > 0) {
        const auto found = std::find(row_marks.begin(), row_marks.begin() + std::clamp(mark_count, 0, slots), key);
        // The control's underline, not the list, decides whether the row counts as marked.
        if (row_marks_on && m_control.UnderlinedAt(start)) {
            m_control.SetRangeColor(start, end, m_doc.txchar);
            m_control.SetRangeUnderline(start, end, false);
            if (found != row_marks.begin() + std::clamp(mark_count, 0, slots)) {
                // Closing the gap keeps the used slots at the front, where mark_count covers them.
                std::move(found + 1, row_marks.end(), found);
                row_marks.back() = 0;
                --mark_count;
            }
            const bool anyLeft = std::any_of(row_marks.begin(), row_marks.end(), [](int k) { return k > 0; });
            if (!anyLeft && row_marks.front() == 0) row_marks_on = 0;
        } else {
            const auto free = std::find(row_marks.begin(), row_marks.end(), 0);
            if (free == row_marks.end()) {
                if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, " Over check line max");
            } else {
                *free = key;
                mark_count = std::max(mark_count, static_cast<int>(free - row_marks.begin()) + 1);
                m_control.SetRangeColor(start, end, kMarkColour);
                m_control.SetRangeUnderline(start, end, true);
                row_marks_on = 1;
            }
        }
    }
    m_control.SetSel(s, e);
    // LineScroll takes a distance, so this undoes whatever scrolling the selection caused.
    m_control.LineScroll(top - m_control.GetFirstVisibleLine(), 0);
    UnlockRedraw();
    m_control.HideSelection(false);
    // Marking is not an edit, so the flag goes back to its earlier value after the formatting.
    m_control.SetModify(modified);
}

void TextPaneModel::ColourTablePage() {
    const bool headerAhead = rec_top != 0 && header_row > 0;
    const int headerLine = rec_top == 0 ? header_line - 1 : (headerAhead ? 0 : -1);
    const int lines = m_control.GetLineCount();
    const auto paint = [this, lines](int line, COLORREF colour, bool underline) {
        if (line < 0 || line >= lines) return;
        const long start = m_control.LineIndex(line);
        const long end = LineEndChar(line);
        if (start < 0 || end <= start) return;
        m_control.SetRangeColor(start, end, colour);
        if (underline) m_control.SetRangeUnderline(start, end, true);
    };
    paint(headerLine, kHeaderColour, false);
    if (!row_marks_on || table_layout == textview::table::kGridStyle) return;
    for (int i = 0; i < mark_count && i < static_cast<int>(row_marks.size()); ++i) {
        const int key = row_marks[static_cast<std::size_t>(i)];
        if (key > 0) paint(key - 1 - rec_top + (headerAhead ? 1 : 0), kMarkColour, true);
    }
    m_control.SetSel(0, 0);
}
