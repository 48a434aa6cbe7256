#pragma once
// The frame's accelerators (table 328): a virtual-key code with its
// modifiers and the command the key sends.

#include <span>

namespace res {

enum AcceleratorModifier : unsigned {
    kAccelShift = 1,
    kAccelCtrl = 2,
    kAccelAlt = 4,
};

struct Accelerator {
    int vk;
    unsigned modifiers;  // AcceleratorModifier bits, all of them required
    int id;
};

std::span<const Accelerator> FrameAccelerators();

}  // namespace res
