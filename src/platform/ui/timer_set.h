#pragma once
// Window timers by id, as SetTimer and KillTimer give them: a periodic tick
// per id until the id is killed; setting an id again restarts it with the
// new period. The owner's timerEvent passes Qt's events to fire(), which
// calls the handler with the system's id.
//
// Objects that own a TimerSet are the windows whose timers may show boxes
// or start work: while a long loop that polls for keys (QtUiServices)
// runs, their ticks are held back, so nothing re-enters the loop; each
// ticks once when the loop has ended.

#include <QObject>

#include <functional>
#include <map>

class QTimerEvent;

namespace platform::ui {

class TimerSet {
public:
    explicit TimerSet(QObject& owner) : m_owner(owner) {}
    ~TimerSet();
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    void SetTimer(int id, int elapseMs);
    // True when the id was running.
    bool KillTimer(int id);
    bool IsRunning(int id) const { return m_byId.count(id) != 0; }
    // Calls `handler` with the system's id when the event is one of ours.
    bool fire(QTimerEvent* event, const std::function<void(int)>& handler) const;

private:
    QObject& m_owner;
    std::map<int, int> m_byId;  // system id -> Qt timer id
};

// The mark of an object whose window timers the key poll holds back.
class TimerOwner {
public:
    virtual ~TimerOwner() = default;
};

}  // namespace platform::ui
