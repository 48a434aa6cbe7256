// The frame's layout rules: the layout cycle, the side-display rectangles
// and the toolbar button table.
#include "app/frame_layout.h"

#include "convert/file_kind.h"
#include "doc/list_layout.h"

#include <gtest/gtest.h>

#include <vector>

using app::nextLayout;

namespace {

// Feeds each state that nextLayout gives back in as the next input and collects them. The start
// state itself is left out of the result, so the first entry is the state after one step. A state
// that names no layout has no value, and value() would then throw and fail the test.
std::vector<int> steps(int state, int count, int w = 1000, int h = 800) {
    std::vector<int> seen;
    for (int i = 0; i < count; ++i) {
        state = nextLayout(state, w, h, 128).value().state;
        seen.push_back(state);
    }
    return seen;
}

// Following the states alone is enough here; the splitter sizes that come with each step are
// checked separately below.
TEST(LayoutCycleTest, StatesFollowTheCycleAndItsSideRoads) {
    using namespace doc;
    using Steps = std::vector<int>;
    // Three states form a closed loop, so five steps go once round and two further: the fourth and
    // fifth entries repeat the first and second.
    EXPECT_EQ(steps(kLayoutListsWithText, 5), (Steps{kLayoutListsOnly, kLayoutTextOnly, kLayoutListsWithText,
                                                     kLayoutListsOnly, kLayoutTextOnly}));
    // The one-list start is a side road: it passes list 1, then list 2, and joins the main loop at
    // kLayoutListsWithText. The start state does not come up again.
    EXPECT_EQ(steps(kLayoutOneListStart, 3), (Steps{kLayoutList1WithText, kLayoutList2WithText, kLayoutListsWithText}));
    EXPECT_EQ(steps(kLayoutVerticalListsWithText, 4),
              (Steps{kLayoutVerticalListsOnly, kLayoutVerticalTextOnly, kLayoutVerticalListsWithText,
                     kLayoutVerticalListsOnly}));
    // The vertical states mirror the horizontal ones and stay among themselves; no step here
    // crosses from one family to the other.
    EXPECT_EQ(steps(kLayoutVerticalOneListStart, 3),
              (Steps{kLayoutVerticalList1WithText, kLayoutVerticalList2WithText, kLayoutVerticalListsWithText}));
    EXPECT_EQ(steps(kLayoutVertical, 1), (Steps{kLayoutVerticalListsWithText}));
    // Values that name no layout.
    for (int state : {5, 6, 7, 15, 16, 17, 19, -1}) EXPECT_FALSE(nextLayout(state, 1000, 800, 128)) << state;
}

struct SizeCase {
    // The arguments of nextLayout in order: current state, width, height and the size s given to
    // the lists beside the text. The four sizes after them belong to the state the step arrives
    // at, not to `from`.
    int from, w, h, s;
    int outer0, outer1, inner0, inner1;
};

TEST(LayoutCycleTest, SplitterSizesOfEachStep) {
    using namespace doc;
    // In the horizontal rows the outer pair splits H, which is h - 60: 800 gives 740, and 128 for
    // the lists leaves 612. In the vertical rows the outer pair splits the width and adds up to
    // 1010 for w = 1000: the text gets 1000 - 128 - 2 = 870 and the lists 128 + 12 = 140. With w =
    // 100 the text would come to -30 and is held at 0.
    const SizeCase cases[] = {
        {kLayoutList2WithText, 1000, 800, 128, 128, 612, 495, 505},           // H = 740; W/2 - 5 and the rest
        {kLayoutListsWithText, 1000, 800, 128, 740, 0, 495, 505},             // lists only
        {kLayoutListsOnly, 1000, 800, 128, 0, 740, 1000, 0},                  // text only
        {kLayoutOneListStart, 1000, 800, 128, 128, 612, 1000, 0},             // list 1 above the text
        {kLayoutList1WithText, 1000, 800, 128, 128, 612, 0, 1000},            // list 2 above the text
        {kLayoutVerticalList2WithText, 1000, 800, 128, 870, 140, 370, 370},   // text left, lists stacked
        {kLayoutVerticalListsWithText, 1000, 800, 128, 0, 1010, 370, 370},
        {kLayoutVerticalListsOnly, 1000, 800, 128, 1000, 10, 740, 0},
        {kLayoutVerticalOneListStart, 1000, 800, 128, 870, 140, 740, 0},
        {kLayoutVerticalList1WithText, 1000, 800, 128, 870, 140, 0, 740},
        {kLayoutList2WithText, 1000, 50, 128, 128, 0, 495, 505},              // H stays at least 30; no negative row
        {kLayoutVerticalList2WithText, 100, 801, 128, 0, 140, 370, 371},      // odd H: the second half is the larger
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.from);
        const auto step = nextLayout(c.from, c.w, c.h, c.s).value();
        EXPECT_EQ(step.outer[0], c.outer0);
        EXPECT_EQ(step.outer[1], c.outer1);
        EXPECT_EQ(step.inner[0], c.inner0);
        EXPECT_EQ(step.inner[1], c.inner1);
    }
}

TEST(SideDisplayTest, RectanglesOfThePlacements) {
    // Width 1600 and height 1000 differ, so a mix-up of the two axes would show.
    const RECT desktop{0, 0, 1600, 1000};
    // Placements 0 and 9 give the same left half, and placement 1 the right half; they meet at x =
    // 800 without a gap.
    EXPECT_EQ(app::sideDisplayRect(0, desktop, false), (RECT{0, 0, 800, 1000}));
    EXPECT_EQ(app::sideDisplayRect(9, desktop, false), (RECT{0, 0, 800, 1000}));
    EXPECT_EQ(app::sideDisplayRect(1, desktop, false), (RECT{800, 0, 1600, 1000}));
    // Rich text on side 1: at most 600 wide, 60 pixels off the right edge.
    EXPECT_EQ(app::sideDisplayRect(1, desktop, true), (RECT{940, 0, 1540, 1000}));
    // Placements 4 and 5 are 400 by 500 boxes, 20 pixels below the top. Placement 4 keeps 20
    // pixels from the right edge (1600 - 20 = 1580, less 400 is 1180), placement 5 the same from
    // the left.
    EXPECT_EQ(app::sideDisplayRect(4, desktop, false), (RECT{1180, 20, 1580, 520}));
    EXPECT_EQ(app::sideDisplayRect(5, desktop, false), (RECT{20, 20, 420, 520}));
}

TEST(ToolbarTableTest, GroupsFollowKindSourceAndFocus) {
    struct Case {
        int kind, source, focus, alt, group;
    };
    using namespace convert;
    // The rows fix an order of precedence: source, then focus 2 or alt, then the kind. Focus 1
    // turns groups 4 and 5 back to 0 for PDF and CSV, but leaves a bitmap in group 2.
    const Case cases[] = {
        {kKindPowerPoint, 1, 1, 0, 6},  // shown as source wins over all
        {kKindPowerPoint, 0, 2, 0, 3},  // the text pane's alternative mode
        {kKindPowerPoint, 0, 0, 1, 3},  // toolbar_alt
        {kKindWave, 0, 2, 0, 3},        // focus 2 with a medium is still group 3
        {kKindWave, 0, 0, 0, 1},        {kKindBmp, 0, 1, 0, 2}, {kKindEmf, 0, 0, 0, 2},
        {kKindPdf, 0, 0, 0, 4},         {kKindPdf, 0, 1, 0, 0}, {kKindCsv, 0, 0, 0, 5}, {kKindCsv, 0, 1, 0, 0},
        {kKindPowerPoint, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::toolbarGroup(c.kind, c.source, c.focus, c.alt), c.group) << c.kind << "/" << c.focus;
}

TEST(ToolbarTableTest, ButtonsShownByListFocusAndGroup) {
    // Each rule's buttons: shown for (L, G) = (list, 0), (text, 0), (text, 1), (text, 4), (list, 3).
    struct Case {
        int id;
        bool shown[5];
    };
    // The first member of a pair is true when a list has the focus, the second is the toolbar
    // group. The order must match that of `shown` in each case, as the loop pairs them by index.
    const std::pair<bool, int> columns[5] = {{true, 0}, {false, 0}, {false, 1}, {false, 4}, {true, 3}};
    // For example, 33052 shows with a list in group 0 but goes in group 3, while 33038 needs the
    // text focus and a group other than 0. 32780 shows in all five columns.
    const Case cases[] = {
        {32789, {true, false, false, false, true}},  {32910, {true, false, false, false, true}},
        {33002, {true, false, false, false, true}},  {33032, {false, true, true, true, false}},
        {32786, {false, true, true, true, false}},   {33038, {false, false, true, true, false}},
        {32787, {false, true, false, false, false}}, {32966, {false, true, false, true, false}},
        {33052, {true, false, false, false, false}}, {32780, {true, true, true, true, true}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(app::toolbarButtonShown(c.id, columns[i].first, columns[i].second), c.shown[i])
                << c.id << " column " << i;
}

}  // namespace
