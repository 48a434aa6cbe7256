// What the list model asks of its window: redraws, the frame's title, the
// wait cursor, the frame's layout and side-display steps, the toolbar, and
// the rectangles and placement of the initial update.
#include "filelist/flist_view.h"

#include "platform/ui/frame_window.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QScreen>

namespace {

RECT toRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

void CFlistView::DrawListFrame(int) { Invalidate(); }

void CFlistView::DrawListRows(int) { Invalidate(); }

void CFlistView::SetFrameTitle(const std::string& title) {
    window()->setWindowTitle(platform::ui::toQString(title));
}

void CFlistView::ShowWaitCursor(bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void CFlistView::UpdateToolbarButtons(int kind, int source, int focus) {
    if (g_frame) g_frame->UpdateToolbarButtons(kind, source, focus);
}

void CFlistView::OnListDisplay() {
    if (g_frame) g_frame->OnListDisplay();
}

void CFlistView::OnSideDisplay() {
    if (g_frame) g_frame->OnSideDisplay();
}

RECT CFlistView::DesktopRect() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? toRect(s->availableGeometry()) : RECT{};
}

void CFlistView::PlaceFrameWindow(const RECT& frame) {
    if (g_frame) g_frame->PlaceWindow(frame);
}

RECT CFlistView::WindowRect() const { return toRect(QRect(mapToGlobal(QPoint(0, 0)), size())); }
