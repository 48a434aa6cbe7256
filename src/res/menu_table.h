#pragma once
// The frame's menu bar (menu 328) as data: popups, items by command id and
// separators, in the order they are shown. Texts are UTF-8 here and become
// Qt strings at the window edge; "\t" separates an item's text from the key
// it names.

#include "platform/resource_tables.h"

#include <span>

namespace res {

// Popup ... End brackets nest; the top level holds only popups.
std::span<const platform::MenuEntry> frameMenu();

}  // namespace res
