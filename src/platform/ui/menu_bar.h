#pragma once
// The menu bar built from a menu table (res/menu_table.h): each item is an
// action carrying its command id, and choosing it routes the id. When a
// popup opens, the update pass sets each item's enable and check state.

#include "platform/resource_tables.h"

#include <functional>
#include <span>

class QAction;
class QMenu;
class QMenuBar;

namespace platform::ui {

class CommandRouter;

// Fills `bar` from `entries`. `router` must outlive the bar. `hovered`, when
// set, gets the id of an item the pointer rests on (for the prompt text),
// and 0 when a popup of the bar closes.
void buildMenuBar(QMenuBar& bar, std::span<const platform::MenuEntry> entries, const CommandRouter& router,
                  std::function<void(int)> hovered = {});

// Runs the update pass over the items of `menu` (not its submenus).
void updateMenu(QMenu& menu, const CommandRouter& router);

// Sets the action's enable and check state from the update pass of its id.
void applyCommandState(QAction& action, const CommandRouter& router);

// The command id of an action made here; 0 for others.
int commandIdOf(const QAction& action);

// The action of `id` anywhere below `bar`, or null.
QAction* findCommand(QMenuBar& bar, int id);

// Opens the popup of `bar` whose mnemonic is Alt with `qtKey`, as the
// system key does; false when no popup has that mnemonic.
bool openMenuByMnemonic(QMenuBar& bar, int qtKey);

}  // namespace platform::ui
