#pragma once
// The mouse cursors the panes show, by resource id: the program's own
// 32 by 32 monochrome cursors and the system's four-way arrow. The window
// layer draws them (platform/ui/cursors.h).

namespace platform {

enum CursorId : int {
    kCursorSizeHorizontal = 146,  // a horizontal double arrow through a vertical bar
    kCursorPointer = 147,         // an arrow pointer
    kCursorDownArrow = 148,       // a downward arrow
    kCursorCorners = 377,         // four arrows pointing to the corners
    kCursorSizeVertical = 379,    // a vertical double arrow through a horizontal bar
    kCursorSizeAll = 32646,       // the system four-way arrow (IDC_SIZEALL)
};

}  // namespace platform
