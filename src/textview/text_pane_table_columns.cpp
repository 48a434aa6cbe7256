// A table page built again after its records or columns moved, keeping
// the control's edits (written back into the document first, the slot
// still marked as edited afterwards); and the column steps of Back and
// Forward on a table grid: a page of columns (8 with Shift, 1 with Ctrl)
// left or right, wrapping at either end.
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "textview/text_pane_model.h"

#include <algorithm>

namespace {

// Shift steps by this many columns; Forward on a table narrower than a
// page steps a page less this.
constexpr int kShiftColumns = 8;

}  // namespace

void TextPaneModel::RebuildTablePage(const std::function<void()>& move) {
    const int keptDirty = slot_dirty;
    slot_dirty = 0;
    const bool modified = m_control.GetModify();
    if (modified) SyncControlToDocument(convert::kKindCsv, 2);
    m_control.SetModify(false);
    m_doc.update_mode = doc::kUpdateText;
    move();
    const int keptState = m_doc.doc_state;
    m_doc.doc_state = doc::kDocReopening;
    OnUpdate();
    m_doc.doc_state = keptState;
    slot_dirty = keptDirty | (modified && m_doc.text_slot >= 0 && m_doc.text_slot < 31 ? 1 << m_doc.text_slot : 0);
}

bool TextPaneModel::ShowsTableGrid() const { return view_kind == convert::kKindCsv && view_sub_mode == 0; }

void TextPaneModel::StepTableColumns(bool forward) {
    const int firstLine = m_control.GetFirstVisibleLine();
    long selStart = 0, selEnd = 0;
    m_control.GetSel(selStart, selEnd);
    const int caretLine = static_cast<int>(m_control.LineFromChar(selStart));
    RebuildTablePage([this, forward] {
        const int page = std::max(m_doc.screen_lines, 1);
        const bool shift = m_doc.shift_down != 0;
        const bool ctrl = ctrl_held != 0;
        int first = col_first & 0xFFFF;
        if (forward) {
            const int step = col_count < page ? std::max(page - kShiftColumns, 1) : shift ? kShiftColumns : page;
            first += ctrl ? 1 : step;
            if (first + step > col_limit || first > col_last) first = 0;
        } else {
            const int step = shift ? kShiftColumns : page;
            const int before = first;
            first -= ctrl ? 1 : step;
            if (first < 0) {
                // Past the left end: the last column (Ctrl), the first one,
                // or from there the last page.
                if (ctrl) first = std::max(col_count - 1, 0);
                else first = before > 0 ? 0 : std::max(col_count - step, 0);
                first = std::min(first, textview::table::kMaxColumns - step);
            }
        }
        col_first = first;
        m_doc.shift_down = 0;
    });
    m_control.LineScroll(firstLine - m_control.GetFirstVisibleLine(), 0);
    const long caret = m_control.LineIndex(caretLine);
    if (caret >= 0) m_control.SetSel(caret, caret);
}
