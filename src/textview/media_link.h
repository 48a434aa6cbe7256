#pragma once
// The text pane's side of the MCI string commands: a command named by its
// keyword, the medium's path in double quotes and what follows it; its
// sending with the error code, or the reply of a query; and the text of an
// error code as the pane shows it. Without media services every command
// fails as with no device.

#include "platform/media_control.h"

#include <string>
#include <string_view>

namespace textview {

// `verb` "path"`tail`, as "seek "C:\a.wav" to 5000 ".
std::string mciCommand(std::string_view verb, const std::string& path, std::string_view tail = {});

class MediaLink {
public:
    explicit MediaLink(platform::MediaControl* control) : m_control(control) {}
    // 0 or the MCI error code.
    int send(const std::string& command);
    // The reply of a query; empty when it failed.
    std::string query(const std::string& command);
    // The reply read as a number; `fallback` when there is none.
    int number(const std::string& command, int fallback = 0);

private:
    platform::MediaControl* m_control;
};

// The Shift-JIS text of an MCI error code.
std::string mciErrorText(int code);

}  // namespace textview
