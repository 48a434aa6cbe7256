#pragma once
// The frame's layout rules as plain functions: the step of the layout cycle
// with the splitter sizes it sets, the rectangles of the side display, and
// the toolbar buttons each screen kind shows. The frame applies them to its
// widgets; tests check them directly.

#include "platform/win_types.h"

#include <optional>

namespace app {

// A step of the layout cycle: the new list_split and the ideal sizes of the
// first and second pane of each splitter (rows or columns as the splitter
// is built).
struct LayoutStep {
    int state;
    int outer[2];
    int inner[2];
};

// The step from `state` for a client area of width w and height h, with the
// list height s. States without a row of the cycle (5 to 7, 15 to 17 and
// above 18) give nothing: the state and the splitters stay as they are.
std::optional<LayoutStep> nextLayout(int state, int w, int h, int s);

// The frame rectangle of a side display that places the frame (side_view 0,
// 9, 1, 4, 5); `desktop` is the desktop rectangle, `richTextOnSide1` whether
// side 1 is active and shows a ".rtf" or ".rtz" path.
RECT sideDisplayRect(int sideView, const RECT& desktop, bool richTextOnSide1);

// Whether the toolbar shows button `id` for list focus L and group G (the
// buttons of no rule are always shown).
bool toolbarButtonShown(int id, bool listFocus, int group);

// The button group of a screen kind, source view, focus and toolbar_alt.
int toolbarGroup(int kind, int source, int focus, int toolbarAlt);

}  // namespace app
