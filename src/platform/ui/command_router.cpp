/*
 * Answers each request about a command id by walking the targets through each(), which hands their
 * command maps to a callback until one returns true. Running, updating and querying therefore
 * share one order of precedence.
 */
#include "platform/ui/command_router.h"

namespace platform::ui {

CommandRouter::CommandRouter(std::function<const CommandTarget*()> activePane, const CommandTarget* document,
                             const CommandTarget* frame, const CommandTarget* application)
    : m_activePane(std::move(activePane)), m_document(document), m_frame(frame), m_application(application) {}

// Calls f with each target in routing order until it returns true.
template <typename F>
bool CommandRouter::each(F&& f) const {
    // The pane is asked for once per walk, and an empty function counts as no pane, since calling
    // it would throw.
    const CommandTarget* order[] = {m_activePane ? m_activePane() : nullptr, m_document, m_frame, m_application};
    for (const CommandTarget* target : order)
        if (target && f(target->commands())) return true;
    return false;
}

bool CommandRouter::route(int id) const {
    return each([id](const CommandMap& map) { return map.dispatch(id); });
}

CmdUI CommandRouter::update(int id) const {
    CmdUI ui;
    ui.id = id;
    if (!each([&ui](const CommandMap& map) { return map.update(ui); })) ui.enabled = false;
    return ui;
}

bool CommandRouter::handles(int id) const {
    return each([id](const CommandMap& map) { return map.has(id); });
}

bool CommandRouter::hasUpdateHandler(int id) const {
    bool found = false;
    each([id, &found](const CommandMap& map) {
        if (!map.has(id)) return false;
        found = map.hasUpdater(id);
        // Stops at the first map with the id even when it has no updater, so a later target's
        // updater is not reported.
        return true;
    });
    return found;
}

}  // namespace platform::ui
