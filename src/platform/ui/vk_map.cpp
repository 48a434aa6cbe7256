/*
 * Translates key codes in both directions. Letters, digits and F1 to F12 are runs of consecutive
 * codes on both sides, so an offset is enough; other keys are looked up by a linear scan of one
 * shared table. Several Qt keys may share a VK code, so a key sent there and back need not return
 * as itself.
 */
#include "platform/ui/vk_map.h"

#include "platform/vk_codes.h"

#include <iterator>

namespace platform::ui {
namespace {

// A row serves both directions, and the first match wins. Where rows share a VK code, their order
// therefore decides what qtKeyFromVk returns.
struct KeyPair {
    int qt;
    int vk;
};

// Letters and digits map by arithmetic below; this table holds the rest.
// The OEM keys follow the Japanese keyboard the system was designed for.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Kana_Lock, VK_KANA},   {Qt::Key_Kanji, VK_KANJI},     {Qt::Key_Henkan, VK_CONVERT},
    {Qt::Key_Muhenkan, VK_NONCONVERT},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},          {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},            {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},    {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Help, VK_HELP},       {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},        {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_NumLock, VK_NUMLOCK},  {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Colon, VK_OEM_1},      {Qt::Key_Semicolon, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_At, VK_OEM_3},         {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_yen, VK_OEM_5},
    {Qt::Key_Backslash, VK_OEM_5},  {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_AsciiCircum, VK_OEM_7},
    {Qt::Key_Underscore, VK_OEM_102},
};

}  // namespace

// `keypad` matters for digits alone: 7 gives VK_NUMPAD7 with it and '7' without. F13 and above
// miss the range and the table and give 0.
int vkFromQtKey(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? static_cast<int>(VK_NUMPAD0) : '0') + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

// Key_Semicolon maps to VK_OEM_PLUS, which comes back as Key_Plus, the earlier row. The
// numeric-pad digit codes have no way back and give 0.
int qtKeyFromVk(int vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    // The first pair of a VK code is its main Qt key (Return before Enter).
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.qt;
    return 0;
}

}  // namespace platform::ui
