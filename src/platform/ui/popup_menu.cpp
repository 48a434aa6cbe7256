/*
 * Fills a context menu from rows, runs it at a screen point and returns the chosen command id from
 * the action's data.
 */
#include "platform/ui/popup_menu.h"

#include "platform/ui/qt_text.h"

#include <QAction>
#include <QMenu>

namespace platform::ui {

void buildPopupMenu(QMenu& menu, const std::vector<PopupItem>& items) {
    for (const PopupItem& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(toQString(item.text));
        action->setData(item.id);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
    }
}

int trackPopupMenu(QWidget* owner, const std::vector<PopupItem>& items, QPoint screen) {
    QMenu menu(owner);
    buildPopupMenu(menu, items);
    const QAction* chosen = menu.exec(screen);
    // exec gives null when the menu is dismissed. The id is read while `menu`, which owns the
    // action, still exists.
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace platform::ui
