// Paging inside the real program: a text file larger than the pane loads
// at once shows page by page (Next to its end and round again, Previous
// from the first page to the last), each page exactly the file's bytes
// from its offset; a text cut at the default read limit pages from disk to
// its last line; a long table steps by its page of records.
#include "app/control_text.h"
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "app/settings_dlg.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "res/command_ids.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

namespace {

// Dialog item that PagingFrame fills with 40 before pressing OK; the document's read limit is
// 4,096,000 bytes afterwards, so one unit of the field stands for 102,400 bytes.
constexpr int kDocumentMemoryField = 1074;

// The real program over a folder C:\work that holds `big`, opened from
// the first list.
class PagingProgram : public test::ProgramFixture {
protected:
    // The caller fills big first, since its bytes are written here before the program starts. The
    // folder C:\work is the host's work directory under home, so further files for it can be
    // written only after this call has made it.
    void StartWith(const std::string& name) {
        ::mkdir((home / "work").c_str(), 0755);
        test::writeHostFile(home / ("work/" + name), big);
        ASSERT_TRUE(app.InitInstance());
    }
    void TearDown() override {
        // The program is shut down before the base fixture takes down the surroundings it ran in.
        app.ExitInstance();
        ProgramFixture::TearDown();
    }
    void route(int id) { ASSERT_TRUE(app.frame()->router().route(id)); }
    // Opens path the way a user does: the list enters the folder and Down is pressed, at most five
    // times, until the document reports that path. No key is sent if it is already the current
    // file. The text pane is then made active, so the page commands that follow are routed with it
    // in front.
    void Open(const std::string& path) {
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        for (int i = 0; i < 5 && app.document()->cur_path_1 != path; ++i) QTest::keyClick(app.frame()->ListPane(1), Qt::Key_Down);
        ASSERT_EQ(app.document()->cur_path_1, path);
        app.frame()->ActivateTextPane(0);
        ASSERT_EQ(app.frame()->GetActiveView(), app.frame()->TextPane());
    }
    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }
    const TextPaneModel& pane() { return app.frame()->TextPane()->model(); }
    std::string statusText(int index) { return app.frame()->status_bar->GetPaneText(index); }
    // The shown page is the file's bytes from the page's start.
    void ExpectShownPage(const char* step) {
        // These bounds come before the view is built: they keep the range inside big and its
        // length above zero. A failed ASSERT leaves only this helper, and the calling test goes
        // on.
        ASSERT_LE(pane().page_next, static_cast<long>(big.size())) << step;
        ASSERT_LT(pane().page_start, pane().page_next) << step;
        const std::string_view bytes(big.data() + pane().page_start, static_cast<std::size_t>(pane().page_next - pane().page_start));
        EXPECT_EQ(control().GetWindowText(), test::asShown(bytes)) << step;
    }

    std::string big;
    // Constructed with the fixture but started only in StartWith, after the derived SetUp has
    // prepared the file.
    CPkdApp app{{}, ""};
    test::ModalDriver driver;
};

class PagingFrame : public PagingProgram {
protected:
    // Builds 8,334 lines of 300 bytes, 2,500,200 bytes in all, so the file starts its pages at 0,
    // 900,000 and 1,800,000. The tests rely on these numbers; a change to the line length or the
    // total moves every expected offset and status text.
    void SetUp() override {
        PagingProgram::SetUp();
        // Lines of 300 bytes that begin and end with double-byte
        // characters, so that every join lies between two of them.
        const std::string kanji = platform::utf8ToSjis("漢字かなカナ表示");
        for (int i = 0; big.size() < 2500000; ++i) {
            std::string line = kanji + std::to_string(i) + " ";
            while (line.size() < 298 - kanji.size()) line += "x";
            line += kanji;
            line.resize(298);
            big += line + "\r\n";
        }
        StartWith("big.txt");
        std::string table = "n";
        for (int i = 1; i <= 2500; ++i) table += "\r\n" + std::to_string(i);
        // Written after StartWith has made the folder and before Open enters it. The header n is
        // followed by records 1 to 2500, with no line end after the last.
        test::writeHostFile(home / "work/long.csv", table);
        // The documents read up to 4,096,000 bytes, the pane shows 1 MB.
        driver.then<CSettingsDlg>([](CSettingsDlg& dlg) {
            dlg.SetDlgItemText(kDocumentMemoryField, "40");
            auto* ok = qobject_cast<QPushButton*>(dlg.GetDlgItem(platform::IDOK));
            ASSERT_NE(ok, nullptr);
            // The click waits for the event loop, so this handler returns before the dialog
            // closes.
            QTimer::singleShot(0, ok, [ok] { ok->click(); });
        });
        // The driver's step is queued before this call because the dialog opens and is answered
        // within it.
        route(res::kCmdSettings);
        ASSERT_TRUE(driver.done());
        ASSERT_EQ(app.document()->indata, 4096000);
    }
};

// With the default settings (a read limit of 512,000 bytes, pages of 1 MB):
// a Shift-JIS text of 60 MB, Japanese lines of varied length (kana, kanji,
// full-width and half-width forms, trail bytes of 0x5C) with their
// numbers, the last line without a line end.
class PagingWithDefaults : public PagingProgram {
protected:
    void SetUp() override {
        PagingProgram::SetUp();
        const std::string sentences[] = {
            platform::utf8ToSjis("吾輩は猫である。名前はまだ無い。"),
            platform::utf8ToSjis("どこで生れたかとんと見当がつかぬ。"),
            platform::utf8ToSjis("表示の予定を十分に検討し、ソフトウェアの能力を確かめる。"),
            platform::utf8ToSjis("ＡＢＣ１２３　全角の英数字と半角のｶﾀｶﾅ、記号①㈱～"),
            platform::utf8ToSjis("短い文。"),
        };
        // The extra room takes the overshoot of the last numbered line and lastLine, so the text
        // of 60 MB is not reallocated while it grows.
        big.reserve(kSize + 4000);
        for (int i = 0; big.size() < kSize; ++i) {
            std::string line = std::to_string(i) + ": ";
            for (int k = 0; k <= i % 13; ++k) line += sentences[(i + k) % 5];
            big += line + "\r\n";
        }
        big += lastLine;
        StartWith("huge.txt");
    }
    static constexpr std::size_t kSize = 60 * 1024 * 1024;
    const std::string lastLine = platform::utf8ToSjis("最後の行です");
};

// Walks forward from the first page and checks that each page starts where the one before ended,
// so together the pages cover the file without gap or overlap.
TEST_F(PagingWithDefaults, ATextCutAtTheReadLimitPagesFromDiskToItsLastLine) {
    ASSERT_EQ(app.document()->indata, 512000);
    ASSERT_EQ(app.document()->outdata, 1048576);
    Open("C:\\work\\huge.txt");
    ASSERT_EQ(pane().paging, 1) << "the text cut at the read limit is its first page";
    EXPECT_EQ(pane().page_start, 0);
    ExpectShownPage("page 1");
    int pages = 1;
    while (pane().page_next < static_cast<long>(big.size())) {
        const long next = pane().page_next;
        route(res::kCmdPageDown);
        ++pages;
        ASSERT_EQ(pane().page_start, next) << "page " << pages << ": no byte lost or doubled at the join";
        ExpectShownPage("forward");
        // Ends the walk if paging never reaches the end of the file.
        ASSERT_LT(pages, 200);
    }
    EXPECT_GE(pages, 60);
    const std::string shown = control().GetWindowText();
    ASSERT_GE(shown.size(), lastLine.size());
    EXPECT_EQ(shown.substr(shown.size() - lastLine.size()), lastLine) << "the last page ends with the file's last line";
}

// Goes forward through three pages, wraps to the first, then wraps back to the last and returns.
// The start offsets noted on the way forward are the expected ones on the way back.
TEST_F(PagingFrame, ALargeTextPagesForwardToItsEndAndBackFromItsStart) {
    Open("C:\\work\\big.txt");
    EXPECT_EQ(pane().paging, 1);
    EXPECT_EQ(pane().text_limit, 1048576);
    EXPECT_EQ(pane().page_start, 0);
    ExpectShownPage("page 1");
    // 3,000 lines of 300 bytes fit the 1 MB page, 4,000 do not.
    EXPECT_EQ(pane().page_step, 3000);
    // The ruler pane gives the page number, the page's first line counted from 1, and its byte
    // offset in whole megabytes and kilobytes.
    EXPECT_EQ(statusText(platform::kPaneRuler), "page 1 : 00001line- ( 0M000K-)");

    std::vector<long> starts{0};
    while (pane().page_next < static_cast<long>(big.size())) {
        const long next = pane().page_next;
        route(res::kCmdPageDown);
        ASSERT_EQ(pane().page_start, next) << "no byte lost or doubled at the join";
        ExpectShownPage("forward");
        starts.push_back(next);
        ASSERT_LT(starts.size(), 10u);
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(statusText(platform::kPaneRuler), "page 3 : 06001line- ( 1M733K-)");
    route(res::kCmdPageDown);
    EXPECT_EQ(pane().page_start, 0) << "Next on the last page wraps to the first";
    EXPECT_EQ(statusText(platform::kPaneRuler), "page 1 : 00001line- ( 0M000K-)");

    // Previous from page 1 goes to the last page, then back page by page.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        // The first round starts on page 1, so it tests the backward wrap to 1,800,000; the next
        // two reach 900,000 and 0.
        route(res::kCmdPageUp);
        ASSERT_EQ(pane().page_start, *it);
        ExpectShownPage("backward");
    }
    EXPECT_EQ(statusText(platform::kPaneRuler), "page 1 : 00001line- ( 0M000K-)");
}

// A page counts 1,000 lines of the file. The first one spends a line on the header and so ends at
// record 999; the next holds 1000 to 1999, and the last 2000 to 2500.
TEST_F(PagingFrame, ATableStepsThroughItsRecordsAPageAtATime) {
    Open("C:\\work\\long.csv");
    ASSERT_EQ(app.document()->page_lines, 1000);
    struct Step {
        int command;
        const char* first;  // the first record below the header line
        const char* last;
    };
    // The steps run in order, each from the page the last one left: forward twice, round to the
    // first page, back round to the last, then backward to the first.
    const Step steps[] = {
        {res::kCmdPageDown, "1000\r", "1999\r"}, {res::kCmdPageDown, "2000\r", "2500"},
        {res::kCmdPageDown, "1\r", "999\r"},     {res::kCmdPageUp, "2000\r", "2500"},
        {res::kCmdPageUp, "1000\r", "1999\r"},   {res::kCmdPageUp, "1\r", "999\r"},
    };
    for (const Step& step : steps) {
        route(step.command);
        const std::string name = std::string(step.command == res::kCmdPageDown ? "Next to " : "Previous to ") + step.first;
        EXPECT_EQ(control().GetLineText(0, 100), "n\r") << name << ": the header row heads each page";
        EXPECT_EQ(control().GetLineText(1, 100), step.first) << name;
        int last = control().GetLineCount() - 1;
        // A page that ends in a line end leaves an empty last line in the control; the last record
        // is then the line above it.
        if (control().GetLineText(last, 100).empty()) --last;
        EXPECT_EQ(control().GetLineText(last, 100), step.last) << name;
        // Starting at -1 makes the check fail if GetSel leaves the values untouched.
        long selStart = -1, selEnd = -1;
        control().GetSel(selStart, selEnd);
        EXPECT_EQ(selStart, 0) << name << ": the caret goes to the start";
    }
}

TEST_F(PagingFrame, AnEditedPageIsLeftOnlyAsTheSaveQuestionIsAnswered) {
    struct Case {
        QMessageBox::StandardButton answer;
        long pageAfter;
        bool modifiedAfter;
    };
    // Cancel keeps page 1 and its edit; No drops the edit and moves on to the second page, at
    // 3,000 lines of 300 bytes.
    const Case cases[] = {{QMessageBox::Cancel, 0, true}, {QMessageBox::No, 900000, false}};
    Open("C:\\work\\big.txt");
    for (const Case& c : cases) {
        if (pane().page_start != 0) route(res::kCmdPageUp);
        ASSERT_EQ(pane().page_start, 0);
        control().SetSel(0, 0);
        QTest::keyClicks(&control(), "Z");
        ASSERT_TRUE(control().GetModify());
        // Stands ready before the command, which asks its question before it returns.
        test::BoxAnswerer answerer(c.answer);
        route(res::kCmdPageDown);
        EXPECT_TRUE(answerer.answered()) << c.answer;
        EXPECT_TRUE(answerer.text().contains(QStringLiteral("big.txt"))) << answerer.text().toStdString();
        EXPECT_EQ(pane().page_start, c.pageAfter) << c.answer;
        EXPECT_EQ(control().GetModify(), c.modifiedAfter) << c.answer;
        // Cancel leaves the control marked as changed; clearing the mark lets the next case start
        // without a pending question.
        control().SetModify(false);
    }
}

TEST_F(PagingFrame, AFileGoneBetweenPagesIsSaidAndThePageStays) {
    Open("C:\\work\\big.txt");
    const std::string shown = control().GetWindowText();
    // The first page is already on screen, so only the move to the next one needs the file again.
    ASSERT_EQ(std::remove((home / "work/big.txt").c_str()), 0);
    test::BoxAnswerer answerer(QMessageBox::Ok);
    route(res::kCmdPageDown);
    ASSERT_TRUE(answerer.answered());
    EXPECT_TRUE(answerer.text().startsWith(QString::fromUtf8("ファイルをオープンできません。"))) << answerer.text().toStdString();
    EXPECT_EQ(pane().page_start, 0);
    EXPECT_EQ(control().GetWindowText(), shown);
}

// Edits the middle page, so the save has to keep the 900,000 bytes before it as well as the bytes
// after it.
TEST_F(PagingFrame, YesSavesTheEditedPageInsideTheWholeFile) {
    Open("C:\\work\\big.txt");
    route(res::kCmdPageDown);
    ASSERT_EQ(pane().page_start, 900000);
    control().SetSel(0, 0);
    QTest::keyClicks(&control(), "Z");
    {
        test::EveryBoxYes yes;
        route(res::kCmdPageDown);
        ASSERT_FALSE(yes.texts.empty());
    }
    std::string expected = big;
    // The Z typed at the start of page 2 belongs at that page's offset in the file.
    expected.insert(900000, "Z");
    const std::string saved = test::readHostFile(home / "work/big.txt");
    EXPECT_EQ(saved.size(), expected.size());
    // Compared as a plain truth value so that a failure prints the first differing offset and not
    // two texts of 2.5 MB.
    EXPECT_TRUE(saved == expected) << "the rest of the file stays; first difference at "
                                   << std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end()).first - saved.begin();
    EXPECT_EQ(pane().page_start, 0) << "the file opens again from its start";
    EXPECT_FALSE(control().GetModify());
}

}  // namespace
