#pragma once
// The frame's menu bar (menu 328) as data: popups, items by command id and
// separators, in the order they are shown. Texts are UTF-8 here and become
// Qt strings at the window edge; "\t" separates an item's text from the key
// it names.

#include <span>
#include <string_view>

namespace res {

struct MenuEntry {
    enum Kind { Popup, Item, Separator, End };
    Kind kind;
    int id;                 // Item: the command id; otherwise 0
    std::string_view text;  // Popup and Item: the caption (UTF-8)
};

// Popup ... End brackets nest; the top level holds only popups.
std::span<const MenuEntry> FrameMenu();

// The first command id of the recent-file entries: the item with this id
// stands for the whole list (the framework's ID_FILE_MRU_FILE1).
inline constexpr int kRecentFileFirst = 57616;
inline constexpr int kRecentFileCount = 10;

}  // namespace res
