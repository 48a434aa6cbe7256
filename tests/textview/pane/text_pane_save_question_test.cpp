// The save question when the list moves on from an edited text: Yes
// writes the edit to its file, No lets the edit go and shows the next
// file, Cancel keeps the edit on screen and asks again on the next move.
#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/pane/pane_fixture.h"

#include <gtest/gtest.h>

namespace {

using TextPaneSaveQuestion = test::PaneFixture;

TEST_F(TextPaneSaveQuestion, TheAnswerDecidesWhatBecomesOfTheEdit) {
    const struct {
        int answer;  // Yes is asked again whether to write over the file
        const char* why;
        std::string onDisk;  // first.txt afterwards
        std::string shown;
        bool modified;
    } cases[] = {
        // Yes writes the edit and shows the file again as it was written.
        {platform::IDYES, "Yes writes the edit", "Xfirst\r\nline\r\n", "Xfirst\rline\r", false},
        {platform::IDNO, "No lets it go", "first\r\nline\r\n", "second\r", false},
        {platform::IDCANCEL, "Cancel keeps it", "first\r\nline\r\n", "Xfirst\rline\r", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Open("first.txt", "first\r\nline\r\n");
        ASSERT_FALSE(control.GetModify());
        control.SetSel(0, 0);
        control.Type("X");
        const std::size_t asked = ui.boxes().size();
        ui.answerNext(c.answer);
        if (c.answer == platform::IDYES) ui.answerNext(platform::IDYES);
        Open("second.txt", "second\r\n");
        ASSERT_EQ(ui.boxes().size(), asked + (c.answer == platform::IDYES ? 2 : 1));
        const platform::ScriptedUiServices::Box box = ui.boxes()[asked];
        EXPECT_NE(box.text.find(PathOf("first.txt")), std::string::npos) << box.text;
        EXPECT_EQ(box.caption, res::LoadStr(res::kStrTextUpdateTitle));
        EXPECT_EQ(box.flags, static_cast<unsigned>(platform::MB_YESNOCANCEL));
        EXPECT_EQ(test::readHostFile(home / "work/first.txt"), c.onDisk);
        EXPECT_EQ(control.Text(), c.shown);
        EXPECT_EQ(control.GetModify(), c.modified);
        EXPECT_EQ(doc.cur_path_1, PathOf("second.txt")) << "the list stays on the next file";
        if (c.answer != platform::IDCANCEL) continue;
        // The kept edit is asked about once more; No lets it go now.
        ui.answerNext(platform::IDNO);
        Open("second.txt", "second\r\n");
        EXPECT_EQ(ui.boxes().size(), asked + 2);
        EXPECT_EQ(ui.boxes().back().text, box.text);
        EXPECT_EQ(control.Text(), "second\r");
        EXPECT_FALSE(control.GetModify());
    }
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

// An unedited text asks nothing, and the closing question of the program
// leaves it shown.
TEST_F(TextPaneSaveQuestion, AnUneditedTextIsReplacedWithoutAQuestion) {
    Open("first.txt", "first\r\n");
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(control.Text(), "first\r");
    Open("second.txt", "second\r\n");
    EXPECT_EQ(control.Text(), "second\r");
    EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
