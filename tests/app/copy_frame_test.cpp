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

using CopyInFrame = test::ProgramFixture;

TEST_F(CopyInFrame, TheCKeyAndTheMenuCommandCopyTheMarkedFileAfterTheQuestions) {
    ::mkdir((home / "src").c_str(), 0755);
    ::mkdir((home / "dst").c_str(), 0755);
    test::writeHostFile(home / "src/a.txt", "new");
    test::writeHostFile(home / "dst/a.txt", "old");

    CPkdApp app({}, "");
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

}  // namespace
