// The frame's pane layouts: the layout cycle over the two splitters, the
// side display, and which pane is active.
#include "app/frame_layout.h"
#include "app/main_frame.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "textview/ui/pkd_view.h"

#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>

namespace {

// The framework's static splitter gives the first pane its ideal size and
// the last pane the rest; QSplitter would share a mismatch out instead.
void setIdealSizes(QSplitter& split, const int (&ideal)[2]) {
    const int extent = split.orientation() == Qt::Horizontal ? split.width() : split.height();
    const int total = extent - split.handleWidth();
    if (total <= 0) {
        split.setSizes({ideal[0], ideal[1]});
        return;
    }
    // A second pane of ideal size 0 is meant to vanish: the first takes all.
    const int first = ideal[1] == 0 ? total : std::min(ideal[0], total);
    split.setSizes({first, total - first});
}

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void CMainFrame::OnListDisplay() {
    // The client area of the framework's frame: below the menu bar, with
    // the toolbar and the status bar in it (the 60 pixels taken off).
    if (layout()) layout()->activate();
    const int w = width();
    const int h = height() - (menuWidget() ? menuWidget()->sizeHint().height() : 0);
    const int s = (m_doc.settings_loaded == 1 || m_doc.settings_loaded == 2) ? m_doc.f_list_height : 128;
    const std::optional<app::LayoutStep> step = app::nextLayout(m_doc.list_split, w, h, s);
    if (!step) return;
    m_doc.list_split = step->state;
    setIdealSizes(*outer_split, step->outer);
    setIdealSizes(*inner_split, step->inner);
}

void CMainFrame::OnSideDisplay() {
    const QRect g = screen() ? screen()->virtualGeometry() : QRect(0, 0, 1024, 768);
    const RECT desktop{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    const bool horizontal = !doc::isVerticalLayout(m_doc.list_split);
    const bool richText = m_doc.active_side == 1 && m_doc.cur_path_1.size() > 4 &&
                          (endsWith(m_doc.cur_path_1, ".rtf") || endsWith(m_doc.cur_path_1, ".rtz"));
    switch (m_doc.side_view) {
    case 0:
    case 9:
        if (m_doc.side_view == 0) m_doc.norm_rect = GetWindowRect();
        PlaceWindow(app::sideDisplayRect(0, desktop, false));
        m_doc.side_view = m_doc.side_view == 0 ? 1 : 2;
        if (horizontal) m_doc.list_split = m_doc.active_side == 1 ? doc::kLayoutTextOnly : doc::kLayoutList1WithText;
        else m_doc.list_split = doc::kLayoutVerticalList2WithText;
        m_doc.redraw_cnt = 2;
        OnListDisplay();
        break;
    case 1:
    case 4:
    case 5:
        PlaceWindow(app::sideDisplayRect(m_doc.side_view, desktop, richText));
        m_doc.side_view = 2;
        break;
    default: {
        m_doc.side_view = 0;
        RECT& norm = m_doc.norm_rect;
        if (norm.left < 0) norm.left = 20;
        if (norm.top < 0) norm.top = 20;
        PlaceWindow(norm);
        int& split = m_doc.list_split;
        if (split == doc::kLayoutListsOnly) split = doc::kLayoutListsWithText;
        else if (split == doc::kLayoutVerticalListsOnly) split = doc::kLayoutVerticalListsWithText;
        else split = horizontal ? doc::kLayoutList2WithText : doc::kLayoutVerticalList2WithText;
        m_doc.redraw_cnt = 2;
        OnListDisplay();
        break;
    }
    }
}

void CMainFrame::OnSwitchPane() { SetActiveView(GetActiveView() == m_list1 ? m_list2 : m_list1); }

void CMainFrame::OnNextPane(int step) {
    const auto panes = Panes();
    int at = 0;
    for (int i = 0; i < 3; ++i)
        if (panes[static_cast<std::size_t>(i)] == GetActiveView()) at = i;
    SetActiveView(panes[static_cast<std::size_t>((at + step + 3) % 3)]);
}

void CMainFrame::ActivateTextPane(int) { SetActiveView(m_text); }

void CMainFrame::ActivateListPane(int, int b) {
    // Horizontal: inner_split row a, column b; vertical: row b, column a.
    // inner_split has one row or one column, so b alone picks the list in
    // either layout (a value outside 0 to 1 counts as 0).
    SetActiveView(b == 1 ? m_list2 : m_list1);
}

BOOL CMainFrame::StoreListAreaRect() {
    if (!inner_split) return FALSE;
    const QPoint topLeft = inner_split->mapToGlobal(QPoint(0, 0));
    m_doc.list_area_rect = {topLeft.x(), topLeft.y(), topLeft.x() + inner_split->width(),
                            topLeft.y() + inner_split->height()};
    return TRUE;
}
