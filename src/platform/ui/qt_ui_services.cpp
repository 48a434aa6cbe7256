#include "platform/ui/qt_ui_services.h"

#include "platform/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/timer_set.h"
#include "platform/ui/vk_map.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonAnswer> buttonsOf(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon iconOf(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The event filter of one key poll.
class KeyPoll : public QObject {
public:
    int key() const { return m_key; }

    // Delivers the held-back input again, in its order.
    void release() {
        for (auto& [target, event] : m_held)
            if (target) QCoreApplication::postEvent(target, event.release());
        m_held.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!m_taken) {
                const auto* key = static_cast<QKeyEvent*>(event);
                m_key = vkFromQtKey(key->key(), key->modifiers().testFlag(Qt::KeypadModifier));
                m_taken = true;
                return true;
            }
            hold(watched, event);
            return true;
        case QEvent::KeyRelease:
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            hold(watched, event);
            return true;
        default:
            return false;
        }
    }

private:
    void hold(QObject* watched, QEvent* event) { m_held.emplace_back(watched, std::unique_ptr<QEvent>(event->clone())); }

    int m_key = 0;
    bool m_taken = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

// How often a hold looks whether its work ended while a box of the work is open.
constexpr int kBoxCheckMs = 20;

}  // namespace

// The window timers held back while long work runs. The work is what calls
// the key poll: it runs inside one dispatch of an event loop and enters
// nested loops only for its boxes (or through the poll itself). So the
// hold begins at the first poll and ends once the loop that ran the work
// processes events again outside a poll; then each held timer ticks once.
class QtUiServices::TimerHold : public QObject {
public:
    TimerHold() {
        connect(&m_check, &QTimer::timeout, this, [this] {
            if (m_polling) return;
            // Inside a box of the work: look again now and then, not at
            // every pass of the box's loop.
            if (QThread::currentThread()->loopLevel() > m_workLevel) m_check.setInterval(kBoxCheckMs);
            else end();
        });
    }

    void pollStarts() {
        m_polling = true;
        if (!m_check.isActive()) {
            m_workLevel = QThread::currentThread()->loopLevel();
            qApp->installEventFilter(this);
        }
        // The first pass of the work's own loop after the work ends it.
        m_check.start(0);
    }
    void pollEnds() { m_polling = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Timer || !dynamic_cast<TimerOwner*>(watched)) return false;
        const Tick tick{watched, static_cast<QTimerEvent*>(event)->timerId()};
        if (std::find(m_held.begin(), m_held.end(), tick) == m_held.end()) m_held.push_back(tick);
        return true;
    }

private:
    struct Tick {
        QPointer<QObject> target;
        int timerId;
        bool operator==(const Tick& other) const { return target == other.target && timerId == other.timerId; }
    };

    void end() {
        m_check.stop();
        qApp->removeEventFilter(this);
        // A timer killed meanwhile finds no id of its owner and does nothing.
        for (const Tick& tick : m_held)
            if (tick.target) QCoreApplication::postEvent(tick.target, new QTimerEvent(tick.timerId));
        m_held.clear();
    }

    QTimer m_check;
    int m_workLevel = 0;
    bool m_polling = false;
    std::vector<Tick> m_held;
};

QtUiServices::QtUiServices(QWidget* parent, StatusBar* statusBar)
    : m_parent(parent), m_statusBar(statusBar), m_timerHold(std::make_unique<TimerHold>()) {}

QtUiServices::~QtUiServices() = default;

int QtUiServices::messageBox(std::string_view text, std::string_view caption, unsigned flags) {
    QMessageBox box(iconOf(flags), toQString(caption), toQString(text), QMessageBox::NoButton, m_parent);
    const std::vector<ButtonAnswer> buttons = buttonsOf(flags);
    for (const ButtonAnswer& b : buttons) box.addButton(b.button);
    const std::size_t def = std::min<std::size_t>((flags & MB_DEFMASK) >> 8, buttons.size() - 1);
    box.setDefaultButton(buttons[def].button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonAnswer& b : buttons)
        if (b.button == clicked) return b.answer;
    // Closed without a button: Cancel where the box has one, as Windows does.
    for (const ButtonAnswer& b : buttons)
        if (b.answer == IDCANCEL) return IDCANCEL;
    return buttons.size() == 1 ? buttons[0].answer : IDNO;
}

void QtUiServices::setStatusText(int pane, std::string_view text) {
    if (m_statusBar) m_statusBar->SetPaneText(pane, text);
}

int QtUiServices::takePendingKey() {
    m_timerHold->pollStarts();
    KeyPoll poll;
    qApp->installEventFilter(&poll);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&poll);
    m_timerHold->pollEnds();
    poll.release();
    return poll.key();
}

}  // namespace platform::ui
