#pragma once
// Menu and toolbar commands by id. Each object that handles commands (a
// pane, the document, the frame, the application) keeps a CommandMap; the
// window layer's router offers a command to them in the framework's order
// (active pane, document, frame, application) and the first that has an
// entry for the id handles it. Update handlers set the enable and check
// state when a menu opens or the toolbar refreshes.

#include <functional>
#include <vector>

namespace platform {

// The enable and check state of one command, as an update handler sets it.
struct CmdUI {
    int id = 0;
    bool enabled = true;
    int checked = 0;  // 0 unchecked, 1 checked
    void Enable(bool on = true) { enabled = on; }
    void SetCheck(int state = 1) { checked = state; }
};

class CommandMap {
public:
    using Handler = std::function<void()>;
    using Updater = std::function<void(CmdUI&)>;

    // Binds a command id; `update` may be empty (always enabled, unchecked).
    void add(int id, Handler handler, Updater update = {});
    // Runs the handler of `id`; false when this map has none.
    bool dispatch(int id) const;
    // Runs the update handler of `id`; false when this map has no entry.
    bool update(CmdUI& ui) const;
    bool has(int id) const;
    // True when `id` has an entry with an update handler of its own.
    bool hasUpdater(int id) const;

private:
    struct Entry {
        int id;
        Handler handler;
        Updater updater;
    };
    const Entry* find(int id) const;
    std::vector<Entry> m_entries;
};

// An object that takes part in command routing.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    const CommandMap& commands() const { return m_commands; }

protected:
    CommandMap m_commands;
};

}  // namespace platform
