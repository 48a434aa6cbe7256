// What the list model asks of its window: redraws, the frame's title, the
// wait cursor and the rectangles of the initial update.
#include "filelist/ui/flist_view.h"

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

RECT CFlistView::DesktopRect() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? toRect(s->availableGeometry()) : RECT{};
}

RECT CFlistView::WindowRect() const { return toRect(QRect(mapToGlobal(QPoint(0, 0)), size())); }
