#pragma once
// The user-interface services over Qt: message boxes with the Windows flags
// and answers, status texts into the frame's status bar, and the key poll
// of long loops.
//
// The key poll (takePendingKey) lets Qt deliver what is pending once: the
// first key press is taken (it never reaches its widget) and its VK code
// returned; further key presses and mouse clicks wait and are delivered
// again after the poll, so the next poll or the event loop sees them;
// paint events go through, so the window keeps drawing.
//
// Window timers (TimerOwner objects: the frame and the panes, whose timers
// may show boxes or start work) are held back from the first poll of a
// piece of long work until it ends, also inside the boxes it asks, so
// nothing re-enters the work; each held timer ticks once afterwards. Qt's
// own timers (tooltips, the boxes' own machinery) keep running.

#include "platform/ui_services.h"

#include <functional>
#include <memory>

class QWidget;

namespace platform::ui {

class StatusBar;

class QtUiServices : public UiServices {
public:
    // `parent` owns the boxes (null: none); `statusBar` receives the
    // status texts (null: they are dropped). Both may be set later.
    explicit QtUiServices(QWidget* parent = nullptr, StatusBar* statusBar = nullptr);
    ~QtUiServices() override;

    void setParent(QWidget* parent) { m_parent = parent; }
    void setStatusBar(StatusBar* statusBar) { m_statusBar = statusBar; }

    int messageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void setStatusText(int pane, std::string_view text) override;
    int takePendingKey() override;

private:
    class TimerHold;

    QWidget* m_parent;
    StatusBar* m_statusBar;
    std::unique_ptr<TimerHold> m_timerHold;
};

}  // namespace platform::ui
