#pragma once
// The clipboard for text, as the system uses it: Shift-JIS with CR LF line
// ends inside, plain Unicode text with LF on the desktop's clipboard; and
// its picture as the bitmap block the system reads.

#include <string>
#include <string_view>

namespace platform::ui {

void setClipboardText(std::string_view sjis);
// The clipboard's text in Shift-JIS with CR LF; empty when it holds none.
std::string clipboardText();
// The clipboard's picture as a packed device-independent bitmap (header,
// colour table, rows); empty when it holds none.
std::string clipboardDib();

}  // namespace platform::ui
