#pragma once
// What a list model asks of its window: the drawing of the list frame and
// rows, the frame's title, the wait cursor and the
// rectangles of the initial update. The pane window (CFlistView)
// implements it; a model without a window (the headless tests) does
// nothing of this and sees empty rectangles.

#include "platform/win_types.h"

#include <string>

namespace filelist {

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
};

}  // namespace filelist
