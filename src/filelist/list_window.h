#pragma once
// What a list model asks of its window: the drawing of the list frame and
// rows, the frame's title, the wait cursor, the rectangles of the initial
// update, the context menu, the clipboard, the input box, the drag out and
// the pane's timers. The pane window (CFlistView)
// implements it; a model without a window (the headless tests) does
// nothing of this and sees empty rectangles.

#include "platform/win_types.h"

#include <string>
#include <vector>

namespace filelist {

// One row of a context menu: a command id (0 a separator), the string id
// of its text, its check mark and whether it can be chosen.
struct MenuRow {
    int id = 0;
    int textId = 0;
    bool checked = false;
    bool enabled = true;
};

class ListWindow {
public:
    virtual ~ListWindow() = default;

    // The path bar and headings, and the rows, drawn for an active (1) or
    // inactive (0) pane.
    virtual void DrawListFrame(int active) = 0;
    virtual void DrawListRows(int active) = 0;
    virtual void SetFrameTitle(const std::string& title) = 0;
    virtual void ShowWaitCursor(bool on) = 0;
    // The desktop's work area, and the window in screen coordinates.
    virtual RECT DesktopRect() const = 0;
    virtual RECT WindowRect() const = 0;
    // Shows the menu at a screen point; the chosen command id, 0 for none.
    virtual int TrackPopupMenu(const std::vector<MenuRow>& rows, POINT screen) = 0;
    // Plain text (Shift-JIS, CR LF) onto the clipboard.
    virtual void SetClipboardText(const std::string& sjis) = 0;
    // The input box: true on OK with the answer in `text`.
    virtual bool AskText(const std::string& prompt, std::string& text) = 0;
    // Offers the files (system paths) to other programs as a copy drag.
    virtual void StartFileDrag(const std::vector<std::string>& paths) = 0;
    // The pane's window timers by id: each expiry reaches the model's
    // OnTimer until the timer is stopped.
    virtual void StartTimer(int id, int ms) = 0;
    virtual void StopTimer(int id) = 0;
};

}  // namespace filelist
