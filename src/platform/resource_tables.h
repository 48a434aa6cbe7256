#pragma once
// The record types of the window resources kept as data: menu entries,
// toolbar buttons and accelerators, by command id. The resource folder
// holds the tables; the window layer builds menus, the toolbar and the key
// filter from them.

#include <string_view>

namespace platform {

struct MenuEntry {
    enum Kind { Popup, Item, Separator, End };
    Kind kind;
    int id;                 // Item: the command id; otherwise 0
    std::string_view text;  // Popup and Item: the caption (UTF-8)
};

struct ToolbarButton {
    int id;  // 0: a separator
    std::string_view tip;
    std::string_view glyph;  // one character drawn on the button's icon
};

enum AcceleratorModifier : unsigned {
    kAccelShift = 1,
    kAccelCtrl = 2,
    kAccelAlt = 4,
};

struct Accelerator {
    int vk;
    unsigned modifiers;  // AcceleratorModifier bits, all of them required
    int id;
};

}  // namespace platform
