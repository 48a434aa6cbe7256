// Back and Forward of the text pane in the real program: links followed by
// double clicks are walked back and forward again through the command
// router (the toolbar's ◀ ▶ and the undo and redo buttons), a web page
// comes back from the page stored when it was fetched, and an edited text
// undoes and redoes the keys typed into it; the update handlers enable
// the buttons only where they have something to do.
#include "app/shown_text_fixture.h"
#include "codecs/image/bmp_test_support.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "support/http_server.h"
#include "support/temp_dir.h"

#include <memory>
#include <string>

namespace {

class HistoryFrame : public test::ShownTextFixture {
protected:
    // Follows the word `word` of the shown text with a double click.
    void Follow(const std::string& word) {
        const long pos = static_cast<long>(Text().find(word)) + 2;
        ASSERT_GE(pos, 2) << Text();
        const POINT p = control().PosFromChar(pos);
        const QPoint at(p.x + 2, p.y + 4);
        QTest::mouseClick(control().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(control().viewport(), Qt::LeftButton, {}, at);
        FocusText();
    }

    bool Shows(const std::string& words) { return Text().find(words) != std::string::npos; }
    bool Enabled(int id) { return app.frame()->router().update(id).enabled; }
    void Route(int id) { ASSERT_TRUE(app.frame()->router().route(id)) << id; }

    std::string Text() { return control().GetWindowText(); }
};

// links.txt (shown first) -> middle.txt -> target.txt (a long one),
// followed as file paths in the shown texts.
const char kLinks[] = "see C:\\work\\middle.txt here\r\n";
void writeChain(const test::TempDir& home) {
    test::writeHostFile(home / "work/middle.txt", "middle page, on to C:\\work\\target.txt now\r\n");
    std::string target = "target page top\r\n";
    for (int i = 0; i < 120; ++i) target += "target line " + std::to_string(i) + "\r\n";
    test::writeHostFile(home / "work/target.txt", target);
}

TEST_F(HistoryFrame, BackShowsTheEarlierPageAndForwardReturns) {
    writeChain(home);
    Show("links.txt", kLinks);
    EXPECT_FALSE(Enabled(res::kCmdBackUndo)) << "nothing to go back to";
    EXPECT_FALSE(Enabled(res::kCmdForwardRedo));
    Follow("middle.txt");
    ASSERT_TRUE(Shows("middle page"));
    Follow("target.txt");
    ASSERT_TRUE(Shows("target page top"));
    EXPECT_TRUE(Enabled(res::kCmdBackUndo));
    EXPECT_FALSE(Enabled(res::kCmdForwardRedo)) << "nothing lies ahead of the newest link";

    // Scrolled down, Back first returns to the page's top.
    control().LineScroll(40, 0);
    ASSERT_GT(control().GetFirstVisibleLine(), 5);
    Route(res::kCmdBackUndo);
    EXPECT_TRUE(Shows("target page top"));
    EXPECT_EQ(control().GetFirstVisibleLine(), 0);

    Route(res::kCmdBackUndo);
    EXPECT_TRUE(Shows("middle page")) << Text();
    EXPECT_EQ(doc().web_hist_pos, 1);
    EXPECT_TRUE(Enabled(res::kCmdForwardRedo));
    EXPECT_FALSE(Enabled(res::kCmdBackUndo)) << "the first entry, at its top";

    // The plain text's redo button is the same command.
    Route(res::kCmdRedoAction);
    EXPECT_TRUE(Shows("target page top")) << Text();
    EXPECT_EQ(doc().web_hist_pos, 2);
    EXPECT_FALSE(Enabled(res::kCmdForwardRedo));
    Route(res::kCmdForwardRedo);
    EXPECT_TRUE(Shows("target page top")) << "Forward at the newest entry loads nothing";
    EXPECT_EQ(doc().web_hist_pos, 2);
}

TEST_F(HistoryFrame, BackReturnsToTheLineThePageWasLeftAt) {
    writeChain(home);
    std::string middle = "long middle page\r\n";
    for (int i = 1; i < 150; ++i) middle += i == 60 ? "on to C:\\work\\target.txt now\r\n" : "filler " + std::to_string(i) + "\r\n";
    test::writeHostFile(home / "work/middle.txt", middle);
    Show("links.txt", kLinks);
    Follow("middle.txt");
    control().LineScroll(50, 0);
    const int left = control().GetFirstVisibleLine();
    ASSERT_EQ(left, 50);
    Follow("target.txt");
    ASSERT_TRUE(Shows("target page top"));
    Route(res::kCmdBackUndo);
    ASSERT_TRUE(Shows("long middle page"));
    EXPECT_EQ(control().GetFirstVisibleLine(), left);
}

TEST_F(HistoryFrame, BackAndForwardWalkTheCaretBetweenAWordAndItsPlaceFound) {
    const std::string text = "apple first\r\n" + std::string(60, '-') + "\r\nthe apple again\r\n";
    Show("words.txt", text);
    const std::string shown = Text();
    const long word = 0;
    const long found = static_cast<long>(Text().rfind("apple"));
    Follow("apple");
    const auto caret = [&] {
        long s = 0, e = 0;
        control().GetSel(s, e);
        return s;
    };
    ASSERT_EQ(caret(), found) << "the search found the word's other place";
    ASSERT_TRUE(Enabled(res::kCmdBackUndo));
    Route(res::kCmdBackUndo);
    EXPECT_EQ(caret(), word);
    EXPECT_TRUE(Enabled(res::kCmdForwardRedo));
    Route(res::kCmdForwardRedo);
    EXPECT_EQ(caret(), found);
    EXPECT_EQ(Text(), shown) << "the walk stays in the text";
}

TEST_F(HistoryFrame, BackReopensTheStoredWebPageWithoutFetchingIt) {
    auto site = std::make_unique<test::TempDir>();
    auto server = std::make_unique<test::HttpServer>(site->path());
    test::writeHostFile(*site / "two.txt", "second served page");
    test::writeHostFile(*site / "one.txt", "first served page " + server->url("/two.txt") + " end");
    Show("links.txt", "go " + server->url("/one.txt") + "\r\n");
    if (doc().text_browser != 1) Route(res::kCmdTextBrowser);
    Follow("127.0.0.1");
    ASSERT_TRUE(Shows("first served page")) << Text();
    Follow("127.0.0.1");
    ASSERT_TRUE(Shows("second served page")) << Text();
    server.reset();
    site.reset();

    Route(res::kCmdBackUndo);
    EXPECT_TRUE(Shows("first served page")) << Text();
    Route(res::kCmdForwardRedo);
    EXPECT_TRUE(Shows("second served page")) << Text();
}

TEST_F(HistoryFrame, AnEditedTextUndoesAndRedoesEvenWithHistory) {
    writeChain(home);
    Show("links.txt", kLinks);
    Follow("middle.txt");
    ASSERT_TRUE(Shows("middle page"));
    const std::string before = Text();
    control().SetSel(0, 0);
    QTest::keyClicks(&control(), "xy");
    ASSERT_EQ(Text(), "xy" + before);
    EXPECT_TRUE(Enabled(res::kCmdUndoAction));
    EXPECT_FALSE(Enabled(res::kCmdRedoAction));

    Route(res::kCmdUndoAction);
    EXPECT_EQ(Text(), before) << "the bytes before the typing, not an earlier page";
    EXPECT_TRUE(Enabled(res::kCmdRedoAction));
    Route(res::kCmdRedoAction);
    EXPECT_EQ(Text(), "xy" + before);
    Route(res::kCmdBackUndo);
    EXPECT_EQ(Text(), before) << "the browser's Back undoes in an edited text too";
}

}  // namespace

namespace {

TEST_F(HistoryFrame, OnAPictureForwardAndBackScrollAPageSideways) {
    Show("big.bmp", test::largeGreyBmp());
    EXPECT_TRUE(Enabled(res::kCmdBackUndo));
    EXPECT_TRUE(Enabled(res::kCmdForwardRedo));
    const auto scroll = [&](bool vertical) { return pane().ScrollPosition(vertical); };
    Route(res::kCmdForwardRedo);
    const int page = scroll(false);
    EXPECT_GT(page, 100) << "a page, not a line";
    EXPECT_EQ(scroll(true), 0);
    Route(res::kCmdForwardRedo);
    EXPECT_EQ(scroll(false), 2 * page);
    Route(res::kCmdBackUndo);
    EXPECT_EQ(scroll(false), page);
    EXPECT_EQ(doc().shift_down, 0) << "Shift counts as held only for the step";
}

TEST_F(HistoryFrame, OnATableBackAndForwardShowThePagesOfColumns) {
    std::string header = "c1";
    std::string row = "v1";
    for (int i = 2; i <= 40; ++i) {
        header += ",c" + std::to_string(i);
        row += ",v" + std::to_string(i);
    }
    Show("wide.csv", header + "\r\n" + row + "\r\n");
    const auto firstCell = [&] { return Text().substr(0, Text().find('\t')); };
    ASSERT_EQ(firstCell(), "c1");
    EXPECT_TRUE(Enabled(res::kCmdBackUndo));
    EXPECT_TRUE(Enabled(res::kCmdForwardRedo));
    const struct {
        int command;
        const char* first;  // the first column shown afterwards
    } steps[] = {
        {res::kCmdForwardRedo, "c33"},  // a page of 32 columns on
        {res::kCmdForwardRedo, "c1"},   // past the last column: back to the first
        {res::kCmdBackUndo, "c9"},      // before the first: the last page
        {res::kCmdBackUndo, "c1"},      // less than a page left: the first column
    };
    for (const auto& step : steps) {
        Route(step.command);
        EXPECT_EQ(firstCell(), step.first);
    }
}

}  // namespace

namespace {

// The list's Back and Forward chosen while the text pane is active work on
// the list that last had the focus, which then is the active pane; Back is
// disabled while that list shows the drives, as in the list itself.
TEST_F(HistoryFrame, TheListsBackAndForwardFromTheTextPaneWorkOnTheListThatHadTheFocus) {
    Show("a.txt", "shown text\r\n");
    CMainFrame& frame = *app.frame();
    FlistModel& list1 = frame.ListPane(1)->model();
    ASSERT_EQ(frame.GetActiveView(), &pane());
    ASSERT_EQ(list1.cur_dir, "C:\\work");
    EXPECT_TRUE(Enabled(res::kCmdGoBack));
    EXPECT_TRUE(Enabled(res::kCmdGoForward));

    Route(res::kCmdGoBack);
    EXPECT_EQ(frame.GetActiveView(), frame.ListPane(1));
    EXPECT_NE(list1.cur_dir, "C:\\work") << "up one folder";
    EXPECT_EQ(FlistModel::GetNameSlot(list1.name_slots_1, list1.cursor_index), "work") << "the cursor on the folder it came from";

    FocusText();
    ASSERT_EQ(frame.GetActiveView(), &pane());
    Route(res::kCmdGoForward);
    EXPECT_EQ(frame.GetActiveView(), frame.ListPane(1));
    EXPECT_EQ(list1.cur_dir, "C:\\work") << "the cursor's folder opened";

    list1.drive_list_shown = 1;
    FocusText();
    EXPECT_FALSE(Enabled(res::kCmdGoBack)) << "the drive list has no folder above";
    EXPECT_TRUE(Enabled(res::kCmdGoForward));
}

}  // namespace
