#pragma once
// The frame's accelerators (table 328): a virtual-key code with its
// modifiers and the command the key sends.

#include "platform/resource_tables.h"

#include <span>

namespace res {

std::span<const platform::Accelerator> frameAccelerators();

}  // namespace res
