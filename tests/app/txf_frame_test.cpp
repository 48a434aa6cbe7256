// A formatted text (".txf") inside the real program: under the list
// cursor it is shown formatted, its trailer's runs read back from the
// control as bold, colour and size, and no tag of the trailer is shown.
// Edited and saved from the pane it gets a trailer of its formats again
// (whole lines of one format in one record), and opened once more it
// shows the edit with the same formatting.
#include "app/list_edit_fixture.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "support/temp_dir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr COLORREF kPaletteRed = 0x0000FF;

const std::string kBody = "plain bold red\r\nbig line\r\nall bold\r\nalso bold\r\n";
// Base font Arial at 12 points, the positions in characters; "bold"
// bold, "red" in the palette's first colour, "big" at 24 points, the
// last two lines bold by one record.
const std::string kBoldLines = "0002000 018 ______B_";
const std::string kTrailer =
    "@%\r\n"
    "F0=Arial#\r\n"
    "0000255 255 SD__*___   0000000 000 SD12*___ \r\n"
    "0000000 001 SS00____   0000006 004 ______B_   0000011 003 RE______   0001000 003 __24____ \r\n" +
    kBoldLines + "*\r\n";

class TxfFrame : public test::ListEditFixture {
protected:
    void SetUp() override {
        ListEditFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        test::writeHostFile(home / "work/a_styled.txf", kBody + kTrailer);
        test::writeHostFile(home / "work/e_next.txt", "next\r\n");
        StartInWork();
        app.document()->clr[0] = kPaletteRed;
    }
    // The format of the word's first character; the control counts a
    // paragraph end as one position.
    CHARFORMAT2 FormatOf(std::string shown, const std::string& word) {
        for (std::size_t crlf; (crlf = shown.find("\r\n")) != std::string::npos;) shown.erase(crlf + 1, 1);
        const long at = static_cast<long>(shown.find(word));
        EXPECT_NE(at, -1) << word;
        control().SetSel(at, at + static_cast<long>(word.size()));
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof cf;
        control().GetSelectionCharFormat(cf);
        return cf;
    }
    // The body's words as the trailer formats them.
    void ExpectFormatted(const std::string& shown) {
        const CHARFORMAT2 plain = FormatOf(shown, "plain");
        EXPECT_FALSE(plain.dwEffects & CFE_BOLD);
        EXPECT_NE(plain.crTextColor, kPaletteRed);
        EXPECT_TRUE(FormatOf(shown, "bold").dwEffects & CFE_BOLD);
        const CHARFORMAT2 red = FormatOf(shown, "red");
        EXPECT_EQ(red.crTextColor, kPaletteRed);
        EXPECT_FALSE(red.dwEffects & CFE_BOLD);
        EXPECT_EQ(FormatOf(shown, "big").yHeight - plain.yHeight, 240) << "24 points against the base 12";
        EXPECT_EQ(FormatOf(shown, "line").yHeight, plain.yHeight);
        EXPECT_STREQ(plain.szFaceName, "Arial");
        EXPECT_TRUE(FormatOf(shown, "all").dwEffects & CFE_BOLD);
        EXPECT_TRUE(FormatOf(shown, "also").dwEffects & CFE_BOLD);
        EXPECT_FALSE(FormatOf(shown, "line").dwEffects & CFE_BOLD);
    }
};

TEST_F(TxfFrame, UnderTheListCursorItShowsItsMarkupNotItsTags) {
    MoveOnto("a_styled.txf");
    const std::string shown = control().GetWindowText();
    EXPECT_EQ(shown.find("@%"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("SD12"), std::string::npos) << shown;
    EXPECT_EQ(shown.rfind("plain bold red", 0), 0u) << shown;
    ExpectFormatted(shown);
    EXPECT_FALSE(control().GetModify());
}

TEST_F(TxfFrame, SavedFromThePaneItKeepsItsFormattingWithTheEdit) {
    MoveOnto("a_styled.txf");
    Edit();
    ASSERT_TRUE(app.frame()->router().update(res::kCmdSave).enabled);
    ASSERT_TRUE(app.frame()->router().route(res::kCmdSave));
    const std::string saved = test::readHostFile(home / "work/a_styled.txf");
    const std::size_t mark = saved.rfind("\r\n@%\r\n");
    ASSERT_NE(mark, std::string::npos) << saved;
    EXPECT_EQ(saved.substr(0, mark), "Xplain bold red\r\nbig line\r\nall bold\r\nalso bold");
    EXPECT_NE(saved.find("F0=Arial"), std::string::npos) << saved;
    EXPECT_NE(saved.find(kBoldLines), std::string::npos) << "whole lines alike share one record: " << saved;
    MoveOnto("e_next.txt");
    MoveOnto("a_styled.txf");
    const std::string shown = control().GetWindowText();
    EXPECT_EQ(shown.rfind("Xplain bold red", 0), 0u) << shown;
    EXPECT_EQ(shown.find("@%"), std::string::npos) << shown;
    ExpectFormatted(shown);
}

}  // namespace
