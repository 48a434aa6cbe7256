/*
 * Binds the pane's window to its list model: size, key, mouse and document events are passed on to
 * the model, and the window then brings the scroll bar, pointer shape or image in line with the
 * model's new state. The view registers with the document in the constructor and leaves it in the
 * destructor, before the model loses its window.
 */
#include "filelist/ui/flist_view.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"

#include <QPainter>

#include <algorithm>

CFlistView::CFlistView(CPkdDoc& doc, int paneId, QWidget* parent)
    : View(parent), m_doc(doc), m_model(doc, paneId) {
    m_model.AttachWindow(this);
    m_doc.AddView(this);
    setMouseTracking(true);
    setAcceptDrops(true);
    // Reads the model's scroll_max, and PlaceScrollBar and SyncScrollBar use the bar without
    // testing for it.
    CreateScrollBar();
}

CFlistView::~CFlistView() {
    m_doc.RemoveView(this);
    m_model.AttachWindow(nullptr);
}

// Any id other than list2_pane_id counts as pane 1.
int CFlistView::Side() const { return GetDlgCtrlID() == m_doc.list2_pane_id ? 2 : 1; }

void CFlistView::OnUpdate() {
    m_model.OnUpdate();
    SyncScrollBar();
    if (doc::reachesLists(m_doc.update_mode)) Invalidate();
}

void CFlistView::OnActivateView(BOOL activate) { m_model.OnActivateView(activate); }

void CFlistView::OnSize(unsigned nType, int cx, int cy) {
    PlaceScrollBar(cx, cy);
    // The model gets the width without the bar: 400 with a bar of 16 gives 384.
    m_model.OnSize(nType, std::max(cx - ScrollBarWidth(), 0), cy);
}

void CFlistView::OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) {
    m_model.OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFlistView::OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags) { m_model.OnKeyUp(nChar, nRepCnt, nFlags); }

void CFlistView::OnLButtonDown(unsigned nFlags, POINT point) { m_model.OnLButtonDown(nFlags, point); }

void CFlistView::OnLButtonUp(unsigned nFlags, POINT point) { m_model.OnLButtonUp(nFlags, point); }

void CFlistView::OnLButtonDblClk(unsigned nFlags, POINT point) { m_model.OnLButtonDblClk(nFlags, point); }

void CFlistView::OnRButtonDown(unsigned nFlags, POINT point) { m_model.OnRButtonDown(nFlags, point); }

void CFlistView::OnMouseMove(unsigned nFlags, POINT point) {
    m_model.OnMouseMove(nFlags, point);
    setCursor(m_model.over_col_edge == 1 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

BOOL CFlistView::OnMouseWheel(unsigned nFlags, short zDelta, POINT point) {
    return m_model.OnMouseWheel(nFlags, zDelta, point);
}

void CFlistView::paintEvent(QPaintEvent* event) {
    // A skipped paint draws nothing anew; the window keeps showing its image.
    if (g_frame && g_frame->paint_skip > 0) {
        // Each skipped paint uses up one count, so normal painting resumes by itself.
        --g_frame->paint_skip;
        QPainter(this).drawImage(0, 0, backingImage());
        return;
    }
    View::paintEvent(event);
}
