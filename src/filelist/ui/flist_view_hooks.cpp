// What the list model asks of its window: the frame's title, the wait
// cursor, the rectangles of the initial update, the context menu, the
// clipboard, the input box, and files dragged out and dropped in as
// text/uri-list (host paths at this edge, system paths in the model).
#include "filelist/ui/flist_view.h"

#include "platform/host_path.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_text.h"
#include "res/string_table.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

namespace {

// Adds the width because QRect::right() is one less than the edge RECT needs: left 10 and width
// 100 give 110, not 109.
RECT toRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

void CFlistView::SetFrameTitle(const std::string& title) {
    window()->setWindowTitle(platform::ui::toQString(title));
}

void CFlistView::ShowWaitCursor(bool on) {
    // Qt stacks override cursors, so each call with true needs one with false to bring the former
    // pointer back.
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

RECT CFlistView::DesktopRect() const {
    // Falls back to the primary screen, and with no screen at all to a default RECT. The available
    // geometry leaves out areas such as a task bar.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? toRect(s->availableGeometry()) : RECT{};
}

RECT CFlistView::WindowRect() const { return toRect(QRect(mapToGlobal(QPoint(0, 0)), size())); }

int CFlistView::TrackPopupMenu(const std::vector<filelist::MenuRow>& rows, POINT screen) {
    std::vector<platform::ui::PopupItem> items;
    // A row with id 0 gets an empty text and no string lookup.
    for (const filelist::MenuRow& row : rows)
        items.push_back({row.id, row.id ? res::LoadString(row.textId) : std::string(), row.checked, row.enabled});
    return platform::ui::trackPopupMenu(this, items, QPoint(screen.x, screen.y));
}

void CFlistView::SetClipboardText(const std::string& sjis) { platform::ui::setClipboardText(sjis); }

bool CFlistView::AskText(const std::string& prompt, std::string& text) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, QString(), platform::ui::toQString(prompt), QLineEdit::Normal,
                                                 platform::ui::toQString(text), &ok);
    // On cancel the caller's text stays as it was.
    if (ok) text = platform::ui::fromQString(answer);
    return ok;
}

void CFlistView::StartFileDrag(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    // A path that has no host form is left out; if none remains, no drag starts.
    for (const std::string& path : paths)
        if (const platform::HostPath host = platform::toHostPath(path)) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(host.path)));
    if (urls.isEmpty()) return;
    auto* data = new QMimeData;
    data->setUrls(urls);
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, and Qt deletes the drag object itself, so neither is
    // freed here.
    drag->setMimeData(data);
    // Offers copying only, so a drop target is not given the choice of moving the files.
    drag->exec(Qt::CopyAction);
}

void CFlistView::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is let in here; dropEvent picks out the local files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CFlistView::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(platform::toSystemPath(url.toLocalFile().toStdString()));
    // A drop without local files ends here and the model hears nothing of it.
    if (paths.empty()) return;
    event->acceptProposedAction();
    m_model.OnDropFiles(paths);
}
