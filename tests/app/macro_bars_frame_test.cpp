// A key macro's "LW" 5 to 7 inside the real program: the macro file is run
// from the list with the X key, the bars it hides are the frame's real
// toolbar, menu bar and status bar, and Space, which stops the macro,
// brings them back.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"

#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class MacroBarsInTheProgram : public test::ProgramFixture {
protected:
    struct Bars {
        bool toolbar, menu, status;
        bool operator==(const Bars&) const = default;
    };
    Bars bars() {
        return {!frame->tool_bar->isHidden(), !frame->menuBar()->isHidden(), !frame->status_bar->isHidden()};
    }

    CPkdApp app{{}, ""};
    CMainFrame* frame = nullptr;
};

TEST_F(MacroBarsInTheProgram, LayoutFiveToSevenHideTheBarsUntilTheMacroIsStopped) {
    struct Case {
        int mode;
        Bars whileRunning;
    } cases[] = {
        {5, {false, false, true}},
        {6, {true, true, false}},
        {7, {false, false, false}},
    };
    ::mkdir((home / "work").c_str(), 0755);
    test::writeHostFile(home / "work/a.txt", "a");
    ASSERT_TRUE(app.InitInstance());
    frame = app.frame();
    frame->ActivateListPane(0, 0);
    FlistModel& list = frame->ListPane(1)->model();
    const Bars shown{true, true, true};
    ASSERT_EQ(bars(), shown);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        test::writeHostFile(home / "work/show.mcr", "PKD\r\nLW" + std::to_string(c.mode) + "\r\nWT50s\r\n");
        list.EnterFolder("C:\\work", 1);
        list.cursor_index = FlistModel::GetNameSlot(list.name_slots_1, 1) == "show.mcr" ? 0 : 1;
        QTest::keyClick(frame->ListPane(1), Qt::Key_Down);
        ASSERT_EQ(list.title_text, "C:\\work\\show.mcr");
        {
            test::BoxAnswerer yes(QMessageBox::Yes);
            QTest::keyClick(frame->ListPane(1), Qt::Key_X);
            ASSERT_TRUE(yes.answered());
        }
        EXPECT_EQ(list.macro_line, 3) << "waiting on its timer";
        EXPECT_EQ(bars(), c.whileRunning);
        QTest::keyClick(frame->ListPane(1), Qt::Key_Space);
        EXPECT_EQ(list.macro_line, 200);
        EXPECT_EQ(bars(), shown);
    }
    app.ExitInstance();
}

}  // namespace
