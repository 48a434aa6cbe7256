#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "platform/host_path.h"
#include "platform/status_pane.h"
#include "support/deflate_oracle.h"
#include "support/zip_oracle.h"

#include <filesystem>

#include <unistd.h>

namespace {

using test::OracleEntry;

class DocZipTest : public test::DocFixture {
protected:
    test::TempDir files;
    CPkdDoc doc{&ui, ""};
    const std::string dir = platform::toSystemPath(files.path());

    // The extraction changes into its target, which goes with the test: a
    // later test's server started from there would find no folder.
    void TearDown() override {
        EXPECT_EQ(::chdir("/"), 0);
        DocFixture::TearDown();
    }
};

TEST_F(DocZipTest, ArchiveFileExtractsIntoTheTargetWhichBecomesCurrent) {
    ASSERT_TRUE(test::writeOracleZip(files / "a.zip", {{OracleEntry::Kind::deflated, "sub/a.txt", std::string(300, 'a')},
                                                       {OracleEntry::Kind::stored, "b.txt", "b"}}));
    EXPECT_EQ(doc.ExtractZip(0, dir + "\\a.zip", dir + "\\out", 0, 0, nullptr), 0);
    EXPECT_EQ(test::readHostFile(files / "out/sub/a.txt"), std::string(300, 'a'));
    EXPECT_EQ(test::readHostFile(files / "out/b.txt"), "b");
    EXPECT_EQ(platform::currentDirectory(), dir + "\\out");
}

TEST_F(DocZipTest, MissingOrDamagedArchiveFails) {
    EXPECT_EQ(doc.ExtractZip(0, dir + "\\none.zip", dir + "\\out", 0, 0, nullptr), -1);
    EXPECT_TRUE(ui.statusTexts(platform::kPaneMessage).empty());  // the callers report a missing archive
    test::writeHostFile(files / "bad.zip", "PK\x05\x06 not really");
    EXPECT_EQ(doc.ExtractZip(0, dir + "\\bad.zip", dir + "\\out", 0, 0, nullptr), -1);
    ASSERT_FALSE(ui.statusTexts(platform::kPaneMessage).empty());
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back().size(), 3u);  // the codec's code
}

// A directory that claims more than its entry's compressed data can hold
// is refused with the codec's code, and leaves no file.
TEST_F(DocZipTest, ClaimBeyondTheCompressedSizeIsRefusedWithItsCode) {
    ASSERT_TRUE(test::writeOracleZip(files / "a.zip", {{OracleEntry::Kind::deflated, "a.txt", std::string(5000, 'a')}}));
    std::string archive = test::readHostFile(files / "a.zip");
    const std::size_t central = archive.rfind("PK\x01\x02");
    for (int i = 0; i < 4; ++i) archive[central + 24 + i] = '\x7F';
    test::writeHostFile(files / "a.zip", archive);
    EXPECT_EQ(doc.ExtractZip(0, dir + "\\a.zip", dir + "\\out", 0, 0, nullptr), -1);
    ASSERT_FALSE(ui.statusTexts(platform::kPaneMessage).empty());
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), codecs::archive::kErrSize);
    EXPECT_TRUE(std::filesystem::is_empty(files / "out"));
}

// The one-entry wrapper of a raw stream: a local header that states a
// bound as its size and no CRC-32, the data, zeros and no directory.
std::string wrapped(const std::string& stream, std::uint32_t bound) {
    using namespace codecs::archive;
    std::string out;
    appendU32(out, kLocalSignature);
    appendU16(out, 20);
    appendU16(out, 2);
    appendU16(out, 8);
    appendU32(out, 0x3F1458A6);
    appendU32(out, 0);
    appendU32(out, static_cast<std::uint32_t>(stream.size()));
    appendU32(out, bound);
    appendU16(out, 8);
    appendU16(out, 0);
    return out + "temp.txt" + stream + std::string(94, '\0');
}

TEST_F(DocZipTest, MemoryModeInflatesTheFirstEntryUpToTheLimit) {
    const std::string text(5000, 't');
    const std::string stream = *test::zlibDeflate(files.path(), text);
    for (const int limit : {10000, 1000}) {
        const std::string archive = wrapped(stream, 1u << 20);
        std::vector<char> memory(archive.begin(), archive.end());
        const int n = doc.ExtractZip(0, "", "", static_cast<int>(archive.size()), limit, &memory);
        ASSERT_EQ(n, std::min<int>(limit, static_cast<int>(text.size())));
        EXPECT_EQ(std::string(memory.data(), static_cast<std::size_t>(n)), text.substr(0, n));
    }
}

TEST_F(DocZipTest, InflateViaZipDecodesInPlaceWithinItsBound) {
    // A stored block of "abc": final, type 0, LEN 3, NLEN.
    std::string stored("\x01\x03\x00\xFC\xFF" "abc", 8);
    stored.resize(1000);
    EXPECT_EQ(doc.InflateViaZip(reinterpret_cast<BYTE*>(stored.data()), 8, 999, 0), 3);
    EXPECT_EQ(stored.substr(0, 3), "abc");

    // Mode 0 allows 64 bytes out per byte in (plus the 38 of the header).
    const std::string text(100000, 'r');
    const std::string stream = *test::zlibDeflate(files.path(), text);
    for (const int mode : {0, 2}) {
        std::vector<BYTE> buf(text.size() + 1);
        std::copy(stream.begin(), stream.end(), buf.begin());
        const int len = static_cast<int>(stream.size());
        const int n = doc.InflateViaZip(buf.data(), len, static_cast<int>(text.size()), mode);
        EXPECT_EQ(n, mode == 2 ? static_cast<int>(text.size()) : (len + 38) * 64) << mode;
    }
    std::string broken("\x07", 1);
    broken.resize(10);
    EXPECT_LT(doc.InflateViaZip(reinterpret_cast<BYTE*>(broken.data()), 1, 9, 0), 0);
}

std::string g_command;
int recordCommand(void*, const char* command, char*, DWORD) {
    g_command = command;
    return 7;
}

TEST_F(DocZipTest, LibraryGetsItsCommandLineAndItsResultIsReturned) {
    doc.unzip_proc = recordCommand;
    EXPECT_EQ(doc.ExtractZip(3, "C:\\a.zip", dir + "\\lib", 5, 0, nullptr), 7);
    EXPECT_EQ(g_command, "--i -o -x \"C:\\a.zip\" \"" + dir + "\\lib\" *.*");
    EXPECT_EQ(doc.ExtractZip(3, "C:\\a.zip", dir + "\\lib", 0, 0, nullptr), 7);
    EXPECT_EQ(g_command, "-x \"C:\\a.zip\" \"" + dir + "\\lib\" *.*");
    doc.unzip_proc = nullptr;
    EXPECT_EQ(doc.ExtractZip(3, dir + "\\none.zip", dir + "\\lib", 0, 0, nullptr), -1);  // the own decoder
}

}  // namespace
