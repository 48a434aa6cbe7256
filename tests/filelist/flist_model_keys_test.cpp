// The list's keys on a real folder: cursor moves with their selection and
// click order, opening the cursor entry, going up to the parent folder and
// the drive list, and the keys of frame commands, which ask the frame's
// menu items first.
#include "doc/list_layout.h"
#include "doc/update_mode.h"
#include "flist_fixture.h"
#include "open_recorder.h"
#include "platform/status_pane.h"

#include "platform/process.h"
#include "platform/vk_codes.h"
#include "res/command_ids.h"

namespace {

using namespace platform;

// Each test starts in C:\d with the cursor on a.txt: row 0 is ".." and rows 1 to 6 are the files
// by name. What the list opens goes to the OpenRecorder, which keeps path and mode.
class ListKeys : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        for (const char* n : {"d/a.txt", "d/b.txt", "d/c.txt", "d/e.txt", "d/f.txt", "d/g.txt"}) file(n, "x");
        file("top/mid/low/x.txt", "x");
        doc->services = &opens;
        doc->sort_1 = doc->sort_2 = 5;  // names ascending
        start("C:\\d", "C:\\top");
        pane1->cursor_index = 1;
    }
    void press(unsigned key) { pane1->OnKeyDown(key, 1, 0); }
    void release(unsigned key) { pane1->OnKeyUp(key, 1, 0); }
    // Sums the 0 or 1 flags and looks one row past the last, so that a mark set beyond the list is
    // counted too and makes a check fail.
    int markedCount() const {
        int n = 0;
        for (int i = 0; i < pane1->entry_count + 1; ++i) n += pane1->entry_marked[static_cast<std::size_t>(i)];
        return n;
    }
    test::OpenRecorder opens;
};

TEST_F(ListKeys, CursorKeysStayWithinTheEntriesAndMarkTheCursorEntry) {
    // ".." at 0, six files at 1 to 6, the empty row at 7.
    ASSERT_EQ(pane1->entry_count, 8);
    struct Case {
        unsigned key;
        int from, to;
    };
    // No key lands on row 0 or the empty row 7: Down at 6 and Up at 1 stay, and a page move stops
    // at the first or last file. Even a key that cannot move marks its row, and the mark of the
    // case before is gone.
    const Case cases[] = {
        {VK_HOME, 4, 1}, {VK_END, 2, 6}, {VK_DOWN, 6, 6}, {VK_DOWN, 2, 3}, {VK_UP, 1, 1},
        {VK_UP, 3, 2},   {VK_NEXT, 1, 6}, {VK_PRIOR, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.from);
        pane1->cursor_index = c.from;
        press(c.key);
        EXPECT_EQ(pane1->cursor_index, c.to);
        EXPECT_EQ(pane1->entry_marked[static_cast<std::size_t>(c.to)], 1);
        EXPECT_EQ(markedCount(), 1);
        EXPECT_EQ(pane1->click_count, 1);
    }
}

TEST_F(ListKeys, ADownMoveShowsTheFileThroughTheDispatcher) {
    press(VK_DOWN);
    ASSERT_FALSE(opens.opens.empty());
    EXPECT_EQ(opens.opens.back().path, "C:\\d\\b.txt");
    EXPECT_EQ(opens.opens.back().mode, 0);
    EXPECT_EQ(doc->cur_path_1, "C:\\d\\b.txt");
    EXPECT_EQ(pane1->cursor_name, "b.txt");
}

TEST_F(ListKeys, ShiftDownMarksInClickOrderAndShiftUpTakesTheLowestBack) {
    press(VK_DOWN);  // a plain move: b.txt alone
    press(VK_SHIFT);
    for (int i = 0; i < 3; ++i) press(VK_DOWN);
    EXPECT_EQ(markedCount(), 4);
    EXPECT_EQ(pane1->click_count, 4);
    // Rows 2 to 5 in the order they were reached, the first by the plain move.
    EXPECT_EQ(std::vector<int>(pane1->click_order, pane1->click_order + 4), (std::vector<int>{2, 3, 4, 5}));
    press(VK_UP);
    EXPECT_EQ(pane1->cursor_index, 4);
    EXPECT_EQ(pane1->entry_marked[5], 0);
    EXPECT_EQ(markedCount(), 3);
    EXPECT_EQ(pane1->click_order[3], 0) << "the removed index leaves a 0 in its slot";
    // click_count counts used slots, not marks: 4 slots, one of them 0, for 3 marked entries. Code
    // that reads click_order has to step over the 0.
    EXPECT_EQ(pane1->click_count, 4);
    release(VK_SHIFT);
    EXPECT_EQ(doc->shift_down, 0);
}

TEST_F(ListKeys, CtrlDownKeepsTheSelectionAddsTheNewEntryAndOpensNothing) {
    press(VK_DOWN);
    // Counted after the plain move, which does open b.txt, so that only the Ctrl move is judged.
    const std::size_t opened = opens.opens.size();
    press(VK_CONTROL);
    press(VK_DOWN);
    EXPECT_EQ(pane1->cursor_index, 3);
    EXPECT_EQ(pane1->entry_marked[2], 1) << "the selection stays";
    EXPECT_EQ(pane1->entry_marked[3], 1) << "held Ctrl adds the entry moved to, as Shift does";
    EXPECT_EQ(pane1->click_count, 2);
    EXPECT_EQ(opens.opens.size(), opened);
    release(VK_CONTROL);
    EXPECT_EQ(pane1->ctrl_held, 0);
}

TEST_F(ListKeys, BackspaceGoesUpOneLevelAndFromADriveRootToTheDriveList) {
    // The folder and the update mode are set before UpdateAllViews, because that call refills the
    // list from them.
    pane1->cur_dir = doc->cur_path_1 = "C:\\top\\mid\\low";
    doc->update_mode = doc::kUpdateTextAndLists;
    doc->UpdateAllViews();
    ASSERT_EQ(pane1->names(), (std::vector<std::string>{"x.txt"}));
    press(VK_BACK);
    EXPECT_EQ(pane1->cur_dir, "C:\\top\\mid");
    EXPECT_EQ(pane1->names(), (std::vector<std::string>{"low"}));
    EXPECT_EQ(pane1->name(pane1->cursor_index), "low") << "the cursor comes back on the folder left";
    // From mid to top, then from top to the root, which is held as "C:" without a backslash. Only
    // the next Backspace leaves the root for the drive list.
    press(VK_BACK);
    press(VK_BACK);
    EXPECT_EQ(pane1->cur_dir, "C:");
    EXPECT_EQ(pane1->drive_list_shown, 0);
    press(VK_BACK);
    EXPECT_EQ(pane1->drive_list_shown, 1);
}

TEST_F(ListKeys, EnterOnAFolderEntersItAndSelectAllSkipsTheEnds) {
    pane1->cur_dir = doc->cur_path_1 = "C:";
    doc->update_mode = doc::kUpdateTextAndLists;
    doc->UpdateAllViews();
    pane1->cursor_index = pane1->rowOf("top");
    ASSERT_GT(pane1->cursor_index, 0);
    press(VK_RETURN);
    EXPECT_EQ(pane1->cur_dir, "C:\\top");
    EXPECT_EQ(pane1->names(), (std::vector<std::string>{"mid"}));

    pane1->cur_dir = doc->cur_path_1 = "C:\\d";
    doc->update_mode = doc::kUpdateTextAndLists;
    doc->UpdateAllViews();
    // Starts on ".." so that the cursor's move to row 1 can be seen. Of the 8 rows the first and
    // the last stay unmarked, which leaves the 6 files.
    pane1->cursor_index = 0;
    press('A');
    EXPECT_EQ(pane1->entry_marked[0], 0);
    EXPECT_EQ(pane1->entry_marked[static_cast<std::size_t>(pane1->entry_count - 1)], 0);
    EXPECT_EQ(markedCount(), 6);
    EXPECT_EQ(pane1->cursor_index, 1);
}

TEST_F(ListKeys, EnterOnADriveRowOfTheDriveListShowsThatDrive) {
    press('L');
    ASSERT_EQ(pane1->drive_list_shown, 1);
    // With -1 the assertion below fails if no row begins with "C:". Only the beginning is
    // compared, because the label follows the drive in the same name.
    pane1->cursor_index = -1;
    for (int row = 1; row < pane1->entry_count; ++row)
        if (pane1->name(row).rfind("C:", 0) == 0) pane1->cursor_index = row;  // "C: <label>"
    ASSERT_GT(pane1->cursor_index, 0);
    press(VK_RETURN);
    EXPECT_EQ(pane1->drive_list_shown, 0);
    EXPECT_EQ(pane1->cur_dir, "C:");
    EXPECT_GE(pane1->rowOf("d"), 1);
}

TEST_F(ListKeys, AFileWithoutAValidTimeOpensInMode13AndTheStatusBarSaysItOnce) {
    // Row 2 is b.txt; a 0 here makes its time invalid, so it opens in mode 13 in place of the
    // usual 0.
    pane1->entry_extra[2] = 0;
    press(VK_DOWN);
    ASSERT_FALSE(opens.opens.empty());
    EXPECT_EQ(opens.opens.back().mode, 13);
    // Leaving the file and coming back opens it in mode 13 again, but must not write the message a
    // second time.
    press(VK_UP);
    press(VK_DOWN);
    EXPECT_EQ(opens.opens.back().mode, 13);
    const auto& texts = ui.statusTexts(platform::kPaneMessage);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "File Time Eror"), 1);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ListKeys, SpaceStopsARunningMacroF1AsksForHelpAndCtrlWTakesTheShownMacro) {
    platform::RecordingProcessStarter starter;
    doc->process_starter = &starter;
    pane1->macro_line = 5;
    doc->macro_state = 1;
    doc->list_split = 7;
    const int steps = frame.steps;
    press(VK_SPACE);
    // 200 lies past index 199, the last place "END" can take, so no line is left to run.
    EXPECT_EQ(pane1->macro_line, 200);
    EXPECT_EQ(doc->media_state, -1);
    EXPECT_EQ(doc->macro_state, 0);
    EXPECT_EQ(doc->list_split, doc::kLayoutList2WithText);
    EXPECT_EQ(frame.steps, steps + 1) << "one layout step";

    press(VK_F1);
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_NE(starter.requests[0].parameters.find("DUOPAN.rtz##"), std::string::npos) << "the help document";

    const std::string macro = "PKD\r\nD\r\n";
    // The buffer gets room for one byte more than the text, while text_len counts the text alone.
    ASSERT_TRUE(doc->GrowTextBuf(static_cast<int>(macro.size()) + 1));
    std::copy(macro.begin(), macro.end(), doc->text_buf.begin());
    doc->text_len = static_cast<int>(macro.size());
    press(VK_CONTROL);
    press('W');
    release(VK_CONTROL);
    EXPECT_EQ(pane1->macro_line, 0) << "a text beginning PKD is armed";
}

TEST_F(ListKeys, TheFrameCommandKeysObeyTheEnableRuleOfTheFramesMenuItems) {
    struct Case {
        unsigned key;
        int command;
        // A reference, so that the table reads the live counter; a copy would keep the value from
        // before the key.
        const int& calls;
    };
    const Case cases[] = {
        {'Q', res::kCmdListDisplay, frame.steps},
        {'Y', res::kCmdSideDisplay, frame.sideSteps},
        {'Z', res::kCmdNewWindow, frame.newWindows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        const int before = c.calls;
        frame.disabledCommands = {c.command};
        press(c.key);
        EXPECT_EQ(c.calls, before) << "the key ran the frame command its menu item disables";
        frame.disabledCommands.clear();
        press(c.key);
        EXPECT_EQ(c.calls, before + 1);
    }
}

}  // namespace
