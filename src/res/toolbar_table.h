#pragma once
// The frame's toolbar (toolbar 328): the buttons in order by command id,
// with their tooltips (UTF-8) and the short label our own icons draw.
// An id of 0 is a separator.

#include <span>
#include <string_view>

namespace res {

struct ToolbarButton {
    int id;
    std::string_view tip;
    std::string_view glyph;  // one character drawn on the button's icon
};

std::span<const ToolbarButton> FrameToolbar();

}  // namespace res
