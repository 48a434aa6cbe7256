// The save question inside the real program: an edit in the text pane,
// then the list cursor moved to another file, and Yes. A table that the
// pane shows whole and a rich text shown as its RTF are written to their
// files, a table longer than its page too; a picture cannot be written
// yet: that is said, and the edit stays on screen.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/list_edit_fixture.h"
#include "codecs/image/bmp_test_support.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class SaveQuestionFrame : public test::ListEditFixture {
protected:
    void SetUp() override {
        ListEditFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        test::writeHostFile(home / "work/a_sales.csv", "name,qty\r\napple,12\r\nbanana,\"3, ripe\"\r\n");
        std::string many = "n";
        for (int i = 1; i <= 1001; ++i) many += "\r\n" + std::to_string(i);
        test::writeHostFile(home / "work/b_many.csv", many);
        test::writeHostFile(home / "work/c_memo.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 hello rich\\par}");
        test::BmpFields f;
        f.width = 2;
        f.height = 2;
        f.bits = 24;
        test::writeHostFile(home / "work/d_pic.bmp", test::buildBmp(f, std::string(16, '\x40')));
        test::writeHostFile(home / "work/e_next.txt", "next\r\n");
        StartInWork();
    }
    // The list cursor to the next file, every question answered Yes (or OK).
    std::vector<QString> MoveOnWithYes() {
        test::EveryBoxYes yes;
        list().setFocus();
        QTest::keyClick(&list(), Qt::Key_Down);
        return yes.texts;
    }
};

QString utf8(int id) { return QString::fromStdString(platform::sjisToUtf8(res::LoadStr(id))); }

TEST_F(SaveQuestionFrame, YesWritesAWhollyShownTableAsCsv) {
    MoveOnto("a_sales.csv");
    Edit();
    const std::vector<QString> boxes = MoveOnWithYes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("a_sales.csv"))) << boxes[0].toStdString();
    EXPECT_EQ(test::readHostFile(home / "work/a_sales.csv"), "Xname,qty\r\napple,12\r\nbanana,\"3, ripe\"");
    EXPECT_EQ(listPath(), "C:\\work\\b_many.csv") << "the list goes on to the next file";
    EXPECT_FALSE(control().GetModify());
}

// A rich text opened from the list is shown formatted, and Yes writes the
// control's own RTF: the typed letter and the text with their formatting.
TEST_F(SaveQuestionFrame, YesWritesARichTextByTheControlsRtf) {
    app.document()->rtf_view = TRUE;
    MoveOnto("c_memo.rtf");
    Edit();
    const std::vector<QString> boxes = MoveOnWithYes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("c_memo"))) << boxes[0].toStdString();
    const std::string saved = test::readHostFile(home / "work/c_memo.rtf");
    EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u) << saved;
    EXPECT_NE(saved.find("X"), std::string::npos) << "the typed letter: " << saved;
    EXPECT_NE(saved.find("hello rich"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Arial"), std::string::npos) << "the font goes with the text: " << saved;
    EXPECT_EQ(listPath(), "C:\\work\\d_pic.bmp");
    EXPECT_FALSE(control().GetModify());
}

// A table longer than its page: the edited page between the records
// after it, all of them kept.
TEST_F(SaveQuestionFrame, YesWritesATableLongerThanItsPageWhole) {
    std::string many = "Xn";
    for (int i = 1; i <= 1001; ++i) many += "\r\n" + std::to_string(i);
    MoveOnto("b_many.csv");
    Edit();
    const std::vector<QString> boxes = MoveOnWithYes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("b_many.csv"))) << boxes[0].toStdString();
    EXPECT_EQ(test::readHostFile(home / "work/b_many.csv"), many);
    EXPECT_FALSE(control().GetModify());
}

// What cannot be written yet is said; the edit, its changed mark and the
// list's file stay, and the file on disk is as it was.
TEST_F(SaveQuestionFrame, YesOnAKindNotWrittenYetSaysSoAndKeepsTheEdit) {
    const struct {
        const char* file;
        const char* why;
        bool listStays;  // a picture's list goes on to the next file
    } cases[] = {{"d_pic.bmp", "a picture", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MoveOnto(c.file);
        const std::string before = test::readHostFile(home / (std::string("work/") + c.file));
        Edit();
        const std::string edited = control().GetWindowText();
        const std::vector<QString> boxes = MoveOnWithYes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], utf8(res::kStrCannotSaveKindYet));
        EXPECT_EQ(control().GetWindowText(), edited);
        EXPECT_TRUE(control().GetModify());
        if (c.listStays) {
            EXPECT_EQ(listPath(), std::string("C:\\work\\") + c.file);
        }
        EXPECT_EQ(test::readHostFile(home / (std::string("work/") + c.file)), before);
        test::BoxAnswerer no(QMessageBox::No);  // asked again, and the edit let go
        QTest::keyClick(&list(), Qt::Key_Down);
        EXPECT_TRUE(no.answered());
    }
}

}  // namespace
