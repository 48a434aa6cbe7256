#pragma once
// The frame's toolbar (toolbar 328): the buttons in order by command id,
// with their tooltips (UTF-8) and the short label our own icons draw.
// An id of 0 is a separator.

#include "platform/resource_tables.h"

#include <span>

namespace res {

std::span<const platform::ToolbarButton> frameToolbar();

}  // namespace res
