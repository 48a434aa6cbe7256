#include "platform/ui/timer_set.h"

#include <QTimerEvent>

namespace platform::ui {

TimerSet::~TimerSet() {
    for (const auto& [id, qtId] : m_byId) m_owner.killTimer(qtId);
}

void TimerSet::SetTimer(int id, int elapseMs) {
    KillTimer(id);
    int qtId = m_owner.startTimer(elapseMs < 0 ? 0 : elapseMs);
    if (qtId != 0) m_byId[id] = qtId;
}

bool TimerSet::KillTimer(int id) {
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return false;
    m_owner.killTimer(it->second);
    m_byId.erase(it);
    return true;
}

bool TimerSet::fire(QTimerEvent* event, const std::function<void(int)>& handler) const {
    // The handler may kill or set timers, so the map is left before it runs.
    for (const auto& [id, qtId] : m_byId) {
        if (qtId == event->timerId()) {
            const int systemId = id;
            handler(systemId);
            return true;
        }
    }
    return false;
}

}  // namespace platform::ui
