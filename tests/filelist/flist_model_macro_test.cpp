// Key macros in a real list: a macro the text pane shows asks before it
// runs, its keys that run or delete stay away from the list until the user
// agreed, and the pane's timers carry a running macro on.
#include "flist_fixture.h"
#include "open_recorder.h"

#include "platform/message_box.h"
#include "platform/vk_codes.h"

#include <cstring>

namespace {

using namespace platform;

class ListMacros : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        doc->services = &opens;
        doc->sort_1 = doc->sort_2 = 5;  // names ascending
        file("d/a.txt", "a");
        file("d/b.txt", "b");
        file("d/show.mcr", "");
        folder("other");
    }
    void press(unsigned key) { pane1->OnKeyDown(key, 1, 0); }
    // The text the text pane shows, as the file-open dispatcher leaves it.
    void paneShows(const std::string& text) {
        ASSERT_TRUE(doc->GrowTextBuf(static_cast<int>(text.size()) + 1));
        std::memcpy(doc->text_buf.data(), text.data(), text.size());
        doc->text_buf[text.size()] = 0;
        doc->text_len = static_cast<int>(text.size());
    }
    // Opens show.mcr from the list (its text in the pane) and runs it.
    void runShownMacro(const std::string& text) {
        press(VK_HOME);
        for (int i = 0; i < 2; ++i) press(VK_DOWN);
        ASSERT_EQ(pane1->title_text, "C:\\d\\show.mcr");
        paneShows(text);
        press('X');
    }
    test::OpenRecorder opens;
};

TEST_F(ListMacros, AMacroFromOutsideAsksBeforeItStartsAndNoLeavesItDisarmed) {
    start("C:\\d", "C:\\other");
    const std::string macro = "PKD\nLN1\nDP\nWT5s\n";
    ui.answerNext(IDNO);
    runShownMacro(macro);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text.rfind(res::LoadString(res::kStrOutsideMacroQuestion).substr(0, 12), 0), 0u);
    EXPECT_NE(ui.boxes()[0].text.find("C:\\d\\show.mcr"), std::string::npos);
    EXPECT_EQ(ui.boxes()[0].flags & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(pane1->macro_line, -1);
    EXPECT_TRUE(pane1->window.timers.empty());
    press(VK_F9);
    EXPECT_EQ(ui.boxes().size(), 1u) << "a refused macro stays disarmed";

    ui.answerNext(IDYES);
    runShownMacro(macro);
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(pane1->cursor_index, 1);
    EXPECT_EQ(pane1->window.timers, (std::map<int, int>{{2, 5000}}));
    EXPECT_EQ(pane1->macro_line, 4);
    pane1->OnTimer(2);
    EXPECT_EQ(pane1->macro_line, 200) << "the timer's step runs on to END";
    EXPECT_EQ(doc->macro_state, 0);
}

TEST_F(ListMacros, KeysThatRunOrDeleteNeverComeFromAMacroTheUserDidNotAccept) {
    test::writeHostFile(prog / "Pelkad.mcr", "PKD\nWT1\nNOP\nNOP\n");
    platform::RecordingProcessStarter starter;
    doc->process_starter = &starter;
    start("C:\\d", "C:\\other");
    pane1->OnRunListMacro();  // the program's own macro runs without a question
    EXPECT_EQ(pane1->macro_line, 2);
    ASSERT_EQ(pane1->window.timers.count(2), 1u);
    // While it waits, a text without "PKD" replaces its lines at the same
    // line: Delete, X, G, Return (FK158 wraps to it: the double-click
    // action runs the file) and the F-key form of Delete.
    paneShows("NOP\nNOP\nHM\nKY.\nKYX\nKYG\nFK158\nFK191\nDN\n");
    pane1->OnRegisterListMacro();
    EXPECT_EQ(pane1->macro_line, 2);
    pane1->OnTimer(2);
    EXPECT_TRUE(ui.boxes().empty()) << "no delete question";
    EXPECT_TRUE(starter.requests.empty()) << "no program started";
    EXPECT_TRUE(test::hostFileExists(home / "d/a.txt"));
    EXPECT_EQ(pane1->macro_line, 200);
}

TEST_F(ListMacros, MediaAndKeyWaitsGoOnThroughTheirTimersAndTheDownKey) {
    test::writeHostFile(prog / "Pelkad.mcr", "PKD\nWP2\nWK\nHM\n");
    start("C:\\d", "C:\\other");
    pane1->OnRunListMacro();
    EXPECT_EQ(pane1->window.timers, (std::map<int, int>{{3, 20}, {6, 1200}}));
    pane1->OnTimer(3);  // the medium still plays
    EXPECT_EQ(pane1->macro_line, 2);
    doc->media_state = 0;  // the text pane's player stopped
    pane1->OnTimer(3);
    EXPECT_EQ(pane1->macro_line, 2003) << "WK waits for the user";
    EXPECT_EQ(pane1->window.timers, (std::map<int, int>{{5, 20}}));
    pane1->OnTimer(5);
    EXPECT_EQ(pane1->macro_line, 2003);
    pane1->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(pane1->macro_line, 200) << "Down goes on to the end";
    EXPECT_EQ(pane1->cursor_index, 1) << "END's Home key";
}

TEST_F(ListMacros, TheOwnMacroFileRunsWithItsKeys) {
    test::writeHostFile(prog / "Pelkad.mcr", "PKD\nHM\nKY.\n");
    start("C:\\d", "C:\\other");
    ui.answerNext(IDCANCEL);  // the delete question of the Delete key
    pane1->OnRunListMacro();
    ASSERT_EQ(ui.boxes().size(), 1u);
    std::string question = res::LoadString(res::kStrDeleteFileQuestion);
    question.replace(question.find("%s"), 2, "a.txt");
    EXPECT_EQ(ui.boxes()[0].text, question);
}

TEST_F(ListMacros, TheRunCommandStartsTheFileAndTheSideBySideModeStartsItOnceMore) {
    platform::RecordingProcessStarter starter;
    doc->process_starter = &starter;
    start("C:\\d", "C:\\other");
    press(VK_HOME);
    doc->auto_flag = 1;
    press('X');
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(pane1->window.timers, (std::map<int, int>{{1, 1000}}));
    EXPECT_EQ(doc->auto_flag, 0);
    EXPECT_EQ(pane1->cur_file, "C:\\d\\a.txt");
    pane1->OnTimer(1);
    EXPECT_EQ(starter.requests.size(), 2u);
    EXPECT_EQ(doc->auto_flag, 1);
    EXPECT_TRUE(pane1->window.timers.empty());
}

}  // namespace
