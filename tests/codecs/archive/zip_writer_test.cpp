/*
 * Runs the archive writer over real files and judges the result with two readers: python's zipfile
 * and the project's own extraction. Inputs are first expanded by addZipEntries, and that list then
 * goes to writeZipArchive with its hooks. The fixture makes a temporary folder the working folder,
 * so relative names resolve inside it. Failed and stopped writes are checked for what they leave
 * on disk.
 */
#include "codecs/archive/zip_writer.h"

#include "codecs/archive/crc32.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_extract.h"
#include "platform/encoding.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"
#include "support/zip_oracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace codecs::archive;

constexpr std::uint32_t kFileAttr = 0x20, kFolderAttr = 0x10;

// A tree in a temporary folder, which is the working folder while the test
// runs: the archive writer is given names relative to it.
class ZipWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the change of folder, because TearDown runs even when the assertion below
        // fails.
        m_oldFolder = platform::currentDirectory();
        ASSERT_EQ(platform::setCurrentDirectory(root), 0);
    }
    // Leaves the temporary folder before the fixture's members, and with them the TempDir, are
    // destroyed.
    void TearDown() override { platform::setCurrentDirectory(m_oldFolder); }

    // Expands the inputs in order into one list; a folder may add several entries, since each call
    // appends.
    std::vector<ZipEntryInfo> list(const std::vector<std::string>& inputs) const {
        std::vector<ZipEntryInfo> entries;
        for (const std::string& input : inputs) addZipEntries(input, entries);
        return entries;
    }

    // Marks files and folders apart, as the document's attribute byte does.
    ZipWriteHooks hooks() const {
        // A size of -2 marks a folder entry. The second hook, asked before a file whether to go
        // on, is left empty.
        return {[](const ZipEntryInfo& e) { return e.size == -2 ? kFolderAttr : kFileAttr; }, nullptr};
    }

    test::TempDir dir;
    // Must stay declared after dir, from which it is initialised.
    const std::string root = platform::toSystemPath(dir.path());
    std::string m_oldFolder;
};

TEST_F(ZipWriterTest, ATreeReadsBackThroughZipfileAndOurExtraction) {
    // The codec takes CP932 names while the host folder holds UTF-8 ones, so each file below
    // carries both forms.
    const std::string japaneseName = platform::utf8ToSjis("日本語.txt");
    const std::string japaneseText = platform::utf8ToSjis("圧縮と解凍の試験です。\r\n圧縮と解凍の試験です。\r\n");
    struct File { std::string hostName, name, data; };
    // The large file joins bytes that hardly compress to a long run that compresses well, and the
    // last file has no data at all.
    const std::vector<File> files = {
        {"a.txt", "a.txt", "hello hello hello hello"},
        {"日本語.txt", japaneseName, japaneseText},
        {"sub/inner/deep.bin", "sub/inner/deep.bin", test::randomBytes(70000, 5) + std::string(70000, 'r')},
        {"zero.txt", "zero.txt", ""},
    };
    for (const File& f : files) {
        std::filesystem::create_directories(std::filesystem::path(dir / f.hostName).parent_path());
        test::writeHostFile(dir / f.hostName, f.data);
    }
    std::filesystem::create_directories(dir / "sub/empty");
    platform::setModificationTime(root + "\\a.txt", 1700000001);  // odd seconds: stored to two seconds

    const std::vector<ZipEntryInfo> entries = list({"a.txt", japaneseName, "sub", "zero.txt"});
    // "sub" yields two entries, its deep file and its empty folder. Folders that hold something
    // get no entry of their own, so the total is 3 + 2 = 5.
    ASSERT_EQ(entries.size(), 5u);
    const ZipWriteResult written = writeZipArchive(root + "\\out.zip", entries, hooks());
    ASSERT_EQ(written.error, "");
    EXPECT_FALSE(written.stopped);

    const std::optional<std::vector<test::OracleEntryInfo>> info = test::readOracleZipInfo(dir / "out.zip");
    ASSERT_TRUE(info) << "zipfile cannot read the archive";
    const std::optional<std::vector<test::OracleMember>> members = test::readOracleZip(dir / "out.zip");
    ASSERT_TRUE(members) << "zipfile finds a CRC-32 wrong";
    ASSERT_EQ(info->size(), entries.size());
    // Archive order must equal list order, as all three lists are compared by index.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ZipEntryInfo& e = entries[i];
        const bool folder = e.size == -2;
        const std::string data = folder ? "" : (*members)[i].data;
        // Files use method 8 (deflate), even the empty one; folders use method 0 with size 0 and
        // the CRC-32 of no data.
        EXPECT_EQ((*info)[i], (test::OracleEntryInfo{e.name, folder ? 0 : 8, folder ? 0 : static_cast<std::uint64_t>(e.size),
                                                     crc32(data), folder ? kFolderAttr : kFileAttr}))
            << e.name;
        // zipfile shows the two-second time; the listed time is the file's.
        EXPECT_EQ((*members)[i].time, std::to_string(e.year) + "-" + std::to_string(e.month) + "-" +
                                          std::to_string(e.day) + "-" + std::to_string(e.hour) + "-" +
                                          std::to_string(e.minute) + "-" + std::to_string(e.second / 2 * 2));
    }
    // The loop above took its data from the archive itself, so only this one proves that the
    // contents match the source files.
    for (const File& f : files) {
        const auto at = std::find_if(members->begin(), members->end(),
                                     [&](const test::OracleMember& m) { return m.name == f.name; });
        ASSERT_NE(at, members->end()) << f.hostName;
        // Comparing inside EXPECT_TRUE keeps a failure from printing 140,000 bytes.
        EXPECT_TRUE(at->data == f.data) << f.hostName;
    }
    // The trailing slash is what marks the entry as a folder.
    EXPECT_TRUE(std::any_of(info->begin(), info->end(), [](const auto& e) { return e.name == "sub/empty/"; }));

    const ZipExtraction back = extractZipFile(root + "\\out.zip", root + "\\back");
    ASSERT_EQ(back.error, "");
    // Looking files up by host name also checks that extraction turns CP932 names back into UTF-8.
    for (const File& f : files) EXPECT_TRUE(test::readHostFile(dir / ("back/" + f.hostName)) == f.data) << f.hostName;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "back/sub/empty"));
}

TEST_F(ZipWriterTest, NamesAreStoredWithSlashesAndNoDrive) {
    std::filesystem::create_directories(dir / "d");
    test::writeHostFile(dir / "d/x.txt", "x");
    // The same file twice, by relative and by absolute name; both entries are kept.
    const std::vector<ZipEntryInfo> entries = list({"d\\x.txt", root + "\\d\\x.txt"});
    ASSERT_EQ(writeZipArchive("n.zip", entries, hooks()).error, "");
    const auto info = test::readOracleZipInfo(dir / "n.zip");
    ASSERT_TRUE(info);
    ASSERT_EQ(info->size(), 2u);
    EXPECT_EQ((*info)[0].name, "d/x.txt");
    // The rest of this name depends on the temporary folder, so only the missing drive and leading
    // slash are checked.
    EXPECT_EQ((*info)[1].name.find(':'), std::string::npos);
    EXPECT_NE((*info)[1].name.front(), '/');
}

// Each failure leaves the archive that was there, and no temporary file.
TEST_F(ZipWriterTest, AFailedOrStoppedWriteKeepsTheOldArchive) {
    test::writeHostFile(dir / "a.txt", "aaaa");
    // A sparse file of 4 GiB: beyond the 32-bit sizes of the records.
    const int fd = ::open((dir / "huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 2^32 bytes is one more than a 32-bit size can state. ftruncate sets the length without
    // writing data, and off_t{1} makes the shift 64 bits wide.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 32), 0);
    ::close(fd);
    struct Case {
        const char* what;
        std::vector<std::string> inputs;
        ZipWriteHooks hooks;
        ZipWriteResult expected;
    };
    // The huge file comes second, so the failure concerns a later entry than the first. A stop is
    // no error: it leaves the text empty and sets only the flag.
    const std::vector<Case> cases = {
        {"file_of_4_gib", {"a.txt", "huge.bin"}, {}, {kErrArchiveNotMade, false}},
        {"stopped_before_a_file", {"a.txt"}, {nullptr, [](const ZipEntryInfo&) { return false; }}, {"", true}},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so one case cannot affect the next.
        test::writeHostFile(dir / "old.zip", "the old archive");
        const ZipWriteResult r = writeZipArchive("old.zip", list(c.inputs), c.hooks);
        EXPECT_EQ(r.error, c.expected.error) << c.what;
        EXPECT_EQ(r.stopped, c.expected.stopped) << c.what;
        EXPECT_EQ(test::readHostFile(dir / "old.zip"), "the old archive") << c.what;
        // rfind with position 0 tests for a prefix: the result is 0 only for names that begin with
        // ".~".
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(entry.path().filename().string().rfind(".~", 0), 0u) << c.what << ": " << entry.path();
    }
    EXPECT_EQ(writeZipArchive("no\\such\\folder.zip", list({"a.txt"})).error, kErrArchiveNotMade);
}

}  // namespace
