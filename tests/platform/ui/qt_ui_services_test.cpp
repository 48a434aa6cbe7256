// The Qt user-interface services: message boxes keep the Windows flags and
// answers, and the key poll of long loops takes exactly one key press while
// holding back window timers and later input.
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/qt_ui_services.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/window.h"
#include "platform/vk_codes.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using platform::ui::QtUiServices;

namespace {

// Exercises QtUiServices with real message boxes, a status bar and windows that record their
// input. A box blocks inside messageBox, so a timer that will click it has to be running before
// the call. The key-poll tests queue input or let a timer fall due, call takePendingKey and check
// that the window has seen nothing; then they run the event loop and check that held-back timers
// and clicks do arrive.
struct BoxCase {
    unsigned flags;
    QMessageBox::StandardButton click;
    int answer;
    QMessageBox::StandardButton defaultButton;
};

TEST(QtUiServicesTest, MessageBoxMapsWindowsFlagsToButtonsAndAnswers) {
    // MB_DEFBUTTONn counts buttons by position: MB_OKCANCEL | MB_DEFBUTTON2 makes the second
    // button, Cancel, the default. That case clicks OK, so it shows that the answer follows the
    // click and not the default.
    const BoxCase cases[] = {
        {MB_OK, QMessageBox::Ok, IDOK, QMessageBox::Ok},
        {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL, QMessageBox::Ok},
        {MB_OKCANCEL | MB_DEFBUTTON2, QMessageBox::Ok, IDOK, QMessageBox::Cancel},
        {MB_YESNO, QMessageBox::Yes, IDYES, QMessageBox::Yes},
        {MB_YESNO | MB_DEFBUTTON2, QMessageBox::No, IDNO, QMessageBox::No},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, QMessageBox::Cancel, IDCANCEL, QMessageBox::Cancel},
        {MB_ABORTRETRYIGNORE, QMessageBox::Ignore, IDIGNORE, QMessageBox::Abort},
        {MB_RETRYCANCEL | MB_ICONQUESTION, QMessageBox::Retry, IDRETRY, QMessageBox::Retry},
        // A default button beyond the box's buttons falls back to the last.
        {MB_YESNO | MB_DEFBUTTON3, QMessageBox::Yes, IDYES, QMessageBox::No},
    };
    QtUiServices ui;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.flags);
        // Made anew for each case, because an answerer stops its timer after the first box.
        test::BoxAnswerer answerer(c.click);
        EXPECT_EQ(ui.messageBox("\x92\x86\x8E\x7E", "", c.flags), c.answer);  // 中止
        EXPECT_TRUE(answerer.answered());
        EXPECT_EQ(answerer.text(), QString::fromUtf8("中止"));
        EXPECT_EQ(answerer.defaultButton(), c.defaultButton);
    }
}

TEST(QtUiServicesTest, ClosedBoxAnswersCancelOrNo) {
    QtUiServices ui;
    {
        test::BoxAnswerer answerer(QMessageBox::NoButton);  // rejects the box
        EXPECT_EQ(ui.messageBox("a", "", MB_YESNOCANCEL), IDCANCEL);
    }
    {
        test::BoxAnswerer answerer(QMessageBox::NoButton);
        // A Yes/No box has no Cancel to report, so closing it counts as No.
        EXPECT_EQ(ui.messageBox("a", "", MB_YESNO), IDNO);
    }
}

TEST(QtUiServicesTest, StatusTextsReachThePanesInShiftJis) {
    ui::StatusBar bar({"", "-- : --"});
    QtUiServices services(nullptr, &bar);
    services.setStatusText(kPaneRuler, "\x92\x86");  // 中
    EXPECT_EQ(bar.GetPaneText(kPaneRuler), "\x92\x86");
    // The pane count checked below shows that an index past the last pane does not add one.
    services.setStatusText(kPaneOvr + 1, "x");  // no such pane: ignored
    EXPECT_EQ(bar.PaneCount(), 2);
}

// A window that records what reaches it.
class Recorder : public ui::Window {
public:
    void OnKeyDown(unsigned nChar, unsigned, unsigned) override { keys.push_back(static_cast<int>(nChar)); }
    void OnTimer(int id) override { ticks.push_back(id); }
    std::vector<int> keys;
    std::vector<int> ticks;
};

TEST(KeyPollTest, TakesOneKeyAndDeliversLaterOnesAfterward) {
    Recorder w;
    w.show();
    // Each postKey queues a press and a release, so four events are waiting. The second poll has
    // to get past the release of Esc before it finds A.
    test::postKey(&w, Qt::Key_Escape);
    test::postKey(&w, Qt::Key_A, Qt::NoModifier, "a");
    QtUiServices ui;
    EXPECT_EQ(ui.takePendingKey(), VK_ESCAPE);
    EXPECT_TRUE(w.keys.empty()) << "the taken key and the waiting one must not reach the window during the poll";
    EXPECT_EQ(ui.takePendingKey(), 'A') << "a key that came after the taken one waits for the next poll";
    // 0 means that no key press is waiting; the release of A still in the queue does not count as
    // one.
    EXPECT_EQ(ui.takePendingKey(), 0);
    // Delivers whatever is still queued, so a key that had only been put off would show up in the
    // window now.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.keys.empty()) << "taken keys are consumed";
}

TEST(KeyPollTest, WindowTimersAreHeldBackDuringThePoll) {
    Recorder w;
    w.SetTimer(7, 1);
    // Sleeping runs no event loop, so the timer falls due but its tick stays undelivered until the
    // poll.
    QThread::msleep(20);  // the timer is due when the poll runs
    QtUiServices ui;
    EXPECT_EQ(ui.takePendingKey(), 0);
    EXPECT_TRUE(w.ticks.empty()) << "a window timer ran inside the long loop";
    EXPECT_TRUE(test::waitUntil([&] { return !w.ticks.empty(); })) << "the timer must tick again after the loop";
    EXPECT_EQ(w.ticks.front(), 7);
}

TEST(KeyPollTest, WindowTimersWaitThroughTheBoxesOfTheWorkThatPolled) {
    Recorder w;
    w.SetTimer(7, 5);
    QtUiServices ui;
    // This poll is what starts the holding back; its result does not matter here.
    ui.takePendingKey();  // the work's first poll
    QElapsedTimer open;
    open.start();
    // A plain QTimer, not a window timer: it has to go on firing while the window's are held, or
    // nothing would close the box.
    QTimer answer;  // the box stays open well past several periods of the timer
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Past 100 ms the window's 5 ms timer has been due many times over, so a tick let through
        // by the box's event loop would have been recorded.
        if (box && open.elapsed() > 100) box->button(QMessageBox::Ok)->click();
    });
    answer.start(5);
    ui.messageBox("question of the work", "", MB_OK);
    EXPECT_TRUE(w.ticks.empty()) << "a window timer ran inside the work's box";
    ASSERT_TRUE(test::waitUntil([&] { return !w.ticks.empty(); })) << "the timer ticks once the work ended";
    EXPECT_EQ(w.ticks.front(), 7);
}

TEST(KeyPollTest, ClicksDuringThePollReachTheirWindowAfterIt) {
    struct Clicks : ui::Window {
        void OnLButtonDown(unsigned, POINT p) override { points.push_back(p); }
        std::vector<POINT> points;
    } w;
    w.resize(50, 50);
    w.show();
    // The event queue takes ownership of a posted event and deletes it after delivery.
    QCoreApplication::postEvent(&w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(5, 6),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QtUiServices ui;
    ui.takePendingKey();
    EXPECT_TRUE(w.points.empty());
    // The click must be kept, not dropped, and its position must survive the delay.
    EXPECT_TRUE(test::waitUntil([&] { return !w.points.empty(); }));
    EXPECT_EQ(w.points.front(), (POINT{5, 6}));
}

}  // namespace
