// The list inside the real program: Down keys on a real folder bring the
// cursor file through the file-open dispatcher into the text pane.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "app/program_fixture.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>


namespace {

using ListEndToEnd = test::ProgramFixture;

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

}  // namespace
