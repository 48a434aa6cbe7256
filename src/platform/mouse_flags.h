#pragma once
// The buttons and modifiers held with a mouse event (MK_ flags), as the
// window layer passes them to the panes' mouse handlers.

namespace platform {

enum MouseFlags : unsigned {
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
};

}  // namespace platform
