// Copying inside the real program: the C key of a list and the menu
// command through the router reach the copy command, whose real message
// boxes are answered as a user would.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "app/program_fixture.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>


#include <deque>

namespace {

// Answers the message boxes that open, one after another, with these buttons.
class BoxSequence {
public:
    explicit BoxSequence(std::deque<QMessageBox::StandardButton> buttons) : m_buttons(std::move(buttons)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    const QStringList& texts() const { return m_texts; }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == m_last || m_buttons.empty()) return;
        m_last = box;
        m_texts << box->text();
        const QMessageBox::StandardButton button = m_buttons.front();
        m_buttons.pop_front();
        if (QAbstractButton* b = box->button(button)) b->click();
        else box->reject();
    }
    std::deque<QMessageBox::StandardButton> m_buttons;
    QTimer m_timer;
    QMessageBox* m_last = nullptr;
    QStringList m_texts;
};

class CopyInFrame : public test::ProgramFixture {
protected:
    // The program with C:\src\a.txt ("new") marked in list 1 and list 2
    // on C:\dst, which holds an a.txt ("old") already.
    void StartWithATargetThatExists() {
        ::mkdir((home / "src").c_str(), 0755);
        ::mkdir((home / "dst").c_str(), 0755);
        test::writeHostFile(home / "src/a.txt", "new");
        test::writeHostFile(home / "dst/a.txt", "old");
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 1);
        frame.ListPane(2)->model().EnterFolder("C:\\dst", 1);
        frame.ActivateListPane(0, 0);
        FlistModel& list = frame.ListPane(1)->model();
        list.EnterFolder("C:\\src", 1);
        list.cursor_index = 0;
        QTest::keyClick(frame.ListPane(1), Qt::Key_Down);  // the cursor, and with it the mark, on a.txt
        ASSERT_EQ(FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index), "a.txt");
    }

    CPkdApp app{{}, ""};
};

TEST_F(CopyInFrame, TheCKeyAndTheMenuCommandCopyTheMarkedFileAfterTheQuestions) {
    ASSERT_NO_FATAL_FAILURE(StartWithATargetThatExists());
    CMainFrame& frame = *app.frame();
    FlistModel& list = frame.ListPane(1)->model();

    {
        // The menu command, cancelled at its question: nothing is copied.
        BoxSequence boxes({QMessageBox::Cancel});
        ASSERT_TRUE(frame.router().route(res::kCmdCopyFiles));
        EXPECT_EQ(boxes.texts().size(), 1);
    }
    EXPECT_EQ(test::readHostFile(home / "dst/a.txt"), "old");
    list.cursor_index = 0;
    QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
    {
        BoxSequence boxes({QMessageBox::Ok, QMessageBox::Yes});
        QTest::keyClick(frame.ListPane(1), Qt::Key_C);
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_TRUE(boxes.texts()[1].contains(QStringLiteral("を書き換えますか")));
    }
    EXPECT_EQ(test::readHostFile(home / "dst/a.txt"), "new");
    app.ExitInstance();
}

TEST_F(CopyInFrame, AFrameTimerDueDuringTheCopyRunsOnlyAfterIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithATargetThatExists());
    CMainFrame& frame = *app.frame();

    // The copy's question: the frame's timer 2 is set to fire 100 ms later.
    // The overwrite question comes after the copy's first Esc poll; it
    // stays open well past that time.
    int boxes = 0;
    bool timerRanInsideTheCopy = false;
    QElapsedTimer overwriteOpen;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (boxes == 0) {
            ++boxes;
            frame.StartFtpStartTimer();
            box->button(QMessageBox::Ok)->click();
        } else if (boxes == 1 && !overwriteOpen.isValid()) {
            overwriteOpen.start();
        } else if (boxes == 1 && overwriteOpen.elapsed() > 400) {
            ++boxes;
            timerRanInsideTheCopy = !frame.IsTimerRunning(2);
            box->button(QMessageBox::Yes)->click();
        }
    });
    answerer.start(5);
    ASSERT_TRUE(frame.router().route(res::kCmdCopyFiles));
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(test::readHostFile(home / "dst/a.txt"), "new");
    EXPECT_FALSE(timerRanInsideTheCopy) << "the timer's handler ran inside the copy's question";
    EXPECT_TRUE(test::waitUntil([&] { return !frame.IsTimerRunning(2); })) << "the held timer runs after the copy";
    app.ExitInstance();
}

}  // namespace
