#pragma once
// The clipboard for text, as the system uses it: Shift-JIS with CR LF line
// ends inside, plain Unicode text with LF on the desktop's clipboard.

#include <string>
#include <string_view>

namespace platform::ui {

void setClipboardText(std::string_view sjis);
// The clipboard's text in Shift-JIS with CR LF; empty when it holds none.
std::string clipboardText();

}  // namespace platform::ui
