// The list pane's window: it learns its side from the document's pane ids
// and hands its keys to the model, which steps the layout on F11.
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/vk_codes.h"
#include "support/frame_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(FlistViewTest, SideFromPaneIdsAndF11StepsTheLayout) {
    test::TempDir home;
    test::ScopedEnv env("DUOPAN_HOME", home.path());
    CPkdDoc doc(nullptr, "");
    doc.list1_pane_id = 0xE900;
    doc.list2_pane_id = 0xE910;  // the vertical layout's lower list
    test::FrameProbe frame;
    CFlistView one(doc, 0xE900);
    CFlistView two(doc, 0xE910);
    EXPECT_EQ(one.Side(), 1);
    EXPECT_EQ(two.Side(), 2);
    one.OnKeyDown(platform::VK_F11, 1, 0);
    one.OnKeyDown(platform::VK_F10, 1, 0);
    EXPECT_EQ(frame.steps, 1);
}

}  // namespace
