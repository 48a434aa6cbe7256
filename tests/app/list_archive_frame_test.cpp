// LZH archives opened from a list inside the real frame: Return on an
// ".lzh" entry, through the window layer, extracts it beside itself with
// the own decoder and the list shows the folder the extraction ended in;
// a member only the LZH library decodes is reported in the real box.
#include "app/frame_fixture.h"
#include "codecs/archive/lzh_fixture.h"
#include "filelist/ui/flist_view.h"
#include "platform/host_path.h"
#include "platform/ui/box_answerer.h"

#include <QTest>

#include <filesystem>

#include <unistd.h>

namespace {

class ListArchiveFrame : public test::FrameFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(home / "arc");
        Start();
        frame->ActivateListPane(0, 0);
    }
    void TearDown() override {
        FrameFixture::TearDown();
        EXPECT_EQ(::chdir("/"), 0);  // the extraction changed into a folder of the test's
    }
    const std::string arc = platform::toSystemPath(home / "arc");
    FlistModel& list() { return frame->ListPane(1)->model(); }
    std::string cursorName() { return FlistModel::GetNameSlot(list().name_slots_1, list().cursor_index); }
    // Shows the folder "arc" in list 1 and opens `name` there with Down
    // and Return keys.
    void openByKeys(const std::string& name) {
        list().EnterFolder(arc, 1);
        for (int moves = 0; cursorName() != name; ++moves) {
            ASSERT_LE(moves, list().entry_count) << name;
            QTest::keyClick(frame->ListPane(1), Qt::Key_Down);
        }
        QTest::keyClick(frame->ListPane(1), Qt::Key_Return);
    }
    bool listShows(const std::string& name) {
        for (int i = 0; i < list().entry_count; ++i)
            if (FlistModel::GetNameSlot(list().name_slots_1, i) == name) return true;
        return false;
    }
};

TEST_F(ListArchiveFrame, ReturnOnAnLzhEntryExtractsItAndShowsWhereItEnded) {
    test::writeHostFile(home / "arc/level2.lzh", test::lzhFixture("level2.lzh"));
    openByKeys("level2.lzh");
    for (const auto& [name, content] : test::lzhSourceTree())
        EXPECT_EQ(test::readHostFile(home / ("arc/level2_DIR/" + name)), content) << name;
    // The archive's last file lies in sub/deep.
    EXPECT_EQ(list().cur_dir, arc + "\\level2_DIR\\sub\\deep");
    EXPECT_TRUE(listShows("inner.txt"));
}

TEST_F(ListArchiveFrame, AMemberForTheLibraryIsReportedAndTheFilesBeforeItShown) {
    test::LzhMember lh7 = test::storedLzhMember(0, "big.bin", "x");
    lh7.method = "-lh7-";
    test::writeHostFile(home / "arc/mixed.lzh", test::lzhArchive({test::storedLzhMember(0, "first.txt", "1"), lh7}));
    test::BoxAnswerer answerer(QMessageBox::Ok);
    openByKeys("mixed.lzh");
    ASSERT_TRUE(answerer.answered());
    EXPECT_TRUE(answerer.text().contains("UNLHA32.DLL")) << answerer.text().toStdString();
    EXPECT_EQ(list().cur_dir, arc + "\\mixed_DIR");
    EXPECT_TRUE(listShows("first.txt"));
    EXPECT_FALSE(std::filesystem::exists(home / "arc/mixed_DIR/big.bin"));
}

}  // namespace
