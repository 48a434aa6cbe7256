#pragma once
// A pane of the frame: a window that takes part in command routing (the
// router offers commands to the active pane first) and learns when the
// frame makes it the active view or another pane takes over.

#include "platform/command_target.h"
#include "platform/ui/window.h"

namespace platform::ui {

class View : public Window, public CommandTarget {
    Q_OBJECT
public:
    using Window::Window;

    // The frame's SetActiveView: `activate` is TRUE for the pane that
    // becomes active, FALSE for the one that stops being active.
    virtual void OnActivateView(BOOL activate);
};

}  // namespace platform::ui
