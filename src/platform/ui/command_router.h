#pragma once
// The command router: a command from a menu, the toolbar or an accelerator
// is offered to the active pane, the document, the frame and the
// application, in that order; the first whose command map has the id
// handles it. The update pass takes the same order: the first map with an
// entry sets the state, and an id that no map knows is disabled, as the
// framework disables commands without a handler.

#include "platform/command_target.h"

#include <functional>

namespace platform::ui {

class CommandRouter {
public:
    // `activePane` is asked at each command; it may return null. The other
    // targets may be null while they do not exist yet.
    CommandRouter(std::function<const CommandTarget*()> activePane, const CommandTarget* document,
                  const CommandTarget* frame, const CommandTarget* application);

    // True when a target handled the command.
    bool route(int id) const;
    // The enable and check state of the command.
    CmdUI update(int id) const;
    // True when some target has the id.
    bool handles(int id) const;
    // True when the target that handles the id gives it an update handler
    // of its own (without one the command is always enabled, unchecked).
    bool hasUpdateHandler(int id) const;

private:
    template <typename F>
    bool each(F&& f) const;

    std::function<const CommandTarget*()> m_activePane;
    const CommandTarget* m_document;
    const CommandTarget* m_frame;
    const CommandTarget* m_application;
};

}  // namespace platform::ui
