// The file list table of a fixture folder against its golden text: size
// groups, a folder's walked count and size, a time-0 date, the total line
// and a total above 4 GB.
#include "convert/file_kind.h"
#include "support/test_paths.h"
#include "filelist/flist_fixture.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

#include <ctime>

namespace {

using test::ListFixture;

constexpr std::int64_t kTime = 1700000000;  // 2023-11-14 22:13 UTC

// Runs under UTC, so that the dates in the table match the golden text on a machine in any zone.
class FileTableFixture : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        // TZ was already set when the members were built; tzset() makes the C library read it.
        tzset();
    }
    void TearDown() override {
        ListFixture::TearDown();
        // Order matters: ending the override puts the old TZ back, and the tzset() after it makes
        // the C library take it up for later tests.
        tz.reset();
        tzset();
    }
    // The length comes from text_len, not from a closing zero in the buffer.
    std::string shownText() const { return std::string(doc->text_buf.data(), static_cast<std::size_t>(doc->text_len)); }
    std::unique_ptr<test::ScopedEnv> tz = std::make_unique<test::ScopedEnv>("TZ", "UTC");
};

TEST_F(FileTableFixture, FolderTableMatchesItsGoldenText) {
    // The folder's walked size is 1000 + 999 = 1999 bytes in two files.
    test::setHostTime(file("tab/dir/a.txt", std::string(1000, 'a')), kTime);
    test::setHostTime(file("tab/dir/b.txt", std::string(999, 'b')), kTime);
    // Set after the files are made, because creating them changes the folder's own time.
    test::setHostTime(home / "tab/dir", kTime);
    test::setHostTime(file("tab/small.txt", std::string(999, 's')), kTime);
    test::setHostTime(file("tab/mid.txt", std::string(1234567, 'm')), kTime);
    test::setHostTime(file("tab/zero.txt", "z"), 0);
    // 5368709120 is 5 * 2^30, above the 32-bit limit of 4294967296. A sparse file has that size
    // without filling the disk.
    test::makeSparseFile(home / "tab/big.bin", 5368709120);
    test::setHostTime(home / "tab/big.bin", kTime);
    start("C:\\tab", "C:\\");
    pane1->commands().dispatch(res::kCmdFileListTable);
    std::string golden;
    ASSERT_EQ(platform::readWholeHostFile(std::string(DUOPAN_TEST_DATA) + "/filelist/file_table.golden.txt", golden), 0);
    EXPECT_EQ(shownText(), golden);
    EXPECT_EQ(doc->cur_path_1, "C:\\tab\\filelist.txt");
    EXPECT_EQ(doc->doc_kind, convert::kKindText);
}

TEST_F(FileTableFixture, OnAnFtpFolderTheTableIsRefused) {
    start("C:\\", "C:\\");
    // The flag is set by hand, so the refusal is tested without a server.
    pane1->on_ftp = 1;
    doc->text_len = 0;
    ui.answerNext(platform::IDOK);
    pane1->commands().dispatch(res::kCmdFileListTable);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(res::kStrNotOnFtp));
}

}  // namespace
