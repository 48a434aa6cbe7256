/*
 * Packs real files through CPkdDoc::CreateArchive and checks the return value, the archive's place
 * and name, its entries and the message boxes shown. The fixture builds a small file tree, makes a
 * temporary folder the home folder and works from inside the list's folder, because the inputs are
 * given relative to it. Slot 0 of the input list is not packed, so the names to pack start at slot
 * 1. Archives are read back with a separate ZIP reader, and answers to message boxes are queued
 * before the call that shows them.
 */
#include "codecs/archive/zip_error.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "platform/vk_codes.h"
#include "support/frame_probe.h"
#include "support/zip_oracle.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The program runs with the list's folder as its working folder; C: (the
// home folder) is a temporary folder, so C:\ARCHTMP is one too.
class ArchiveCreateTest : public test::DocFilesFixture {
protected:
    // HOME already points at the temporary folder when this runs, since homeEnv is a member, so
    // reloading the drives lets C: follow it. The old working folder is noted before the change so
    // that TearDown can go back to it.
    void SetUp() override {
        test::DocFilesFixture::SetUp();
        platform::reloadDrives();
        m_oldFolder = platform::currentDirectory();
        test::writeHostFile(files / "a.txt", "alpha alpha alpha");
        test::writeHostFile(files / "b.txt", "beta");
        std::filesystem::create_directories(files / "d/e");
        test::writeHostFile(files / "d/e/f.txt", "deep");
        std::filesystem::create_directories(home / "ARCHTMP");
        ASSERT_EQ(platform::setCurrentDirectory(dir), 0);
    }
    // The working folder belongs to the whole process, so it is put back before the temporary
    // folders go and the next test starts.
    void TearDown() override {
        platform::setCurrentDirectory(m_oldFolder);
        test::DocFilesFixture::TearDown();
    }

    // An archive that is missing or cannot be read gives an empty list, which fails against the
    // expected names. The names keep the order in which the reader returns them.
    std::vector<std::string> names(const std::string& hostArchive) const {
        std::vector<std::string> out;
        const auto members = test::readOracleZip(hostArchive);
        if (members)
            for (const auto& m : *members) out.push_back(m.name);
        return out;
    }

    // The order of these members matters: homeEnv takes its value from home, and doc is built when
    // HOME is already set.
    test::TempDir home;
    test::ScopedEnv homeEnv{"HOME", home.path()};
    CPkdDoc doc{&ui, ""};
    std::string m_oldFolder;
};

TEST_F(ArchiveCreateTest, TheArchiveNameFollowsKindInputsAndTheStagingOption) {
    struct Case {
        const char* what;
        int kind;
        std::vector<std::string> inputs;
        std::string name;
        BOOL useTmp;
        std::string hostArchive;  // relative to the list's folder, or "~/" for C:
        std::vector<std::string> members;
    };
    // One input gives its full name plus ".zip", and several give the first name plus "##.zip".
    // The backslash that ends "d\\" turns into "_". A given name is used as it is, without ".zip",
    // and in the list's folder even with use_tmp set.
    const std::vector<Case> cases = {
        {"one_input", 1, {"b.txt", "a.txt"}, "", 0, "a.txt.zip", {"a.txt"}},
        {"several_inputs", 1, {"b.txt", "a.txt", "b.txt"}, "", 0, "a.txt##.zip", {"a.txt", "b.txt"}},
        {"trailing_backslash", 1, {"", "d\\"}, "", 0, "d_.zip", {"d/e/f.txt"}},
        {"staging_folder", 1, {"", "a.txt"}, "", 1, "~/ARCHTMP/a.txt.zip", {"a.txt"}},
        {"given_name", 1, {"", "a.txt", "b.txt"}, "given.bin", 1, "given.bin", {"a.txt", "b.txt"}},
        {"exact_name", 2, {"", "a.txt", "b.txt"}, "exact.rtzx", 0, "exact.rtzx", {"a.txt", "b.txt"}},
    };
    for (const Case& c : cases) {
        doc.use_tmp = c.useTmp;
        EXPECT_EQ(doc.CreateArchive(c.kind, c.inputs, c.name, 0), 0) << c.what;
        // rfind with position 0 tests for the prefix only; substr(2) then drops "~/" and leaves
        // the path under the home folder.
        const std::string host =
            c.hostArchive.rfind("~/", 0) == 0 ? home / c.hostArchive.substr(2) : files / c.hostArchive;
        EXPECT_TRUE(test::hostFileExists(host)) << c.what;
        EXPECT_EQ(names(host), c.members) << c.what;
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ArchiveCreateTest, LzhIsRefusedWithoutWritingAnything) {
    ui.answerNext(platform::IDOK);
    EXPECT_EQ(doc.CreateArchive(0, {"", "a.txt"}, "", 0), -1);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(res::kStrLzhLibraryNeeded));
    // The last argument 1 makes the call quiet: it fails with the same -1, but the box count stays
    // at 1.
    EXPECT_EQ(doc.CreateArchive(0, {"", "a.txt"}, "", 1), -1);
    EXPECT_EQ(ui.boxes().size(), 1u) << "quiet: no box";
    EXPECT_FALSE(test::hostFileExists(files / "a.txt.lzh"));
}

TEST_F(ArchiveCreateTest, NothingToPackWritesNothing) {
    // An input that does not exist is not an error: the call returns 0, as it does for a list with
    // nothing after slot 0.
    EXPECT_EQ(doc.CreateArchive(1, {"", "missing.txt"}, "", 0), 0);
    EXPECT_EQ(doc.CreateArchive(1, {"only slot 0"}, "", 0), 0);
    EXPECT_FALSE(test::hostFileExists(files / "missing.txt.zip"));
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ArchiveCreateTest, AFailureShowsTheCodeAndKeepsTheOldArchive) {
    const int fd = ::open((files / "huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 5 GiB is 5,368,709,120 bytes, more than the 4,294,967,295 that a 32-bit ZIP size field can
    // hold. The shift is done in off_t because it would overflow an int.
    ASSERT_EQ(::ftruncate(fd, off_t{5} << 30), 0);  // sparse: 5 GiB of nothing
    ::close(fd);
    // This is the name that two inputs starting with a.txt lead to, so the failing call aims at an
    // existing archive.
    test::writeHostFile(files / "a.txt##.zip", "the old archive");
    ui.answerNext(platform::IDOK);
    ui.answerNext(platform::IDOK);
    EXPECT_EQ(doc.CreateArchive(1, {"", "a.txt", "huge.bin"}, "", 0), -1);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text, codecs::archive::kErrArchiveNotMade);
    EXPECT_EQ(ui.boxes()[1].text, res::LoadString(res::kStrZipCompressionError));
    EXPECT_EQ(test::readHostFile(files / "a.txt##.zip"), "the old archive");
}

TEST_F(ArchiveCreateTest, EscBeforeAFileStopsWithoutAnArchive) {
    test::FrameProbe frame;
    frame.ui = &ui;
    frame.question = res::LoadString(res::kStrAbortQuestion);
    ui.pushKey(0);                    // a.txt goes in
    ui.pushKey(platform::VK_ESCAPE);  // b.txt: Esc, and Yes to stopping
    ui.answerNext(platform::IDYES);
    // Esc comes after a.txt has been taken, so the test also shows that a partly made archive does
    // not stay.
    EXPECT_EQ(doc.CreateArchive(1, {"", "a.txt", "b.txt"}, "", 0), -1);
    EXPECT_FALSE(test::hostFileExists(files / "a.txt##.zip"));
    ASSERT_FALSE(ui.statusTexts(platform::kPaneMessage).empty());
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), "") << "the progress text is cleared";
}

TEST_F(ArchiveCreateTest, FileEntriesCarryTheirAttributeByteAndFoldersNone) {
    std::filesystem::create_directories(files / "empty");
    platform::setFileAttributes(dir + "\\b.txt", platform::FILE_ATTRIBUTE_READONLY);
    // The folder stands between two files, so an attribute left over from a.txt would show in its
    // entry.
    EXPECT_EQ(doc.CreateArchive(2, {"", "a.txt", "empty", "b.txt"}, "attr.zip", 0), 0);
    const auto info = test::readOracleZipInfo(files / "attr.zip");
    ASSERT_TRUE(info);
    std::vector<std::pair<std::string, std::uint32_t>> got;
    for (const auto& e : *info) got.emplace_back(e.name, e.externalAttributes);
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"a.txt", platform::FILE_ATTRIBUTE_ARCHIVE},
        {"empty/", 0},
        {"b.txt", platform::FILE_ATTRIBUTE_ARCHIVE | platform::FILE_ATTRIBUTE_READONLY}};
    EXPECT_EQ(got, expected);
    // The last entry had a nonzero attribute, so the field must have been cleared after it and
    // cannot reach a later archive.
    EXPECT_EQ(doc.zip_entry_attr, 0u);
}

}  // namespace
