#pragma once
// What the headless core needs of the user interface: questions, status
// texts and the Esc poll of long loops. The window layer implements it over
// Qt; tests use ScriptedUiServices. All texts are Shift-JIS.

#include <string_view>

namespace platform {

class UiServices {
public:
    virtual ~UiServices() = default;

    // A modal message box with the Windows flags (message_box.h); returns
    // the answer (IDOK, IDYES, ...).
    virtual int messageBox(std::string_view text, std::string_view caption, unsigned flags) = 0;

    // Sets the text of a status-bar pane (0 is the message pane).
    virtual void setStatusText(int pane, std::string_view text) = 0;

    // Takes one pending key press from the input queue and returns its
    // virtual-key code, or 0 when none is pending. Lets the window system
    // repaint meanwhile; timers that would start work stay held back.
    virtual int takePendingKey() = 0;
};

}  // namespace platform
