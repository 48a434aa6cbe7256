// A double click in the text pane of the real program follows what lies
// under the caret: a file path shows that file, a web address on a test
// server opens in the text browser, a word that names nothing is searched
// in the shown text; each step is recorded in the browse history.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/command_ids.h"
#include "support/http_server.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include <sys/stat.h>

namespace {

// Double clicks on words of a shown text file and checks where they lead, by the control's text,
// the selection, the current paths and the web history. SetUp puts C:\work on disk through the
// home folder, and ShowLinks then writes links.txt, starts the program, picks the file in list
// pane 1 and moves the focus to the text. DoubleClickAt and the accessors reach the running
// program through app, so they come after ShowLinks. The parameterized tests at the end cover
// words that lead to no file.
class CaretOpenFrame : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        test::writeHostFile(home / "work/target.txt", "the target body\r\n");
    }
    // The program ends while the base fixture's set-up still stands; app is a member, so the
    // object itself outlives this call.
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }

    // Starts the program and shows C:\work\links.txt holding `text`.
    void ShowLinks(const std::string& text) {
        // The file is written before the folder is entered, so that the listing already holds it.
        test::writeHostFile(home / "work/links.txt", text);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        // The folder holds other files too, so Down is pressed until links.txt is current. The
        // limit of five turns a file that never shows up into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 5 && doc().cur_path_1 != "C:\\work\\links.txt"; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(doc().cur_path_1, "C:\\work\\links.txt");
        // Only the first 8 characters are compared: the control ends lines with CR alone, the file
        // with CR LF, so whole texts would differ.
        ASSERT_EQ(control().GetWindowText().substr(0, 8), text.substr(0, 8));
        control().setFocus();
        ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
    }

    // A double click (a click first, which places the caret) on position pos.
    void DoubleClickAt(long pos) {
        // The few pixels added put the click inside the character's cell, in its left part, not on
        // its edge.
        const POINT p = control().PosFromChar(pos);
        const QPoint at(p.x + 2, p.y + 4);
        QTest::mouseClick(control().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(control().viewport(), Qt::LeftButton, {}, at);
    }
    // Finds the first occurrence only; a text that is not there gives -1.
    long PositionOf(const std::string& text) { return static_cast<long>(control().GetWindowText().find(text)); }

    CPkdDoc& doc() { return *app.document(); }
    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }
    std::string History(int k) { return doc().web_hist[k]; }

    CPkdApp app{{}, ""};
};

TEST_F(CaretOpenFrame, AFilePathInTheTextShowsThatFile) {
    ShowLinks("see C:\\work\\target.txt for more\r\n");
    const int before = doc().web_hist_pos;
    // The click falls at 14, inside the name, while the path starts at 4, so it has to be
    // recognised to both sides of the caret.
    DoubleClickAt(PositionOf("target") + 2);
    EXPECT_NE(control().GetWindowText().find("the target body"), std::string::npos) << control().GetWindowText();
    // web_hist_pos is one past the latest entry, so the entry this step adds stands at the old
    // position.
    ASSERT_EQ(doc().web_hist_pos, before + 1);
    EXPECT_EQ(History(before), "file://C:/work/target.txt");
}

TEST_F(CaretOpenFrame, ARelativeNameStandsOnTheShownFilesFolder) {
    ShowLinks("next: target.txt\r\n");
    DoubleClickAt(PositionOf("target") + 1);
    EXPECT_NE(control().GetWindowText().find("the target body"), std::string::npos) << control().GetWindowText();
}

TEST_F(CaretOpenFrame, ALineJumpSuffixOpensTheFileAtThatLine) {
    test::writeHostFile(home / "work/lines.txt", "one\r\ntwo\r\nthree here\r\nfour\r\n");
    ShowLinks("at lines.txt::3 see\r\n");
    DoubleClickAt(PositionOf("lines") + 1);
    ASSERT_NE(control().GetWindowText().find("three here"), std::string::npos) << control().GetWindowText();
    EXPECT_EQ(doc().link_tail, "3");
    EXPECT_EQ(doc().nav_code, 41);
    long s = 0, e = 0;
    control().GetSel(s, e);
    EXPECT_EQ(s, control().LineIndex(2));
    EXPECT_EQ(e, control().LineIndex(2) + 10);
}

TEST_F(CaretOpenFrame, AReferenceMarkerFollowsItsDefinition) {
    ShowLinks("see @ab: now\r\nfiller\r\n@ab:C:\\work\\target.txt\r\n");
    // The first "@ab" is the reference; the definition stands on the third line and is not
    // clicked.
    DoubleClickAt(PositionOf("@ab") + 1);
    EXPECT_NE(control().GetWindowText().find("the target body"), std::string::npos) << control().GetWindowText();
}

TEST_F(CaretOpenFrame, AWebAddressOpensInTheTextBrowserAndIsRecorded) {
    test::TempDir site;
    test::writeHostFile(site / "page.txt", "served words");
    // Declared after site, the server is destroyed before the folder it serves.
    test::HttpServer server(site.path());
    const std::string address = server.url("/page.txt");
    ShowLinks("go " + address + "\r\n");
    // The command is sent only if the browser is not on yet, so both starting states arrive at 1.
    if (doc().text_browser != 1) app.frame()->router().route(res::kCmdTextBrowser);
    ASSERT_EQ(doc().text_browser, 1);
    const int before = doc().web_hist_pos;
    DoubleClickAt(PositionOf("127.0.0.1") + 3);
    // How many entries are added is left open; the address has to be the latest of them.
    EXPECT_EQ(History(doc().web_hist_pos - 1), address);
    EXPECT_GT(doc().web_hist_pos, before);
    EXPECT_EQ(doc().web_hist_top, before);
    EXPECT_EQ(app.frame()->arrange_mode, 20);
    // The page is fetched as the second list's current file.
    EXPECT_EQ(test::readHostFile(prog / "TMP/Pelkadtmp.htm"), "served words");
    EXPECT_TRUE(doc().cur_path_2.starts_with(doc().prog_dir + "\\TMP\\Pelkad")) << doc().cur_path_2;
}

struct SearchCase {
    const char* name;
    std::string text;
    std::string clicked;
    int historyAdded;  // "adrs://" entries of a find far from the word
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class CaretSearchFrame : public CaretOpenFrame, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(CaretSearchFrame, WordsThatNameNoFileAreSearchedInTheText) {
    const SearchCase& c = GetParam();
    ShowLinks(c.text);
    const std::string shown = control().GetWindowText();
    const int before = doc().web_hist_pos;
    DoubleClickAt(PositionOf(c.clicked) + 1);
    EXPECT_EQ(control().GetWindowText(), shown) << "the text stays";
    EXPECT_EQ(doc().cur_path_1, "C:\\work\\links.txt");
    ASSERT_EQ(doc().web_hist_pos, before + c.historyAdded);
    if (c.historyAdded == 0) return;
    // The click went to the first occurrence and the search should select the last. For "apple"
    // that is 12 + 61 + 4 = 77, so the selection is 77 to 82.
    const long far = static_cast<long>(shown.rfind(c.clicked));
    long s = 0, e = 0;
    control().GetSel(s, e);
    EXPECT_EQ(s, far);
    EXPECT_EQ(e, far + static_cast<long>(c.clicked.size()));
    char expected[32];
    std::snprintf(expected, sizeof expected, "adrs://%6ld", 1000000 + far);
    EXPECT_EQ(History(before + 1), expected);
}

// The first two words occur once, so the search finds nothing new and records nothing. The 60
// dashes put the second "apple" far enough away for two entries.
INSTANTIATE_TEST_SUITE_P(
    Words, CaretSearchFrame,
    ::testing::Values(SearchCase{"FoundOnlyWhereClicked", "zz hello there\r\n", "hello", 0},
                      SearchCase{"NameOfNoFile", "zz missing.txt there\r\n", "missing.txt", 0},
                      SearchCase{"FoundFarBelow", "apple first\r\n" + std::string(60, '-') + "\r\nthe apple again\r\n",
                                 "apple", 2}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

}  // namespace
