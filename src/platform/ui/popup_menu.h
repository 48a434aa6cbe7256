#pragma once
// A context menu built on the spot from rows of command ids, texts and
// check marks, shown at a screen point; the chosen command id comes back
// to the owner, which routes it to its own handlers.

#include <QPoint>

#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace platform::ui {

struct PopupItem {
    int id = 0;         // 0: a separator
    std::string text;   // Shift-JIS
    bool checked = false;
    bool enabled = true;
};

// Fills `menu` with the rows; each action carries its command id.
void buildPopupMenu(QMenu& menu, const std::vector<PopupItem>& items);

// Shows the menu at `screen` until it closes; the chosen id, 0 for none.
int trackPopupMenu(QWidget* owner, const std::vector<PopupItem>& items, QPoint screen);

}  // namespace platform::ui
