#pragma once
// A pane of the frame: a window that takes part in command routing through
// the command target it carries (its model; the router offers commands to
// the active pane first) and learns when the frame makes it the active
// view or another pane takes over.

#include "platform/command_target.h"
#include "platform/ui/window.h"

namespace platform::ui {

class View : public Window {
    Q_OBJECT
public:
    using Window::Window;
    ~View() override;

    // The frame's SetActiveView: `activate` is TRUE for the pane that
    // becomes active, FALSE for the one that stops being active.
    virtual void OnActivateView(BOOL /*activate*/) {}
    // The commands this pane handles while it is the active view.
    virtual const CommandTarget& Commands() const = 0;
};

}  // namespace platform::ui
