// A click on a picture of the text selects the picture, as a rich-edit
// control selects an object: a copy then carries the picture, and a key
// typed replaces it. Elsewhere a click places the caret as the text edit
// does.
#include "platform/ui/rich_edit_ctrl.h"

#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::ui {

void CRichEditCtrl::mousePressEvent(QMouseEvent* e) {
    QTextEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier)) selectPictureAt(e->position().toPoint());
}

void CRichEditCtrl::selectPictureAt(QPoint point) {
    const int hit = cursorForPosition(point).position();
    // The caret goes before or after the picture, by the half clicked.
    for (int at : {hit - 1, hit}) {
        if (at < 0 || at + 1 >= document()->characterCount()) continue;
        QTextCursor after(document());
        after.setPosition(at + 1);
        if (!after.charFormat().isImageFormat()) continue;
        QTextCursor before(document());
        before.setPosition(at);
        const QRect left = cursorRect(before), right = cursorRect(after);
        if (left.top() != right.top() || point.x() < left.left() || point.x() >= right.left() || point.y() < left.top() ||
            point.y() >= left.bottom())
            continue;
        before.setPosition(at + 1, QTextCursor::KeepAnchor);
        setTextCursor(before);
        return;
    }
}

}  // namespace platform::ui
