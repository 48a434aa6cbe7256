// Pictures inside the real program: the Down key on a real folder brings a
// PNG and a GIF under the cursor through the file-open dispatcher and the
// picture readers into the text pane, which takes the decoded picture over.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "codecs/image/picture_test_support.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/drive_table.h"
#include "platform/ui/status_bar.h"
#include "support/picture_oracle.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

class PictureEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override { EXPECT_EQ(::chdir("/"), 0); }
    struct DrivesAfterwards {
        ~DrivesAfterwards() { platform::reloadDrives(); }
    } drivesAfterwards;
    test::TempDir home, prog;
    test::ScopedEnv homeEnv{"HOME", home.path()};
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
};

TEST_F(PictureEndToEnd, DownKeyOnAPngAndAGifShowsTheirPicturesInTheTextPane) {
    ::mkdir((home / "pictures").c_str(), 0755);
    const auto png = test::makeOraclePicture("png", home / "pictures/a.png", "w=17 h=6 type=2 depth=16 filters=4 interlace=1");
    const auto gif = test::makeOraclePicture("gif", home / "pictures/b.gif", "w=9 h=5 bits=3 interlace=1");
    ASSERT_TRUE(png && gif);

    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    FlistModel& model = frame.ListPane(1)->model();
    model.EnterFolder("C:\\pictures", 1);
    ASSERT_EQ(model.cur_dir, "C:\\pictures");
    const TextPaneModel& pane = frame.TextPane()->model();
    struct Step {
        const char* name;
        const test::OraclePicture& made;
        const char* status;  // GIF: its LZW code size
    } steps[] = {{"a.png", *png, "Ping 24 bit"}, {"b.gif", *gif, "GIF 3 bit"}};
    model.cursor_index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        for (int i = 0; i < 5 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != s.name; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), s.name);
        // The pane holds the picture now, in its own buffers.
        codecs::image::Picture shown;
        std::memcpy(&shown.info, pane.dib_info.data(), sizeof shown.info);
        shown.bits = pane.dib_bits;
        EXPECT_EQ(shown.info.bmiHeader.biWidth, s.made.width);
        EXPECT_EQ(test::pictureRgb(shown), s.made.rgb);
        EXPECT_EQ(app.document()->img_bits_owner, 0) << "the pane took the document's block over";
        ASSERT_NE(g_status_bar, nullptr);
        bool shownStatus = false;
        for (int p = 0; p < g_status_bar->PaneCount(); ++p) shownStatus |= g_status_bar->GetPaneText(p) == s.status;
        EXPECT_TRUE(shownStatus);
    }
    app.ExitInstance();
}

}  // namespace
