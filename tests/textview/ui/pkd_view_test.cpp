// The text pane's shell: it joins the document as a view and takes over
// the list-display and jump commands while it is the active view.
#include "doc/pkd_doc.h"
#include "res/command_ids.h"
#include "support/frame_probe.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <gtest/gtest.h>

namespace {

class PkdViewTest : public ::testing::Test {
protected:
    test::TempDir home;
    test::ScopedEnv env{"DUOPAN_HOME", home.path()};
    CPkdDoc doc{nullptr, ""};
    test::FrameProbe frame;
    CPkdView view{doc};
};

TEST_F(PkdViewTest, ListDisplayTakesTheSideRoadsWithShiftAndLeavesThemWithout) {
    struct Case {
        int from;
        BOOL shift;
        int to;
    };
    const Case cases[] = {
        {0, 1, 4},   {3, 1, 4},   {10, 1, 14}, {13, 1, 14}, {8, 1, 8},  {4, 1, 4},
        {4, 0, 0},   {8, 0, 0},   {14, 0, 10}, {18, 0, 10}, {1, 0, 1},  {11, 0, 11},
    };
    for (const Case& c : cases) {
        doc.list_split = c.from;
        doc.shift_down = c.shift;
        ASSERT_TRUE(view.Commands().commands().dispatch(res::kCmdListDisplay));
        EXPECT_EQ(doc.list_split, c.to) << c.from << " shift " << c.shift;
    }
    EXPECT_EQ(frame.steps, static_cast<int>(std::size(cases))) << "each command ends in one frame step";
}

TEST_F(PkdViewTest, JumpsGiveTheFocusBackToTheListOfFocusSide) {
    doc.focus_side = 2;
    ASSERT_TRUE(view.Commands().commands().dispatch(res::kCmdJump1));
    doc.focus_side = 1;
    ASSERT_TRUE(view.Commands().commands().dispatch(res::kCmdJump3));
    EXPECT_EQ(frame.activated, (std::vector<int>{1, 0}));
}

}  // namespace
