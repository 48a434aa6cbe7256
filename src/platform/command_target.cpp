/*
 * Keeps the entries in a vector in the order they were added; running, updating and the queries
 * all go through one linear search by id.
 */
#include "platform/command_target.h"

#include <algorithm>

namespace platform {

void CommandMap::add(int id, Handler handler, Updater update) {
    m_entries.push_back({id, std::move(handler), std::move(update)});
}

// When an id was added twice, the first entry wins and the later one is not reached.
const CommandMap::Entry* CommandMap::find(int id) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    return it == m_entries.end() ? nullptr : &*it;
}

bool CommandMap::dispatch(int id) const {
    const Entry* e = find(id);
    // An entry without a handler counts as not handled, since calling an empty std::function
    // throws.
    if (!e || !e->handler) return false;
    e->handler();
    return true;
}

bool CommandMap::update(CmdUI& ui) const {
    const Entry* e = find(ui.id);
    if (!e) return false;
    if (e->updater) e->updater(ui);
    return true;
}

bool CommandMap::has(int id) const { return find(id) != nullptr; }

bool CommandMap::hasUpdater(int id) const {
    const Entry* e = find(id);
    return e && e->updater;
}

}  // namespace platform
