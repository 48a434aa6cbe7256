#pragma once
// Drives the modal dialogs a command opens: each step waits for the active
// modal widget to be of its type, then acts on it (types text, clicks a
// button); the steps run in order, nested dialogs included. A Qt timer
// polls, so the steps run inside the dialogs' own event loops.

#include <QApplication>
#include <QTimer>

#include <deque>
#include <functional>

namespace test {

class ModalDriver {
public:
    ModalDriver() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }

    template <typename T>
    ModalDriver& then(std::function<void(T&)> step) {
        m_steps.push_back([step](QWidget* w) {
            auto* typed = qobject_cast<T*>(w);
            if (!typed || !typed->isVisible()) return false;
            step(*typed);
            return true;
        });
        return *this;
    }

    bool done() const { return m_steps.empty(); }

private:
    // A step that opens a nested dialog runs its event loop inside the
    // step; the step is taken off first, so the polls there go on with
    // the next one.
    void poll() {
        if (m_steps.empty()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        auto step = m_steps.front();
        m_steps.pop_front();
        if (!step(modal)) m_steps.push_front(step);
    }

    QTimer m_timer;
    std::deque<std::function<bool(QWidget*)>> m_steps;
};

}  // namespace test
