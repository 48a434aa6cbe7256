// A text longer than the document reads at once is shown a page at a
// time from its file: Next and Previous step through the pages with no
// byte lost or doubled at a join, and wrap at either end.
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "res/command_ids.h"
#include "textview/pane/pane_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TextPanePaging : public test::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        // Japanese lines of varied length past the read limit (512,000
        // bytes by default), the last without a line end.
        const std::string words = platform::utf8ToSjis("表示の予定を十分に検討し、ソフトウェアの能力を確かめる。");
        for (int i = 0; big.size() < 700000; ++i) big += std::to_string(i) + ": " + words.substr(0, 2 * (i % 28)) + "\r\n";
        big += platform::utf8ToSjis("最後の行");
    }
    // The control shows the file's bytes of the page.
    void ExpectShownPage(const char* step) {
        const std::size_t from = static_cast<std::size_t>(pane.page_start);
        ASSERT_LE(from, static_cast<std::size_t>(pane.page_end)) << step;
        EXPECT_EQ(control.Text(), test::asControlText(big.substr(from, static_cast<std::size_t>(pane.page_end) - from))) << step;
        EXPECT_FALSE(control.GetModify()) << step;
    }
    std::string RangePane() { return ui.statusTexts(platform::kPaneRuler).empty() ? std::string() : ui.statusTexts(platform::kPaneRuler).back(); }
    std::string big;
};

TEST_F(TextPanePaging, NextAndPreviousStepThroughThePagesOfTheFile) {
    Open("big.txt", big);
    ASSERT_EQ(pane.paging, 1) << "the text cut at the read limit is its first page";
    EXPECT_EQ(pane.page_start, 0);
    ExpectShownPage("page 1");
    std::vector<long> starts{0};
    while (pane.page_next < static_cast<long>(big.size())) {
        const long next = pane.page_next;
        Route(res::kCmdPageDown);
        ASSERT_EQ(pane.page_start, next) << "no byte lost or doubled at the join";
        ExpectShownPage("forward");
        starts.push_back(next);
        ASSERT_LT(starts.size(), 20u);
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(static_cast<std::size_t>(pane.page_end), big.size()) << "the last page ends with the file";
    Route(res::kCmdPageDown);
    EXPECT_EQ(pane.page_start, 0) << "Next on the last page wraps to the first";
    ExpectShownPage("wrapped");
    EXPECT_EQ(RangePane(), "page 1 : 00001line- ( 0M000K-)");
    // Previous from page 1 goes to the last page, then back page by page.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        Route(res::kCmdPageUp);
        ASSERT_EQ(pane.page_start, *it);
        ExpectShownPage("backward");
    }
    EXPECT_EQ(RangePane(), "page 1 : 00001line- ( 0M000K-)");
}

// Leaving an edited page asks first: Yes writes the page into the whole
// file, which opens again at its start; No goes on to the next page;
// Cancel stays on the edited page.
TEST_F(TextPanePaging, AnEditedPageIsLeftAsTheQuestionIsAnswered) {
    const struct {
        int answer;
        const char* why;
        bool written;
        int page;  // shown afterwards, from 0
        bool modified;
    } cases[] = {
        {platform::IDYES, "Yes", true, 0, false},
        {platform::IDNO, "No", false, 2, false},
        {platform::IDCANCEL, "Cancel", false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Open("big.txt", big);
        Route(res::kCmdPageDown);
        const long second = pane.page_start;
        const long third = pane.page_next;
        control.SetSel(0, 0);
        control.Type("X");
        ui.answerNext(c.answer);
        if (c.written) ui.answerNext(platform::IDYES);  // over the file
        Route(res::kCmdPageDown);
        EXPECT_EQ(ui.pendingAnswers(), 0u);
        const std::string edited = big.substr(0, static_cast<std::size_t>(second)) + "X" + big.substr(static_cast<std::size_t>(second));
        EXPECT_EQ(test::readHostFile(home / "work/big.txt") == edited, c.written);
        if (c.written) big = edited;
        const long starts[] = {0, second, third};
        EXPECT_EQ(pane.page_start, starts[c.page]);
        EXPECT_EQ(control.GetModify(), c.modified);
        if (!c.modified) ExpectShownPage("after the answer");
    }
}

}  // namespace
