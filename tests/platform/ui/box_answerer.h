#pragma once
// Answers the next message box that opens: a Qt timer looks for the modal
// box and clicks the chosen button, recording what the box showed. Widget
// tests use it to drive the real QMessageBox of the window layer.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

namespace test {

class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton button) : m_button(button) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tryAnswer(); });
        m_timer.start(5);
    }

    bool answered() const { return m_answered; }
    QString text() const { return m_text; }
    QMessageBox::StandardButtons buttons() const { return m_buttons; }
    QMessageBox::StandardButton defaultButton() const { return m_default; }

private:
    void tryAnswer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || m_answered) return;
        m_text = box->text();
        m_buttons = box->standardButtons();
        m_default = box->standardButton(box->defaultButton());
        m_answered = true;
        m_timer.stop();
        if (QAbstractButton* b = box->button(m_button)) b->click();
        else box->reject();
    }

    QMessageBox::StandardButton m_button;
    QTimer m_timer;
    bool m_answered = false;
    QString m_text;
    QMessageBox::StandardButtons m_buttons;
    QMessageBox::StandardButton m_default = QMessageBox::NoButton;
};

// Answers every message box that opens with Yes (or its only button, OK)
// and keeps their texts.
class EveryBoxYes {
public:
    EveryBoxYes() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == m_last) return;
            m_last = box;
            texts.push_back(box->text());
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            if (!yes) yes = box->button(QMessageBox::Ok);
            if (yes) yes->click();
            else box->reject();
        });
        m_timer.start(5);
    }
    std::vector<QString> texts;

private:
    QTimer m_timer;
    // Guarded: a later box may be made at the address of a closed one.
    QPointer<QMessageBox> m_last;
};

// Runs the event loop until `done` holds or `ms` passed; true when it held.
inline bool waitUntil(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Posts a key press (and its release) to `target`, as the window system
// queues them.
inline void postKey(QObject* target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = QString()) {
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, qtKey, mods, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, qtKey, mods, text));
}

}  // namespace test
