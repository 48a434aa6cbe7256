// The progress and the keys of a large table: the status text every 256
// cells, Esc through the Esc poll, Up and Down to skip the table, and Esc
// taken by the sheet output's own poll asking whether to stop.
#include "sheet_store_fixture.h"

#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Keys : public test::SheetStoreFixture {
protected:
    static constexpr int kRows = 1100;
    std::vector<std::string> statuses;
    std::vector<std::string> questions;
    std::vector<int> keys;  // the keys of the polls in turn, 0 after them
    int escAt = -1;         // the poll whose Esc poll says stop
    bool yes = false;
    int polls = 0;

    void SetUp() override {
        SheetStoreFixture::SetUp();
        allocate(2000);
        for (int i = 0; i < kRows; ++i) number(0, i, 0, std::to_string(i));
        c.showStatus = [this](std::string_view text) { statuses.emplace_back(text); };
        c.escPressed = [this] { return static_cast<int>(statuses.size()) - 1 == escAt; };
        c.takeKey = [this] {
            const std::size_t poll = static_cast<std::size_t>(polls++);
            return poll < keys.size() ? keys[poll] : 0;
        };
        c.askYesNo = [this](std::string_view question) {
            questions.emplace_back(question);
            return yes;
        };
    }
    // The rows the table shows.
    int rowsShown(const std::string& text) {
        int rows = 0;
        while (text.find(" " + std::to_string(rows) + " ") != std::string::npos) ++rows;
        return rows;
    }
};

TEST_F(Keys, ALargeTableShowsItsProgressEvery256Cells) {
    const std::string got = output();
    ASSERT_EQ(statuses.size(), 5u);
    EXPECT_EQ(statuses[0], "Making Table  0/4   (Push ESC to stop, Up/Down to skip)");
    EXPECT_EQ(statuses[4], "Making Table  4/4   (Push ESC to stop, Up/Down to skip)");
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(rowsShown(got), kRows);
    EXPECT_NE(got.find("[sheet end]"), std::string::npos);
}

TEST_F(Keys, UpDownAndEscAnsweredYesStopTheTableWhereItIsAndEscAnsweredNoGoesOn) {
    const struct {
        const char* what;
        int key;
        int escPoll;
        bool yes;
        int rows;  // shown; the row in progress is not
        bool stopped;
    } cases[] = {
        {"Down", platform::VK_DOWN, -1, false, 255, true},
        {"Up", platform::VK_UP, -1, false, 255, true},
        {"Esc answered Yes", platform::VK_ESCAPE, -1, true, 255, true},
        {"Esc answered No", platform::VK_ESCAPE, -1, false, kRows, false},
        {"the Esc poll", 0, 1, false, 255, true},
        {"another key", 'A', -1, false, kRows, false},
    };
    for (const auto& k : cases) {
        statuses.clear();
        questions.clear();
        polls = 0;
        keys = {0, k.key};
        escAt = k.escPoll;
        yes = k.yes;
        c.esc_abort = false;
        c.out.pos = 0;
        const std::string got = output();
        EXPECT_EQ(rowsShown(got), k.rows) << k.what;
        EXPECT_EQ(got.find("[sheet end]") == std::string::npos, k.stopped) << k.what;
        EXPECT_EQ(c.esc_abort, k.what == std::string("Esc answered Yes")) << k.what;
        EXPECT_EQ(c.read_stop, 0) << k.what;
        const bool asked = k.key == platform::VK_ESCAPE;
        ASSERT_EQ(questions.size(), asked ? 1u : 0u) << k.what;
        if (asked) {
            EXPECT_EQ(questions[0], res::LoadStr(res::kStrAbortQuestion));
        }
    }
}

TEST_F(Keys, HeadOnlyAndSmallTablesNeitherShowProgressNorPoll) {
    c.settings.head_only = true;
    output();
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(polls, 0);

    c.settings.head_only = false;
    c.cells.cell_count = 1000;
    c.out.pos = 0;
    output();
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(polls, 0);
}

}  // namespace
