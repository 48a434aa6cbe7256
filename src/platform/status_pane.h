#pragma once
// The status-bar panes by index, in the order the frame creates them.

namespace platform {

enum StatusPane : int {
    kPaneMessage = 0,
    kPaneRuler = 1,  // format, page, table and picture status
    kPaneClock = 2,
    kPaneCaps = 3,
    kPaneNum = 4,
    kPaneLine = 5,   // the caret's line and position
    kPaneOvr = 6,
};

}  // namespace platform
