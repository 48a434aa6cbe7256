#pragma once
// The one table between Qt keys and virtual-key codes. Key handlers, key
// macros and accelerators work on VK codes; only this file knows Qt's.

#include <Qt>

namespace platform::ui {

// The VK code of a Qt key (Qt::Key), 0 when the key has none; `keypad`
// (Qt::KeypadModifier) turns digits into the numeric-pad codes.
int vkFromQtKey(int qtKey, bool keypad = false);
// The Qt key of a VK code, 0 when the code has none.
int qtKeyFromVk(int vk);

}  // namespace platform::ui
