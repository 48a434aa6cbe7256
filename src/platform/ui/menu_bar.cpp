/*
 * Builds a menu bar from a flat table and ties each command to the router. Popup and End entries
 * nest like brackets, followed with a stack of open menus. The command id is kept in the action's
 * data, where state update, hover prompt and lookup read it. States are refreshed only when a
 * popup is about to show, so between openings they may be out of date.
 */
#include "platform/ui/menu_bar.h"

#include "platform/ui/command_router.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace platform::ui {
namespace {

QString textOf(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void wireMenu(QMenu* menu, const CommandRouter& router, const std::function<void(int)>& hovered, bool topLevel) {
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &router] { updateMenu(*menu, router); });
    if (!hovered) return;
    QObject::connect(menu, &QMenu::hovered, menu, [hovered](QAction* a) {
        // Submenu titles carry no id, so resting on one leaves the prompt unchanged.
        if (int id = commandIdOf(*a)) hovered(id);
    });
    // The menu closes: the prompt goes (a submenu closing leaves its parent open).
    if (topLevel) QObject::connect(menu, &QMenu::aboutToHide, menu, [hovered] { hovered(0); });
}

}  // namespace

int commandIdOf(const QAction& action) {
    const QVariant v = action.data();
    return v.canConvert<int>() ? v.toInt() : 0;
}

void applyCommandState(QAction& action, const CommandRouter& router) {
    const int id = commandIdOf(action);
    // Submenu titles and separators have no command, and their state is left alone.
    if (id == 0) return;
    const platform::CmdUI ui = router.update(id);
    action.setEnabled(ui.enabled);
    // Qt shows a check only on a checkable action, so this comes before setChecked. An action once
    // checkable stays so, while one never checked stays plain.
    action.setCheckable(ui.checked != 0 || action.isCheckable());
    action.setChecked(ui.checked != 0);
}

void updateMenu(QMenu& menu, const CommandRouter& router) {
    for (QAction* action : menu.actions()) applyCommandState(*action, router);
}

void buildMenuBar(QMenuBar& bar, std::span<const platform::MenuEntry> entries, const CommandRouter& router,
                  std::function<void(int)> hovered) {
    std::vector<QMenu*> open;  // the popups being filled, innermost last
    for (const platform::MenuEntry& e : entries) {
        switch (e.kind) {
        case platform::MenuEntry::Popup: {
            QMenu* menu = open.empty() ? bar.addMenu(textOf(e.text)) : open.back()->addMenu(textOf(e.text));
            // Must come before the push: an empty stack is what marks this menu as top-level.
            wireMenu(menu, router, hovered, open.empty());
            open.push_back(menu);
            break;
        }
        case platform::MenuEntry::Item: {
            // An item outside any popup has no menu to go into and is dropped.
            if (open.empty()) break;
            QAction* action = open.back()->addAction(textOf(e.text));
            action->setData(e.id);
            const int id = e.id;
            QObject::connect(action, &QAction::triggered, action, [&router, id] { router.route(id); });
            break;
        }
        case platform::MenuEntry::Separator:
            if (!open.empty()) open.back()->addSeparator();
            break;
        case platform::MenuEntry::End:
            // A surplus End is ignored. For Popup, Item, Popup, Item, End, End the depth runs 1,
            // 1, 2, 2, 1, 0.
            if (!open.empty()) open.pop_back();
            break;
        }
    }
}

QAction* findCommand(QMenuBar& bar, int id) {
    // The search for children is recursive, so submenus are covered too.
    for (QMenu* menu : bar.findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (commandIdOf(*action) == id) return action;
    return nullptr;
}

bool openMenuByMnemonic(QMenuBar& bar, int qtKey) {
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(qtKey)));
    for (QAction* action : bar.actions()) {
        // A title such as "&File" has the mnemonic Alt+F. Disabled titles and plain actions are
        // passed over.
        if (!action->menu() || !action->isEnabled() || QKeySequence::mnemonic(action->text()) != wanted) continue;
        bar.setActiveAction(action);
        return true;
    }
    return false;
}

}  // namespace platform::ui
