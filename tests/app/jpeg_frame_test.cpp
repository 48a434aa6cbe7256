// A photograph inside the real program: the Down key brings a JPEG file
// under the list cursor through the file-open dispatcher and the JPEG
// decoder into the text pane's picture.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "codecs/image/jpeg_oracle.h"
#include "codecs/image/jpeg_reader.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/drive_table.h"
#include "platform/host_path.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

namespace {

class JpegInTheProgram : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override {
        // The list changes into the folders it reads; they go with the test.
        EXPECT_EQ(::chdir("/"), 0);
        platform::reloadDrives();
    }
    test::TempDir prog, photos, work;
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
};

TEST_F(JpegInTheProgram, TheListCursorOnAJpegShowsItsPictureInTheTextPane) {
    const auto jpeg = test::cjpeg(work, test::syntheticPicture(33, 17, 3), {"-sample", "2x2"});
    ASSERT_TRUE(jpeg);
    test::writeHostFile(photos / "a.txt", "text\r\n");
    test::writeHostFile(photos / "b.jpg", *jpeg);
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    FlistModel& list = frame.ListPane(1)->model();
    list.EnterFolder(platform::toSystemPath(photos.path()), 1);
    list.cursor_index = 0;
    while (list.cursor_index < 3 && FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index) != "b.jpg")
        QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
    ASSERT_EQ(FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index), "b.jpg");

    const TextPaneModel& pane = frame.TextPane()->model();
    BITMAPINFOHEADER header;
    std::memcpy(&header, pane.dib_info.data(), sizeof header);
    EXPECT_EQ(header.biWidth, 33);
    EXPECT_EQ(header.biHeight, 17);
    EXPECT_EQ(header.biBitCount, 24);
    const codecs::image::JpegLoad direct = codecs::image::readJpeg(*jpeg, app.document()->bmpdata);
    ASSERT_EQ(direct.result, 0);
    const std::size_t rows = direct.picture.info.bmiHeader.biSizeImage;
    ASSERT_GE(pane.dib_bits.size(), rows);
    EXPECT_EQ(std::memcmp(pane.dib_bits.data(), direct.picture.bits.data(), rows), 0) << "the decoded rows are shown";
    app.ExitInstance();
}

}  // namespace
