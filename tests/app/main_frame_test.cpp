// The main frame as a real window: its splitters follow the layout cycle in
// both layouts, the toolbar shows the button sets, the Esc poll asks before
// it stops a loop, and commands reach the active pane before the document.
#include "app/frame_fixture.h"
#include "convert/file_kind.h"
#include "doc/list_layout.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/status_pane.h"
#include "platform/ui/command_router.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "platform/vk_codes.h"
#include "support/run_process.h"
#include "textview/ui/pkd_view.h"

#include <QMenu>
#include <QMenuBar>
#include <QSplitter>


using test::FrameFixture;

namespace {

TEST_F(FrameFixture, NormalLayoutStepsThroughListsTextAndBoth) {
    Start();
    EXPECT_FALSE(frame->IsVerticalLayout());
    EXPECT_EQ(doc->list_split, doc::kLayoutListsOnly) << "the first step of the normal layout gives state 2";
    EXPECT_EQ(doc->list2_pane_id, kPaneFirstId + 1);

    // The window was built at 770 by 700 and grew since; the sizes below
    // come from steps taken at its shown size.
    frame->router().route(32827);  // ﾘｽﾄ表示: the menu command of the cycle
    EXPECT_EQ(doc->list_split, doc::kLayoutTextOnly);
    EXPECT_EQ(frame->inner_split->height(), 0) << "state 3 shows the text only";
    EXPECT_GT(frame->TextPane()->height(), 300);

    frame->router().route(32827);
    EXPECT_EQ(doc->list_split, doc::kLayoutListsWithText);
    EXPECT_EQ(frame->inner_split->height(), 128) << "both lists take the list height above the text";
    EXPECT_GT(frame->TextPane()->height(), 300);
    EXPECT_GT(frame->ListPane(2)->width(), 400);
    EXPECT_NEAR(frame->ListPane(1)->width(), 1000 / 2 - 5, 3);

    frame->router().route(32827);
    EXPECT_EQ(doc->list_split, doc::kLayoutListsOnly);
    EXPECT_EQ(frame->TextPane()->height(), 0) << "state 2 shows the lists only";
    EXPECT_GT(frame->ListPane(1)->height(), 300);
}

TEST_F(FrameFixture, VerticalStartPutsTheTextLeftOfTheStackedLists) {
    Start("\"C:\\x.txt$$\"");  // quoted: unquoted once before the suffix is read
    ASSERT_TRUE(frame->IsVerticalLayout());
    EXPECT_EQ(doc->list_split, doc::kLayoutVerticalListsWithText);
    EXPECT_EQ(doc->list2_pane_id, kPaneFirstId + 16);
    frame->OnListDisplay();  // 12: lists only
    EXPECT_EQ(frame->TextPane()->width(), 0);
    frame->OnListDisplay();  // 13: text only
    EXPECT_EQ(frame->inner_split->width(), 0);
    EXPECT_EQ(doc->list_split, doc::kLayoutVerticalTextOnly);
    frame->OnListDisplay();  // 11 again, at this window's width
    EXPECT_EQ(doc->list_split, doc::kLayoutVerticalListsWithText);
    const QPoint list1 = frame->ListPane(1)->mapTo(frame.get(), QPoint(0, 0));
    const QPoint list2 = frame->ListPane(2)->mapTo(frame.get(), QPoint(0, 0));
    const QPoint text = frame->TextPane()->mapTo(frame.get(), QPoint(0, 0));
    EXPECT_LT(text.x(), list1.x());
    EXPECT_EQ(list1.x(), list2.x());
    EXPECT_LT(list1.y(), list2.y());
    EXPECT_EQ(frame->TextPane()->width(), 1000 - (128 + 2)) << "the text column; the lists take the rest";

    // In the vertical layout (0, 1) still means list pane 2, the lower list.
    frame->ActivateListPane(0, 1);
    EXPECT_EQ(frame->GetActiveView(), frame->ListPane(2));
    frame->ActivateTextPane(0);
    EXPECT_EQ(frame->GetActiveView(), frame->TextPane());
}

TEST_F(FrameFixture, RelaunchMarkEmptiesTheCommandLine) {
    Start("C:\\a.txt$R");
    EXPECT_TRUE(doc->cmd_line.empty());
    EXPECT_FALSE(frame->IsVerticalLayout());
}

TEST_F(FrameFixture, ToolbarShowsTheButtonSetOfTheScreen) {
    Start();
    frame->UpdateToolbarButtons(convert::kKindPowerPoint, 0, 1);  // a document, a list has the focus
    EXPECT_FALSE(frame->tool_bar->IsButtonHidden(32789));
    EXPECT_FALSE(frame->tool_bar->IsButtonHidden(33052));
    EXPECT_TRUE(frame->tool_bar->IsButtonHidden(33032));
    EXPECT_TRUE(frame->tool_bar->IsButtonHidden(32787));

    frame->UpdateToolbarButtons(convert::kKindWave, 0, 2);  // a medium in the alternative mode: group 3
    EXPECT_TRUE(frame->tool_bar->IsButtonHidden(32789));
    EXPECT_FALSE(frame->tool_bar->IsButtonHidden(33038));
    EXPECT_TRUE(frame->tool_bar->IsButtonHidden(32787));
    EXPECT_TRUE(frame->tool_bar->IsButtonHidden(32966));

    // The same key again changes nothing, even a button changed meanwhile;
    // focus 3 with an archive counts as focus 0.
    frame->UpdateToolbarButtons(convert::kKindArchive, 0, 0);
    frame->tool_bar->HideButton(32787, true);
    frame->UpdateToolbarButtons(convert::kKindArchive, 0, 3);
    EXPECT_TRUE(frame->tool_bar->IsButtonHidden(32787)) << "an unchanged key must not refresh the toolbar";
    EXPECT_EQ(frame->toolbar_key, convert::kKindArchive);
}

TEST_F(FrameFixture, EscPollAsksAndSetsTheAbortFlagOnlyOnYes) {
    Start();
    QWidget* target = frame->ListPane(1);
    struct Case {
        int key;
        QMessageBox::StandardButton answer;
        int result;
        BOOL abort;
    };
    const Case cases[] = {
        {Qt::Key_Escape, QMessageBox::No, 0, 0},
        {Qt::Key_A, QMessageBox::Yes, 0, 0},  // another key: consumed, no question
        {Qt::Key_Escape, QMessageBox::Yes, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        test::postKey(target, c.key);
        test::BoxAnswerer answerer(c.answer);
        EXPECT_EQ(frame->CheckEscAbort(), c.result);
        EXPECT_EQ(doc->esc_abort, c.abort);
        EXPECT_EQ(answerer.answered(), c.key == Qt::Key_Escape);
        if (answerer.answered()) {
            EXPECT_EQ(answerer.text(), QString::fromUtf8("中止しますか？"));
            EXPECT_EQ(answerer.buttons(), QMessageBox::Yes | QMessageBox::No);
        }
    }
    test::postKey(target, Qt::Key_Down);
    EXPECT_EQ(CMainFrame::PollNavKey(), platform::VK_DOWN);
    test::postKey(target, Qt::Key_Left);
    EXPECT_EQ(CMainFrame::PollNavKey(), 0) << "keys other than Esc, Up and Down give 0";
    EXPECT_EQ(CMainFrame::PollNavKey(), 0);
}

TEST_F(FrameFixture, MenuCommandReachesTheActivePaneBeforeTheDocument) {
    Start();
    doc->list_split = doc::kLayoutListsWithText;
    doc->shift_down = 1;  // the text pane's own step: 0 to 3 become 4 with Shift
    frame->ActivateTextPane(0);
    QAction* listDisplay = platform::ui::findCommand(*frame->menuBar(), 32827);
    ASSERT_NE(listDisplay, nullptr);
    listDisplay->trigger();
    EXPECT_EQ(doc->list_split, doc::kLayoutList1WithText) << "the text pane adjusts to 4 before the frame steps to 8";

    doc->shift_down = 0;
    frame->ActivateListPane(0, 0);  // a list has no map entry: the frame's step runs
    listDisplay->trigger();
    EXPECT_EQ(doc->list_split, doc::kLayoutList2WithText);

    // A document command: the active pane does not take it, the document does.
    QAction* keepDate = platform::ui::findCommand(*frame->menuBar(), 32951);
    ASSERT_NE(keepDate, nullptr);
    keepDate->trigger();
    EXPECT_EQ(doc->keep_date, 1);
}

TEST_F(FrameFixture, JumpInTheTextPaneGivesTheFocusBackToTheList) {
    Start();
    doc->focus_side = 2;
    frame->ActivateTextPane(0);
    frame->router().route(32843);
    EXPECT_EQ(frame->GetActiveView(), frame->ListPane(2));
}

TEST_F(FrameFixture, StatusBarHasSevenPanesAndTheClock) {
    Start();
    ASSERT_EQ(frame->status_bar->PaneCount(), 7);
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneRuler), "") << "the ruler pane starts empty";
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneLine), " line & posi");
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneOvr), "\x91\x7D\x93\xFC");  // 挿入
    frame->UpdateClockPane();
    const std::string clock = frame->status_bar->GetPaneText(platform::kPaneClock);
    ASSERT_GE(clock.size(), 4u);
    EXPECT_EQ(clock[clock.size() - 3], ':');
    // Hours have no leading zero: "0:05" after midnight, never "00:05".
    EXPECT_TRUE(clock.size() == 4 || clock[0] != '0') << clock;
    frame->clock_shift = 1;
    frame->UpdateClockPane();
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneClock), "shift");
}

TEST_F(FrameFixture, PromptShowsWhileThePointerRestsOnAMenuItemOrButton) {
    Start();
    QMenu* windowMenu = frame->menuBar()->actions().back()->menu();
    ASSERT_NE(windowMenu, nullptr);
    emit windowMenu->hovered(platform::ui::findCommand(*frame->menuBar(), 32865));
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneMessage), platform::utf8ToSjis("ファイルリスト縦配置"));
    emit windowMenu->aboutToHide();
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneMessage), "") << "the menu closed";

    QAction* button = nullptr;
    for (QAction* a : frame->tool_bar->actions())
        if (platform::ui::commandIdOf(*a) == 32860) button = a;
    ASSERT_NE(button, nullptr);
    button->hover();
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneMessage),
              platform::utf8ToSjis("サイド表示 【左半分→右半分→元のサイズ】"))
        << "the prompt, without the tooltip after the line feed";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(frame->tool_bar, &leave);
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneMessage), "");
    EXPECT_EQ(frame->tool_bar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_TRUE(frame->tool_bar->isMovable()) << "the toolbar docks on any side";
}

TEST_F(FrameFixture, MinimisedFrameCutsItsTitleAndKeepsTheWindowValues) {
    Start();
    frame->setWindowTitle(QStringLiteral("C:\\dir\\a.txt"));
    frame->move(50, 60);
    QCoreApplication::processEvents();
    ASSERT_GE(doc->win_left, 1);
    const int width = doc->win_width;
    frame->showMinimized();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("a.txt"));
    frame->paint_skip = -1;  // below 0 the lists skip nothing
    frame->resize(640, 480);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->win_width, width) << "a resize while minimised stores nothing";
    // The resize asks the lists to skip two paints; their paints may have taken them.
    EXPECT_GE(frame->paint_skip, 0);
    EXPECT_LE(frame->paint_skip, 2);
}

TEST_F(FrameFixture, SideDisplayLeftHalfThenBackRestoresTheLayout) {
    Start();
    doc->list_split = doc::kLayoutListsOnly;
    frame->OnSideDisplay();  // 0: left half, both lists with the text
    EXPECT_EQ(doc->side_view, 1);
    EXPECT_EQ(doc->list_split, doc::kLayoutListsWithText);
    EXPECT_EQ(doc->redraw_cnt, 2);
    frame->OnSideDisplay();  // 1: right half, layout unchanged
    EXPECT_EQ(doc->side_view, 2);
    EXPECT_EQ(doc->list_split, doc::kLayoutListsWithText);
    doc->list_split = doc::kLayoutListsOnly;
    frame->OnSideDisplay();  // back: lists-only stays lists-only
    EXPECT_EQ(doc->side_view, 0);
    EXPECT_EQ(doc->list_split, doc::kLayoutListsOnly);
}

TEST_F(FrameFixture, RelaunchStartsTheOtherLayoutAndCloses) {
    Start("$$");
    test::TempDir out;
    const std::string record = out / "args.txt";
    test::ScopedEnv recordEnv("DUOPAN_ARGS_OUT", record);
    frame->program_file = test::helperProgram("app_args_helper");
    frame->OnListVertical();  // vertical now: the copy starts with no argument
    ASSERT_TRUE(test::waitUntil([&] { return test::hostFileExists(record); }, 5000));
    ASSERT_TRUE(test::waitUntil([&] { return test::readHostFile(record).find("end") != std::string::npos; }, 5000));
    EXPECT_EQ(test::readHostFile(record), "end\n");
    EXPECT_FALSE(frame->isVisible()) << "the relaunching copy closes";
    EXPECT_EQ(doc->shift_down, 0);
}

TEST_F(FrameFixture, NewWindowThatCannotStartSaysSoAndStaysOpen) {
    Start();
    frame->program_file = home / "no-such-program";
    test::BoxAnswerer answerer(QMessageBox::Ok);
    doc->shift_down = 1;
    frame->OnNewWindow();
    EXPECT_EQ(answerer.text(), QString::fromUtf8("プログラムを起動できません。"));
    EXPECT_TRUE(frame->isVisible());
}

}  // namespace
