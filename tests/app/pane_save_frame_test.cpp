// The text pane's save commands inside the real program: a file opened
// from the list, edited in the pane and saved through the command router
// (save as, screen text, rich text, overwrite, the LF option). The bytes
// written keep the Shift-JIS text and the chosen line ends; a save through
// a link writes the file it leads to; a cancelled dialog or a write that
// fails leaves the old file byte for byte and the edit on screen. A table
// is saved from its page and shown again with the edit, also one longer
// than its page.
#include "app/file_size_limit.h"
#include "app/list_edit_fixture.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "res/command_ids.h"
#include "support/temp_dir.h"
#include "textview/text_pane_table.h"

#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>


namespace {

// "日本語" in Shift-JIS.
const std::string kJapanese = "\x93\xfa\x96\x7b\x8c\xea";
const std::string kNote = kJapanese + "\r\nbeta\r\n";

class PaneSaveFrame : public test::ListEditFixture {
protected:
    void SetUp() override {
        ListEditFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        test::writeHostFile(home / "work/a_note.txt", kNote);
        test::writeHostFile(home / "work/b_sales.csv", "name,qty\r\napple,12\r\nbanana,\"3, ripe\"\r\n");
        test::writeHostFile(home / "work/c_many.csv", Many(""));
        test::writeHostFile(home / "work/d_wide.csv", Wide(""));
        test::writeHostFile(home / "work/e_next.txt", "next\r\n");
        StartInWork();
    }
    // A one-field table of 1,001 records, longer than a page, without a
    // line end after the last.
    static std::string Many(const std::string& typed) {
        std::string text = typed + "n";
        for (int i = 1; i <= 1001; ++i) text += "\r\n" + std::to_string(i);
        return text;
    }
    // Three records of 40 fields, more than a page shows side by side.
    static std::string Wide(const std::string& typed) {
        std::string text = typed;
        for (int row = 0; row < 3; ++row) {
            for (int field = 0; field < 40; ++field)
                text += (field ? "," : "") + std::string(1, static_cast<char>('a' + row)) + std::to_string(field);
            text += "\r\n";
        }
        return text;
    }
    void ChooseInSaveDialog(const std::string& hostPath) {
        dialogs.then<QFileDialog>([hostPath](QFileDialog& d) {
            d.selectFile(QString::fromStdString(hostPath));
            static_cast<QDialog&>(d).accept();
        });
    }
    bool Route(int id) { return app.frame()->router().route(id); }
    platform::CmdUI Update(int id) { return app.frame()->router().update(id); }
    // Opened again from the list: what the pane shows.
    std::string Reopened(const std::string& name) {
        MoveOnto("e_next.txt");
        MoveOnto(name);
        return control().GetWindowText();
    }

    test::ModalDriver dialogs;
};

TEST_F(PaneSaveFrame, SavesUnderAChosenNameWriteTheEditedTextWithItsLineEnds) {
    const struct {
        const char* why;
        int command;
        bool lineFeedsAlone;
        std::string expected;
    } cases[] = {
        {"save as", res::kCmdSaveAs, false, "X" + kJapanese + "\r\nbeta\r\n"},
        {"save as with LF", res::kCmdSaveAs, true, "X" + kJapanese + "\nbeta\n"},
        {"screen text", res::kCmdSaveText, false, "X" + kJapanese + "\r\nbeta\r\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MoveOnto("a_note.txt");
        Edit();
        if (Update(res::kCmdSaveWithLf).checked != (c.lineFeedsAlone ? 1 : 0)) {
            ASSERT_TRUE(Route(res::kCmdSaveWithLf));
        }
        EXPECT_EQ(Update(res::kCmdSaveWithLf).checked, c.lineFeedsAlone ? 1 : 0);
        ASSERT_TRUE(Update(c.command).enabled);
        const std::string chosen = home / ("work/saved" + std::to_string(n++) + ".txt");
        ChooseInSaveDialog(chosen);
        ASSERT_TRUE(Route(c.command));
        EXPECT_TRUE(dialogs.done());
        EXPECT_EQ(test::readHostFile(chosen), c.expected);
        EXPECT_EQ(test::readHostFile(home / "work/a_note.txt"), kNote) << "the source stays";
    }
}

TEST_F(PaneSaveFrame, SaveAsRichTextWritesTheControlsRtf) {
    MoveOnto("a_note.txt");
    Edit();
    ASSERT_TRUE(Update(res::kCmdSaveRtf).enabled);
    const std::string chosen = home / "work/d_rich.rtf";
    ChooseInSaveDialog(chosen);
    ASSERT_TRUE(Route(res::kCmdSaveRtf));
    const std::string saved = test::readHostFile(chosen);
    EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u) << saved;
    EXPECT_NE(saved.find("beta"), std::string::npos) << saved;
    EXPECT_FALSE(control().GetModify());
}

// The overwrite save writes the shown file in place; shown through a
// link, the file the link leads to takes the edit and the link stays.
TEST_F(PaneSaveFrame, OverwriteSaveWritesTheFileALinkLeadsTo) {
    ::mkdir((home / "real").c_str(), 0755);
    test::writeHostFile(home / "real/target.txt", kNote);
    ASSERT_EQ(::symlink("../real/target.txt", (home / "work/a_link.txt").c_str()), 0);
    list().model().EnterFolder("C:\\work", 1);
    for (const char* name : {"a_note.txt", "a_link.txt"}) {
        SCOPED_TRACE(name);
        MoveOnto(name);
        Edit();
        ASSERT_TRUE(Update(res::kCmdSave).enabled);
        ASSERT_TRUE(Route(res::kCmdSave));
        EXPECT_FALSE(control().GetModify());
    }
    EXPECT_EQ(test::readHostFile(home / "work/a_note.txt"), "X" + kNote);
    EXPECT_EQ(test::readHostFile(home / "real/target.txt"), "X" + kNote);
    struct stat st {};
    ASSERT_EQ(::lstat((home / "work/a_link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A text longer than the read limit is shown page by page; an edit on
// its first page is saved between the rest of the file, with no question
// about a text cut short, and again after a second edit.
TEST_F(PaneSaveFrame, AnEditOnThePageOfALongTextIsSavedWithTheWholeFile) {
    std::string longText;
    for (int i = 0; longText.size() < 3200000; ++i) longText += "line " + std::to_string(i) + " " + kJapanese + "\r\n";
    test::writeHostFile(home / "work/f_long.txt", longText);
    list().model().EnterFolder("C:\\work", 1);
    MoveOnto("f_long.txt");
    ASSERT_EQ(app.frame()->TextPane()->model().paging, 1);
    // Saved twice: the second save splices its page where the first one
    // left the file.
    for (const std::string typed : {"X", "XX"}) {
        Edit();
        test::EveryBoxYes boxes;
        ASSERT_TRUE(Route(res::kCmdSave));
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front().toStdString();
        EXPECT_TRUE(test::readHostFile(home / "work/f_long.txt") == typed + longText) << "the whole file with " << typed;
    }
}

// Esc in the dialog, and a write the disk cannot take: the old file is
// as it was, no temporary is left, the edit stays marked as changed.
TEST_F(PaneSaveFrame, ACancelledOrFailedSaveLeavesTheOldFileWhole) {
    std::string big;
    for (int i = 0; i < 400; ++i) big += std::string(48, 'b') + "\r\n";
    test::writeHostFile(home / "work/a_note.txt", big);
    MoveOnto("e_next.txt");
    MoveOnto("a_note.txt");
    Edit();
    dialogs.then<QFileDialog>([](QFileDialog& d) { d.reject(); });
    ASSERT_TRUE(Route(res::kCmdSaveAs));
    EXPECT_TRUE(dialogs.done());
    EXPECT_TRUE(control().GetModify());
    {
        test::EveryBoxYes yes;
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(Route(res::kCmdSave));
        EXPECT_FALSE(yes.texts.empty()) << "the failure is told";
    }
    EXPECT_EQ(test::readHostFile(home / "work/a_note.txt"), big);
    EXPECT_TRUE(control().GetModify());
    EXPECT_EQ(test::filesIn(home / "work").size(), 5u) << "no temporary is left";
}

// A table saved from its page: the edited cell in comma-separated text,
// the quoted field kept; shown again it holds the edit. A table longer
// than its page keeps the records after the page, one wider than it the
// fields right of the shown columns.
TEST_F(PaneSaveFrame, ATableSavedFromItsPageIsReadBackWithTheEdit) {
    const struct {
        const char* file;
        std::string expected;
    } cases[] = {{"b_sales.csv", "Xname,qty\r\napple,12\r\nbanana,\"3, ripe\""},
                 {"c_many.csv", Many("X")},
                 {"d_wide.csv", Wide("X").substr(0, Wide("X").size() - 2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MoveOnto(c.file);
        Edit();
        EXPECT_FALSE(Update(res::kCmdSaveRtf).enabled) << "a table is not saved as rich text from here";
        ASSERT_TRUE(Update(res::kCmdSave).enabled);
        ASSERT_TRUE(Route(res::kCmdSave));
        EXPECT_EQ(test::readHostFile(home / (std::string("work/") + c.file)), c.expected);
        EXPECT_EQ(Reopened(c.file).rfind("X", 0), 0u);
    }
}

// The grid style saved from its page reads back with the edit, also for
// a table longer than its page. Laid out by TABs the grid shows the cells
// without their quotes: every field that holds a comma or a quote is
// quoted again. Laid out by commas it shows the table text itself.
class GridSaveFrame : public PaneSaveFrame {
protected:
    // The list's commands that bring the grid with the rules as given.
    void SavesWithTheEdit(std::initializer_list<int> commands, int rules) {
        test::writeHostFile(home / "work/f_said.csv", "who,said\r\nann,\"she said \"\"hi, you\"\"\"\r\n");
        list().model().EnterFolder("C:\\work", 1);
        const struct {
            const char* file;
            std::string expected;
        } cases[] = {{"b_sales.csv", "Xname,qty\r\napple,12\r\nbanana,\"3, ripe\""},
                     {"f_said.csv", "Xwho,said\r\nann,\"she said \"\"hi, you\"\"\""},
                     {"c_many.csv", Many("X")}};
        bool first = true;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            MoveOnto(c.file);
            if (first) {
                for (const int id : commands) ASSERT_TRUE(Route(id));
            }
            first = false;
            const TextPaneModel& pane = app.frame()->TextPane()->model();
            ASSERT_EQ(pane.table_layout, textview::table::kGridStyle);
            ASSERT_EQ(pane.view_vrule, rules);
            Edit();
            ASSERT_TRUE(Route(res::kCmdSave));
            EXPECT_EQ(test::readHostFile(home / (std::string("work/") + c.file)), c.expected);
            EXPECT_EQ(Reopened(c.file).rfind("X", 0), 0u);
        }
    }
};

TEST_F(GridSaveFrame, AGridByTabsSavedReadsBackWithTheEditAndItsQuotes) {
    SavesWithTheEdit({res::kCmdVerticalRules, res::kCmdViewRichText}, 1);
}

TEST_F(GridSaveFrame, AGridByCommasSavedReadsBackWithTheEdit) { SavesWithTheEdit({res::kCmdViewRichText}, 0); }

}  // namespace
