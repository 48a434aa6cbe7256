// The text pane's display commands in the real program: a file is shown
// through the list, the text pane takes the focus, and each command goes
// through the frame's command router by id, as the menu and the toolbar
// send it. The control's text and formats, the status bar and the
// command states show what each did. Also the list's I key, the
// single-byte text mode of the plain copy and the release notes.
#include "app/main_frame.h"
#include "support/test_paths.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "codecs/image/bmp_test_support.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/framework_ids.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "res/command_ids.h"
#include "textview/image_test_picture.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

// Expected texts are written in UTF-8 here, but the control and the status bar hand back Shift-JIS
// bytes.
std::string sjis(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

class DisplayCommandsFrame : public test::ProgramFixture {
protected:
    // googletest calls TearDown even after a failed ASSERT, so the program is ended in that case
    // too. It has to end before the base fixture clears up what it runs on.
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }

    // Starts the program (once) and shows C:\work\<name> as the list opens
    // it; `focusText` then puts the focus on the text pane.
    void Show(const std::string& name, const std::string& bytes, bool focusText = true) {
        ::mkdir((home / "work").c_str(), 0755);
        // The file is written before EnterFolder below, so that the list finds it when it reads
        // the folder.
        test::writeHostFile(home / ("work/" + name), bytes);
        // A test may call Show again, as the spreadsheet test does. The running program is then
        // used further.
        if (!app.frame()) {
            ASSERT_TRUE(app.InitInstance());
        }
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        // Moving the cursor opens the file under it, so Down is pressed until the document's path
        // is the wanted one. The limit of nine keys keeps a missing file from looping forever; the
        // check after the loop then fails.
        for (int i = 0; i < 9 && doc().cur_path_1 != "C:\\work\\" + name; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(doc().cur_path_1, "C:\\work\\" + name);
        if (!focusText) return;
        control().setFocus();
        ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
        frame.ActivateTextPane(0);  // the focus may have stayed on the control
    }

    bool Route(int id) { return app.frame()->router().route(id); }
    // Asks for the command's enabled and checked state, as a menu would before it opens, without
    // running the command.
    platform::CmdUI State(int id) { return app.frame()->router().update(id); }
    std::string Text() { return control().GetWindowText(); }
    std::string Status(int pane) { return app.frame()->status_bar->GetPaneText(pane); }
    void Select(long from, long to) { control().SetSel(from, to); }

    // This and the accessors below dereference the program's objects, so they may be used only
    // once Show has started the program.
    CPkdDoc& doc() { return *app.document(); }
    CPkdView& pane() { return *app.frame()->TextPane(); }
    TextPaneModel& model() { return pane().model(); }
    platform::ui::CRichEditCtrl& control() { return pane().control(); }

    CPkdApp app{{}, ""};
};

// The first line has 22 characters, so positions 2 to 10 lie in it and position 30 lies in the
// second line. The tests below rely on this.
const std::string kPlain = "first line of the text\r\nsecond line\r\n";

TEST_F(DisplayCommandsFrame, ZoomStepsThePanesTextSizeAndStopsAtTheEnds) {
    Show("a.txt", kPlain);
    const int start = model().txt_size;
    ASSERT_GT(start, 0);
    // The start size must lie between the ends 0 and 11, or the first step up would have nowhere
    // to go.
    ASSERT_LT(start, 11);
    ASSERT_TRUE(Route(res::kCmdZoomIn));
    EXPECT_EQ(model().txt_size, start + 1);
    // A size index stands for (index + 3) * 30 twips, with 20 twips to the point: index 5 is 240
    // twips or 12 points.
    EXPECT_EQ(pane().CharHeightAt(3), (start + 1 + 3) * 30) << "the text is shown again in the new size";
    EXPECT_EQ(Text(), control().GetWindowText());
    EXPECT_NE(Text().find("second line"), std::string::npos);
    EXPECT_EQ(doc().txtsiz, start) << "the document's size stays for the next file";

    while (State(res::kCmdZoomIn).enabled) ASSERT_TRUE(Route(res::kCmdZoomIn));
    // The loops run until the command reports itself disabled, so the ends are found through the
    // state and not by counting steps: 11 (420 twips) at the top, 0 (90 twips) at the bottom.
    EXPECT_EQ(model().txt_size, 11);
    while (State(res::kCmdZoomOut).enabled) ASSERT_TRUE(Route(res::kCmdZoomOut));
    EXPECT_EQ(model().txt_size, 0);
    EXPECT_EQ(pane().CharHeightAt(3), 3 * 30);
}

// With a selection, zooming formats those characters directly and leaves the pane's size index
// alone. From 240 twips a step is 10, half a point, giving 250 or 230; from 420 it is 20, giving
// 440 or 400.
TEST_F(DisplayCommandsFrame, ZoomOnASelectionChangesOnlyTheSelectedCharacters) {
    // Size index 5 is 240 twips, 11 is 420: the small sizes step by ten
    // twips, the larger ones by whole points.
    const struct {
        int sizeIndex;
        int command;
        int height;
        const char* status;  // the new size in the ruler pane
    } cases[] = {
        {5, res::kCmdZoomIn, 250, "pt 12.5"},
        {5, res::kCmdZoomOut, 230, "pt 11.5"},
        {11, res::kCmdZoomIn, 440, "pt 22  "},
        {11, res::kCmdZoomOut, 400, "pt 20  "},
    };
    Show("a.txt", kPlain);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sizeIndex) + " " + std::to_string(c.command));
        doc().txtsiz = c.sizeIndex;
        doc().txtsiz_file = -1;
        // The size is taken over when a file is opened, so the file is opened again for each case.
        // This also removes the formatting of the case before.
        doc().OpenFileByType("C:\\work\\a.txt", 0);
        ASSERT_EQ(pane().CharHeightAt(6), (c.sizeIndex + 3) * 30);
        // Selects the word "line", so position 6 is inside the selection and position 2 outside
        // it.
        Select(6, 10);
        ASSERT_TRUE(State(c.command).enabled);
        ASSERT_TRUE(Route(c.command));
        EXPECT_EQ(pane().CharHeightAt(6), c.height);
        EXPECT_EQ(pane().CharHeightAt(2), (c.sizeIndex + 3) * 30) << "outside the selection";
        EXPECT_EQ(model().txt_size, c.sizeIndex) << "no rebuild";
        // The size is padded to a fixed width: "pt 22" is followed by two spaces where "pt 12.5"
        // fills all seven characters.
        EXPECT_EQ(Status(platform::kPaneRuler).substr(0, 7), c.status);
        control().SetModify(false);  // the next opening asks no question
    }
}

// A 40 x 20 picture, red on the left and blue on the right.
std::string halvesBmp() {
    // The two halves differ in colour, with each pixel given as 0xRRGGBB.
    const test::TestPicture p = test::makePicture(40, 20, 24, [](int x, int) { return x < 20 ? 0xFF0000u : 0x0000FFu; });
    test::BmpFields f;
    f.width = p.width();
    f.height = p.height();
    f.bits = 24;
    return test::buildBmp(f, std::string(p.rows.begin(), p.rows.end()));
}

// For a picture the same commands take on other work: zoom moves through fixed scales and the font
// switch turns the picture by 90 degrees. Step 5 is 1/1, so one step in gives 6 (x 2), and two
// steps out from there give 4 (1/2).
TEST_F(DisplayCommandsFrame, OnAPictureZoomEnlargesAndTheFontSwitchTurnsIt) {
    Show("q.bmp", halvesBmp());
    ASSERT_NE(Status(platform::kPaneMessage).find("1/1"), std::string::npos) << Status(platform::kPaneMessage);
    ASSERT_TRUE(Route(res::kCmdZoomIn));
    EXPECT_EQ(model().zoom_step, 6);
    EXPECT_NE(Status(platform::kPaneMessage).find("x 2"), std::string::npos) << Status(platform::kPaneMessage);
    ASSERT_TRUE(Route(res::kCmdZoomOut));
    ASSERT_TRUE(Route(res::kCmdZoomOut));
    EXPECT_EQ(model().zoom_step, 4);
    EXPECT_NE(Status(platform::kPaneMessage).find("1/2"), std::string::npos) << Status(platform::kPaneMessage);
    ASSERT_TRUE(Route(res::kCmdFontToggle));
    EXPECT_NE(Status(platform::kPaneMessage).find("+ 90deg"), std::string::npos) << Status(platform::kPaneMessage);
    EXPECT_EQ(State(res::kCmdFontToggle).checked, 1);
}

TEST_F(DisplayCommandsFrame, WrapAndFontSwitchToggleThePaneAndTheirChecksFollow) {
    Show("a.txt", kPlain);
    const bool wrapped = control().IsWrapToWindow();
    ASSERT_TRUE(Route(res::kCmdWrap));
    EXPECT_NE(control().IsWrapToWindow(), wrapped);
    // The start state may be either one. The check mark has to follow the control's present state,
    // which is now the opposite of the one saved.
    EXPECT_EQ(State(res::kCmdWrap).checked, wrapped ? 0 : 1);
    ASSERT_TRUE(Route(res::kCmdWrap));
    EXPECT_EQ(control().IsWrapToWindow(), wrapped);

    const int font = model().alt_font;
    const std::string face = model().char_format.face;
    ASSERT_TRUE(State(res::kCmdFontToggle).enabled);
    ASSERT_TRUE(Route(res::kCmdFontToggle));
    EXPECT_NE(model().alt_font == 1, font == 1);
    EXPECT_NE(model().char_format.face, face) << "the other display font";
    EXPECT_EQ(State(res::kCmdFontToggle).checked, model().alt_font == 1 ? 1 : 0);
    EXPECT_NE(Text().find("second line"), std::string::npos);
    // The switch belongs to the pane: the document's own font setting does not follow it.
    EXPECT_EQ(doc().alt_font, font) << "the document's font stays";
}

// With rules on, the cells are parted by tabs; with rules off, the file's commas are shown. Two
// switches must bring back exactly the first text.
TEST_F(DisplayCommandsFrame, VerticalRulesOfATableSwitchBetweenTabsAndCommas) {
    Show("t.csv", "name,size\r\nalpha,1\r\nbeta,2\r\n");
    const std::string ruled = Text();
    ASSERT_NE(ruled.find("alpha\t"), std::string::npos) << ruled;
    ASSERT_TRUE(Route(res::kCmdVerticalRules));
    EXPECT_EQ(model().view_vrule, 0);
    EXPECT_NE(Text().find("alpha,"), std::string::npos) << Text();
    EXPECT_EQ(State(res::kCmdVerticalRules).checked, 0) << "the marked row is a selection";
    // Showing the table leaves a row marked, and while there is a selection the command reports no
    // check. An empty selection brings out the state of the table itself.
    Select(0, 0);
    EXPECT_EQ(State(res::kCmdVerticalRules).checked, 1) << "checked while a table shows no rules";
    ASSERT_TRUE(Route(res::kCmdVerticalRules));
    EXPECT_EQ(model().view_vrule, 1);
    EXPECT_EQ(Text(), ruled);
}

TEST_F(DisplayCommandsFrame, ZoomOnATableStepsTheTableSizeTheDocumentKeeps) {
    Show("t.csv", "name,size\r\nalpha,1\r\nbeta,2\r\n");
    // Removes the marked row's selection, so that the zoom steps the whole table and not the
    // marked characters.
    Select(0, 0);
    const int size = model().tbl_size;
    ASSERT_LT(size, 11);
    ASSERT_TRUE(Route(res::kCmdZoomIn));
    EXPECT_EQ(model().tbl_size, size + 1);
    // Unlike the size of plain text, the table size is stored in the document as well.
    EXPECT_EQ(doc().tblsiz, size + 1);
    EXPECT_EQ(pane().CharHeightAt(1), (size + 1 + 3) * 30);
    EXPECT_NE(Text().find("alpha\t"), std::string::npos) << "the table shown again";
}

TEST_F(DisplayCommandsFrame, LineSpacingStepsTheSelectedParagraphsAndCtrlRaisesTheCharacters) {
    Show("a.txt", kPlain);
    ASSERT_FALSE(State(res::kCmdTotalSize).enabled) << "plain text without a selection";
    // The text is loaded with 270 twips (13.5 points); one step is 20.
    const int base = pane().LineSpacingAt(3).lineSpacingTwips;
    ASSERT_EQ(base, 270);
    // The cases build on one another. The first goes from 270 to 290 twips, which is 14.5 points
    // shown as 14; with Shift it returns to 270, shown as 13. The two Ctrl cases raise the
    // characters and leave the line spacing at 270.
    const struct {
        bool shift, ctrl;
        const char* status;
        int spacing;  // of the selected paragraph afterwards
    } cases[] = {
        {false, false, "line space = 14", base + 20},
        {true, false, "line space = 13", base},
        {false, true, "char offset=  1", base},
        {false, true, "char offset=  2", base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Select(2, 5);
        doc().shift_down = c.shift;
        model().ctrl_held = c.ctrl;
        ASSERT_TRUE(State(res::kCmdTotalSize).enabled);
        ASSERT_TRUE(Route(res::kCmdTotalSize));
        // The held keys are plain flags that nobody releases here, so they are cleared before
        // other commands can see them.
        doc().shift_down = 0;
        model().ctrl_held = 0;
        EXPECT_EQ(Status(platform::kPaneRuler), c.status);
        EXPECT_EQ(pane().LineSpacingAt(3).lineSpacingTwips, c.spacing);
        EXPECT_EQ(pane().LineSpacingAt(30).lineSpacingTwips, base) << "the second paragraph keeps its spacing";
    }
    // Rule 4 of the rich edit paragraph format takes the spacing as an exact number of twips,
    // whatever the font's height.
    EXPECT_EQ(pane().LineSpacingAt(3).lineSpacingRule, 4) << "exactly";
    Select(2, 5);
    // The two Ctrl steps add up to 30 twips.
    EXPECT_EQ(pane().SelectionOffsetTwips(), 30);
}

TEST_F(DisplayCommandsFrame, ColumnWidthCycleStepsASpreadsheetsModeAndNamesIt) {
    Show("m.xlsx", test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/convert/ooxml/mixed.xlsx"));
    ASSERT_TRUE(State(res::kCmdColumnWidthCycle).enabled);
    const char* const names[] = {"列幅  自動", "列幅  最大", "列幅  元"};
    // The cycle starts from 0, so the first command gives 1, the next 2, and the third returns to
    // 0, the one mode without a check mark.
    const int modes[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(Route(res::kCmdColumnWidthCycle));
        EXPECT_EQ(doc().col_width, modes[i]);
        const std::string name = sjis(names[i]);
        // The name is padded with spaces to 20 bytes, counted in Shift-JIS: "列幅  自動" takes 10
        // bytes and gets 10 spaces, "列幅  元" takes 8 and gets 12.
        EXPECT_EQ(Status(platform::kPaneMessage), name + std::string(20 - name.size(), ' '));
        EXPECT_EQ(State(res::kCmdColumnWidthCycle).checked, modes[i] > 0 ? 1 : 0);
    }
    Show("a.txt", kPlain);
    EXPECT_FALSE(State(res::kCmdColumnWidthCycle).enabled) << "only for spreadsheets";
}

const std::string kHtml = "<html><body>one\r\ntwo\r\nthree</body></html>\r\n";

// Sent from the text pane, the command changes the pane's rules and converts the page again. The
// document's setting stays as it was.
TEST_F(DisplayCommandsFrame, VerticalRulesOfAConvertedFileAreThePanesAndTheDocumentKeepsItsOwn) {
    Show("p.html", kHtml);
    const std::string before = Text();
    const int docRule = doc().vrule;
    const int paneRule = model().view_vrule;
    ASSERT_TRUE(Route(res::kCmdVerticalRules));
    EXPECT_NE(model().view_vrule, paneRule);
    EXPECT_EQ(doc().vrule, docRule);
    EXPECT_NE(Text(), before) << "the page converted again under the pane's rules";
    ASSERT_TRUE(Route(res::kCmdVerticalRules));
    EXPECT_EQ(model().view_vrule, paneRule);
    EXPECT_EQ(Text(), before);
}

// From the list the change goes the other way round: the key flips the document's setting, and the
// pane takes it over when the file is shown again.
TEST_F(DisplayCommandsFrame, ListKeyITogglesTheVerticalRulesOfTheShownFile) {
    Show("p.html", kHtml, false);
    const std::string before = Text();
    const int rule = doc().vrule;
    QTest::keyClick(app.frame()->ListPane(1), Qt::Key_I);
    EXPECT_NE(doc().vrule, rule);
    EXPECT_EQ(model().view_vrule, doc().vrule) << "the pane shows the file with the new rules";
    EXPECT_NE(Text(), before);
    QTest::keyClick(app.frame()->ListPane(1), Qt::Key_I);
    EXPECT_EQ(doc().vrule, rule);
    EXPECT_EQ(Text(), before);
}

TEST_F(DisplayCommandsFrame, VerticalRulesWithCtrlStepTheBackgroundPresetAndNameIt) {
    Show("a.txt", kPlain);
    // Starts from preset 0, so one step must give preset 1 whatever the program loaded.
    doc().bk_color = 0;
    model().ctrl_held = 1;
    ASSERT_TRUE(Route(res::kCmdVerticalRules));
    model().ctrl_held = 0;
    EXPECT_EQ(doc().bk_color, 1);
    EXPECT_EQ(doc().tx_back, doc().back[1]);
    EXPECT_EQ(Status(platform::kPaneRuler).substr(0, 4), sjis("背景"));
    // The names stand in one string, eight bytes each, so preset 1 begins at byte 8. In the status
    // pane the name follows the four Shift-JIS bytes of 背景.
    EXPECT_EQ(Status(platform::kPaneRuler).substr(4), doc().back_names.substr(8, 8));
}

TEST_F(DisplayCommandsFrame, ReloadReadsThePanesFileAgain) {
    Show("a.txt", kPlain);
    // Changed behind the program's back: the pane still shows the old text until the command reads
    // the file again.
    test::writeHostFile(home / "work/a.txt", "changed on disk\r\n");
    ASSERT_TRUE(State(res::kCmdReload).enabled);
    ASSERT_TRUE(Route(res::kCmdReload));
    EXPECT_EQ(Text().substr(0, 15), "changed on disk");
}

TEST_F(DisplayCommandsFrame, NewTextAsksBeforeAnEditedTextIsErased) {
    Show("a.txt", kPlain);
    control().SetSel(0, 0);
    // Typed as a key, not set by the program, so the control itself marks the text as modified.
    // That mark is what brings up the question.
    QTest::keyClicks(&control(), "x");
    ASSERT_TRUE(control().GetModify());
    {
        // Each answerer lives in its own block, so the one that cancels is gone before the second
        // question opens.
        test::BoxAnswerer cancel(QMessageBox::Cancel);
        ASSERT_TRUE(Route(platform::kIdFileNew));
        EXPECT_EQ(cancel.text(), QString::fromUtf8("文章が消去されますがよろしいですか？"));
    }
    EXPECT_NE(Text().find("second line"), std::string::npos) << "Cancel keeps the text";
    {
        test::BoxAnswerer ok(QMessageBox::Ok);
        ASSERT_TRUE(Route(platform::kIdFileNew));
        EXPECT_TRUE(ok.answered());
    }
    EXPECT_EQ(Text(), "");
    // The emptied text counts as unmodified, so a further new text would have nothing to ask
    // about.
    EXPECT_FALSE(control().GetModify());
}

TEST_F(DisplayCommandsFrame, SingleByteModeFoldsFullWidthLettersAndOffKeepsThem) {
    // "ＡＢ" is 82 60 82 61: the fold reads each byte as a Western one, so
    // the lead byte 0x82 becomes ',' and the trail bytes stay.
    const std::string wide = sjis("ＡＢ") + " 1\r\n";
    Show("w.txt", wide);
    EXPECT_EQ(Text().substr(0, 4), sjis("ＡＢ"));
    ASSERT_TRUE(Route(res::kCmdTextLatinFixed));
    EXPECT_EQ(State(res::kCmdTextLatinFixed).checked, 1);
    // The switch alone does not convert the text already shown. The mode acts when a file is
    // opened, so the file is opened again after each change.
    doc().OpenFileByType("C:\\work\\w.txt", 0);
    // Byte by byte: 82 gives ',', 60 is '`', 82 gives ',' again, 61 is 'a', and the plain " 1"
    // follows unchanged.
    EXPECT_EQ(Text().substr(0, 6), ",`,a 1");
    ASSERT_TRUE(Route(res::kCmdTextLatinFixed));
    doc().OpenFileByType("C:\\work\\w.txt", 0);
    EXPECT_EQ(Text().substr(0, 4), sjis("ＡＢ"));
}

TEST_F(DisplayCommandsFrame, ReleaseNotesShowInTheTextPaneOrABoxNamesTheMissingFile) {
    Show("a.txt", kPlain);
    {
        test::BoxAnswerer ok(QMessageBox::Ok);
        // The command stays enabled while its file is missing. It is the run that finds this out
        // and names the path in a box.
        ASSERT_TRUE(State(res::kCmdReleaseNotes).enabled);
        ASSERT_TRUE(Route(res::kCmdReleaseNotes));
        EXPECT_TRUE(ok.text().startsWith(QString::fromUtf8("更新情報のファイルがありません。"))) << ok.text().toStdString();
        EXPECT_TRUE(ok.text().endsWith("DUOPAN_NEWS.txt"));
    }
    test::writeHostFile(prog / "DUOPAN_NEWS.txt", sjis("版 1.1\r\n表示の命令を揃えました。\r\n"));
    // The file is looked for anew at each run, so the notes appear without a restart of the
    // program. No answerer is waiting here, since no box may open.
    ASSERT_TRUE(Route(res::kCmdReleaseNotes));
    EXPECT_NE(Text().find(sjis("表示の命令を揃えました。")), std::string::npos) << Text();
}

}  // namespace
