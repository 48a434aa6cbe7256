// The list inside the real program: Down keys on a real folder bring the
// cursor file through the file-open dispatcher into the text pane: a text,
// and PNG and GIF pictures, which the pane takes over from the document.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "codecs/image/picture_test_support.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/drive_table.h"
#include "platform/encoding.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "support/picture_oracle.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

namespace {

class ListEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override {
        // The rebuild changes into the folders it reads; they go with the test.
        EXPECT_EQ(::chdir("/"), 0);
    }
    // Destroyed last: the drives follow the restored home folder again.
    struct DrivesAfterwards {
        ~DrivesAfterwards() { platform::reloadDrives(); }
    } drivesAfterwards;
    test::TempDir home, prog;
    test::ScopedEnv homeEnv{"HOME", home.path()};
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
};

TEST_F(ListEndToEnd, DownKeysOpenAShiftJisTextFileUnderTheCursor) {
    // A fixture folder: a sub-folder, a picture and a Shift-JIS text whose
    // name is Japanese, in name order.
    const std::string name = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt";  // 日本語.txt
    ::mkdir((home / "fixture").c_str(), 0755);
    ::mkdir((home / "fixture/a_sub").c_str(), 0755);
    test::writeHostFile(home / "fixture/b.png", "x");
    test::writeHostFile(home / ("fixture/" + name), platform::utf8ToSjis("こんにちは、世界\r\n"));

    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    FlistModel& model = frame.ListPane(1)->model();
    model.EnterFolder("C:\\fixture", 1);
    ASSERT_EQ(model.cur_dir, "C:\\fixture");
    const std::string sjisName = platform::utf8ToSjis(name);
    model.cursor_index = 0;
    for (int i = 0; i < 5 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != sjisName; ++i)
        QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
    ASSERT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), sjisName);
    const CPkdDoc& doc = *app.document();
    EXPECT_EQ(doc.cur_path_1, "C:\\fixture\\" + sjisName);
    const std::string shown(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len));
    EXPECT_NE(shown.find(platform::utf8ToSjis("こんにちは、世界")), std::string::npos);
    const std::string pane = frame.TextPane()->control().GetWindowText();
    EXPECT_NE(pane.find(platform::utf8ToSjis("こんにちは、世界")), std::string::npos) << "the text pane shows it";
    app.ExitInstance();
}

TEST_F(ListEndToEnd, DownKeyOnAPngAndAGifShowsTheirPicturesInTheTextPane) {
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
