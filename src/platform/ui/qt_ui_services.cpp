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
        case QEvent::Timer:
            return dynamic_cast<TimerOwner*>(watched) != nullptr;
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

}  // namespace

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
    KeyPoll poll;
    qApp->installEventFilter(&poll);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&poll);
    poll.release();
    return poll.key();
}

}  // namespace platform::ui
