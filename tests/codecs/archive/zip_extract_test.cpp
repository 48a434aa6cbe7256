#include "codecs/archive/zip_extract.h"

#include "codecs/archive/crc32.h"
#include "codecs/archive/inflate.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_entry_name.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/one_entry_zip.h"
#include "codecs/archive/zip_time.h"
#include "platform/extraction_folder.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "zip_fixture.h"

#include "support/holding_child.h"
#include "support/run_process.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

namespace {

using namespace codecs::archive;
using test::Kind;

// The target folder "out" sits in a folder of its own, so that anything
// written beside or above it shows.
class ZipExtractTest : public ::testing::Test {
protected:
    test::TempDir root;
    const std::string target = platform::toSystemPath(root / "out");

    // Every file below the root, as paths relative to it.
    std::vector<std::string> filesBelowRoot() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.path())) {
            if (e.is_regular_file() && e.path().filename() != "oracle.zip")
                out.push_back(std::filesystem::relative(e.path(), root.path()).string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // An archive that Info-ZIP's zip makes of one deflated file, made in a
    // folder of its own (zipfile takes its data on the command line, too
    // short for large entries).
    std::string zipOfOneFile(const std::string& name, const std::string& data) const {
        const test::TempDir work;
        test::writeHostFile(work / name, data);
        const test::ProcessResult zip = test::runProcess({"zip", "-q", "-j", work / "one.zip", work / name});
        EXPECT_EQ(zip.exitCode, 0);
        return test::readHostFile(work / "one.zip");
    }
};

TEST_F(ZipExtractTest, StoredEntriesAndFoldersLandBelowTheTarget) {
    const std::string archive = test::oracleZip(root, {
        {Kind::stored, "a.txt", "abc"},
        {Kind::folder, "empty/", ""},
        {Kind::stored, "d1\\d2/b.txt", "nested"},
        {Kind::stored, "z.bin", ""},
    });
    const ZipExtraction x = extractZip(archive, target);
    EXPECT_EQ(x.error, "");
    EXPECT_TRUE(x.refused.empty());
    EXPECT_EQ(x.written,
              (std::vector<std::string>{target + "\\a.txt", target + "\\d1\\d2\\b.txt", target + "\\z.bin"}));
    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"out/a.txt", "out/d1/d2/b.txt", "out/z.bin"}));
    EXPECT_EQ(test::readHostFile(root / "out/d1/d2/b.txt"), "nested");
    EXPECT_TRUE(std::filesystem::is_directory(root / "out/empty"));
    std::int64_t mtime = 0;
    platform::getModificationTime(target + "\\a.txt", mtime);
    EXPECT_EQ(dosTimeOf(mtime), readZipDirectory(archive).members[0].dosTime);

    // Plain copies of secret files are kept from other users.
    ASSERT_EQ(extractZip(archive, target, {0600}).error, "");
    EXPECT_EQ(std::filesystem::status(root / "out/a.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ZipExtractTest, Zip64EntryTakesItsSizeFromTheExtraField) {
    const std::string data = "sixty-four";
    const ZipExtraction x = extractZip(test::zip64Archive(data, crc32(data)), target);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(test::readHostFile(root / "out/big.bin"), data);
}

TEST_F(ZipExtractTest, HostileNamesAreRefusedAndNothingLandsOutsideTheTarget) {
    const std::string archive = test::oracleZip(root, {
        {Kind::stored, "../x", "1"},
        {Kind::stored, "/etc/x", "2"},
        {Kind::stored, "a\\..\\..\\b", "3"},
        {Kind::stored, "ok/../../c", "4"},
        {Kind::stored, "C:\\x", "6"},
        {Kind::folder, "../up/", ""},
        {Kind::stored, "fine.txt", "5"},
    });
    const ZipExtraction x = extractZip(archive, target);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.refused, (std::vector<std::string>{"../x", "/etc/x", "a\\..\\..\\b", "ok/../../c", shownEntryName("C:\\x"), "../up/"}));
    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"out/fine.txt"}));
    EXPECT_FALSE(std::filesystem::exists(root / "up"));
}

TEST_F(ZipExtractTest, AFolderLinkInTheTargetLeadsNoWriteOutside) {
    std::filesystem::create_directories(root / "out");
    std::filesystem::create_directories(root / "elsewhere");
    std::filesystem::create_directory_symlink(root / "elsewhere", root / "out/linked");
    const ZipExtraction x = extractZip(test::oracleZip(root, {{Kind::stored, "linked/a.txt", "1"},
                                                              {Kind::stored, "fine.txt", "2"}}),
                                       target);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.refused, (std::vector<std::string>{"linked/a.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty(root / "elsewhere"));
    EXPECT_EQ(test::readHostFile(root / "out/fine.txt"), "2");
}

// A file link or a hard link already in the target is replaced by the
// entry: the file it shares or leads to outside the target stays as it was.
TEST_F(ZipExtractTest, AFileLinkOrHardLinkInTheTargetIsReplacedNotWrittenThrough) {
    std::filesystem::create_directories(root / "out");
    test::writeHostFile(root / "victim.txt", "keep");
    test::writeHostFile(root / "shared.txt", "keep too");
    std::filesystem::create_symlink(root / "victim.txt", root / "out/file-link.txt");
    std::filesystem::create_hard_link(root / "shared.txt", root / "out/hard.txt");
    const ZipExtraction x = extractZip(test::oracleZip(root, {{Kind::stored, "file-link.txt", "over the link"},
                                                              {Kind::deflated, "hard.txt", "over the hard link"}}),
                                       target);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(test::readHostFile(root / "victim.txt"), "keep");
    EXPECT_EQ(test::readHostFile(root / "shared.txt"), "keep too");
    EXPECT_FALSE(std::filesystem::is_symlink(root / "out/file-link.txt"));
    EXPECT_EQ(test::readHostFile(root / "out/file-link.txt"), "over the link");
    EXPECT_EQ(test::readHostFile(root / "out/hard.txt"), "over the hard link");
}

// A folder the extraction is in is held: one swapped for a link while
// the user answers the question writes nothing through the link, and a
// later entry that enters it anew is refused.
TEST_F(ZipExtractTest, AFolderSwappedForALinkMidwayLeadsNoWriteOutside) {
    std::filesystem::create_directories(root / "out/d");
    std::filesystem::create_directories(root / "elsewhere");
    test::writeHostFile(root / "out/d/b.txt", "old");
    const std::string archive = test::oracleZip(root, {{Kind::stored, "d/a.txt", "1"},
                                                       {Kind::stored, "d/b.txt", "2"},
                                                       {Kind::stored, "e/c.txt", "3"},
                                                       {Kind::stored, "d/f.txt", "4"}});
    ExtractOptions options;
    options.existingFile = [&](const std::string&) {
        std::filesystem::rename(root / "out/d", root / "out/moved");
        std::filesystem::create_directory_symlink(root / "elsewhere", root / "out/d");
        return ExistingFile::replace;
    };
    const ZipExtraction x = extractZip(archive, target, options);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.refused, (std::vector<std::string>{"d/f.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty(root / "elsewhere"));
    EXPECT_EQ(test::readHostFile(root / "out/moved/b.txt"), "2");
    EXPECT_EQ(test::readHostFile(root / "out/e/c.txt"), "3");
}

// A killed extraction leaves its temporary behind; the next extraction
// into that folder removes it, in the folder itself and in those below.
TEST_F(ZipExtractTest, LeftoverTemporariesOfAKilledExtractionAreRemoved) {
    std::filesystem::create_directories(root / "out/d");
    for (const char* folder : {"out", "out/d"}) {
        test::HoldingChild killed([&](const std::function<void()>& hold) {
            const platform::ExtractionFolder held(platform::toSystemPath(root / folder));
            platform::ExtractedFile part(held.entered(), "a.txt");
            static_cast<void>(part.write("half"));
            hold();
        });
        ASSERT_GT(killed.pid(), 0);
        killed.kill();
    }
    ASSERT_EQ(filesBelowRoot().size(), 2u);
    ASSERT_EQ(extractZip(test::oracleZip(root, {{Kind::stored, "d/b.txt", "1"}}), target).error, "");
    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"out/d/b.txt"}));
}

// A tree of files in the forms that matter: compressible text, random
// bytes, an empty file, Japanese names, nested and empty folders.
struct SourceTree {
    test::TempDir dir;
    std::vector<std::pair<std::string, std::string>> files = {
        {"text.txt", std::string(5000, 'x') + "the same line again and again\n"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E/\xE8\xA1\xA8.txt", "Japanese names: \x95\x5c"},  // 日本語/表.txt
        {"d1/d2/random.bin", randomBytes(40000)},
        {"d1/empty.txt", ""},
        {"d1/\xC3\xA9t\xC3\xA9.txt", "accents"},  // été.txt
    };
    SourceTree() {
        for (const auto& [name, data] : files) {
            std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
            test::writeHostFile(dir / name, data);
        }
        std::filesystem::create_directories(dir / "d1/hollow");
    }
    static std::string randomBytes(std::size_t size) {
        std::string out(size, '\0');
        unsigned v = 1;
        for (char& c : out) c = static_cast<char>((v = v * 1103515245 + 12345) >> 16);
        return out;
    }
};

// Every file and folder below `root` by path relative to it (UTF-8), a
// file with the CRC-32 of its content, so that a difference prints short.
std::map<std::string, std::string> treeOf(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(e.path(), root).string();
        tree[name] = e.is_directory() ? "folder" : std::to_string(crc32(test::readHostFile(e.path().string())));
    }
    return tree;
}

TEST_F(ZipExtractTest, ArchivesOfZipfileAndZipExtractToTheirSourceTrees) {
    SourceTree source;
    std::vector<test::OracleEntry> entries;
    for (const auto& [name, data] : source.files) entries.push_back({Kind::deflated, name, data});
    entries.push_back({Kind::folder, "d1/hollow/", ""});
    // zip writes to a pipe: streamed entries, sizes in data descriptors.
    // On Linux it stores UTF-8 names unflagged, so they need the setting
    // that takes such names as UTF-8.
    const std::string zipped = root / "zip.zip";
    const test::ProcessResult zip = test::runProcess(
        {"/bin/sh", "-c", "cd '" + source.dir.path() + "' && LC_ALL=C.UTF-8 zip -q -r - . | cat > '" + zipped + "'"});
    ASSERT_EQ(zip.exitCode, 0);
    const std::pair<std::string, bool> archives[] = {{test::oracleZip(root, entries), false},
                                                     {test::readHostFile(zipped), true}};
    for (const auto& [archive, namesUtf8] : archives) {
        std::filesystem::remove_all(root / "out");
        const ZipExtraction x = extractZip(archive, target, {0644, namesUtf8});
        EXPECT_EQ(x.error, "");
        EXPECT_TRUE(x.refused.empty());
        EXPECT_EQ(treeOf(root / "out"), treeOf(source.dir.path()));
    }
    // The files' times are the sources' (to the two seconds the headers hold).
    for (const auto& [name, data] : source.files) {
        const auto extracted = std::filesystem::last_write_time(root / ("out/" + name));
        const auto original = std::filesystem::last_write_time(source.dir / name);
        EXPECT_LE(std::chrono::abs(extracted - original), std::chrono::seconds(2)) << name;
    }
}

TEST_F(ZipExtractTest, Cp932NamesWithoutTheFlagExtractToTheirJapaneseHostNames) {
    const std::string archive = writeStoredZip("\x93\xfa\x96\x7b\\\x95\x5c.txt", "cp932", 0).bytes;  // 日本\表.txt
    const ZipExtraction x = extractZip(archive, target);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.written, std::vector<std::string>{target + "\\\x93\xfa\x96\x7b\\\x95\x5c.txt"});
    EXPECT_EQ(test::readHostFile(root / "out/\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xA1\xA8.txt"), "cp932");
}

TEST_F(ZipExtractTest, NamesAsUtf8SettingReadsUnflaggedUtf8Names) {
    const std::string name = "\xE6\x97\xA5\xE6\x9C\xAC.txt";  // 日本.txt, stored unflagged
    const std::string archive = writeStoredZip(name, "utf8", 0).bytes;
    EXPECT_EQ(extractZip(archive, target, {0644, true}).error, "");
    EXPECT_EQ(test::readHostFile(root / ("out/" + name)), "utf8");
}

// Methods the codec does not decode stop the extraction with their code;
// the entries before stay, none after is written.
TEST_F(ZipExtractTest, EncipheredEntriesAndOtherMethodsAnswerTheMethodCode) {
    const std::string good = writeStoredZip("a.txt", "abc", 0).bytes;
    const std::size_t central = 30 + 5 + 3;
    std::string method12 = good;
    method12[8] = method12[central + 10] = 12;
    std::string enciphered = good;
    enciphered[6] = enciphered[central + 8] = 1;
    for (const std::string& archive : {method12, enciphered}) {
        EXPECT_EQ(extractZip(archive, target).error, kErrMethod);
        EXPECT_EQ(filesBelowRoot(), std::vector<std::string>{});
    }
}

// A damaged deflated entry is reported and leaves no file: neither a bad
// CRC-32 nor a broken stream.
TEST_F(ZipExtractTest, DamagedDeflatedEntryIsReportedAndLeavesNoFile) {
    const std::string data(3000, 'z');
    const std::string good = test::oracleZip(root, {{Kind::deflated, "first.txt", "1"}, {Kind::deflated, "z.txt", data}});
    std::filesystem::remove(root / "oracle.zip");
    const std::vector<ZipMember> members = readZipDirectory(good).members;
    ASSERT_EQ(members.size(), 2u);
    const std::size_t zData = members[1].localHeaderOffset + 30 + 5;
    const std::size_t zCentral = good.rfind("PK\x01\x02");
    std::string badCrc = good;
    badCrc[zCentral + 16] = static_cast<char>(badCrc[zCentral + 16] ^ 1);
    std::string badStream = good;
    badStream[zData] = static_cast<char>(0x07);  // block type 3
    struct Case { std::string archive; const char* code; } cases[] = {{badCrc, kErrCrc}, {badStream, kErrBlockType}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(root / "out");
        EXPECT_EQ(extractZip(c.archive, target).error, c.code);
        EXPECT_EQ(filesBelowRoot(), std::vector<std::string>{"out/first.txt"});
    }
}

// Sizes a hostile header claims: beyond what the compressed size can hold
// (deflate's ratio), above or below what the data decode to, in the
// directory alone or in both headers. Each is refused before or after
// decoding, and no file nor temporary is left behind.
TEST_F(ZipExtractTest, ClaimedSizeOtherThanTheDecodedIsRefusedAndLeavesNoFile) {
    const std::string data(300000, 'q');
    const std::string good = zipOfOneFile("q.txt", data);
    const ZipMember m = readZipDirectory(good).members.at(0);
    const std::size_t central = good.rfind("PK\x01\x02");
    const auto claiming = [&](std::uint64_t size, bool inLocalHeader) {
        std::string archive = good;
        for (std::size_t at : {central + 24, std::size_t{22}}) {
            if (at == 22 && !inLocalHeader) continue;
            for (int i = 0; i < 4; ++i) archive[at + i] = static_cast<char>(size >> (8 * i));
        }
        return archive;
    };
    const std::uint64_t beyondRatio = m.compressedSize * kInflateMaxRatio + kInflateMaxRatio;
    struct Case { const char* what; std::string archive; } cases[] = {
        {"beyond the ratio", claiming(beyondRatio, true)},
        {"the largest 32-bit size", claiming(0xFFFFFFFF, false)},
        {"within the ratio, above the data", claiming(m.compressedSize * kInflateMaxRatio, false)},
        {"one byte above the data", claiming(data.size() + 1, true)},
        {"one byte below the data", claiming(data.size() - 1, false)},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(root / "out");
        EXPECT_EQ(extractZip(c.archive, target).error, kErrSize) << c.what;
        EXPECT_EQ(filesBelowRoot(), std::vector<std::string>{}) << c.what;
    }
}

// An entry that really decodes to a thousand times its compressed size
// comes out whole, piece after piece through the temporary.
TEST_F(ZipExtractTest, HighlyCompressedEntryExtractsWhole) {
    std::string data(6u << 20, '\0');
    for (std::size_t at = 0; at < data.size(); at += 100003) data[at] = static_cast<char>('a' + at % 26);
    const std::string archive = zipOfOneFile("zeros.bin", data);
    ASSERT_LT(archive.size() * 200, data.size());
    const ZipExtraction x = extractZip(archive, target);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(filesBelowRoot(), std::vector<std::string>{"out/zeros.bin"});
    EXPECT_TRUE(test::readHostFile(root / "out/zeros.bin") == data);
}

TEST_F(ZipExtractTest, DamagedEntriesGiveTheirCode) {
    const std::string good = writeStoredZip("a.txt", "abc", 0).bytes;
    std::string badData = good;
    badData[30 + 5] = 'X';
    std::string badLocal = good;
    badLocal[0] = 'X';
    // The central header's size (at 38 + 24) reaching into the directory,
    // and past the archive's end.
    std::string wrongSize = good;
    wrongSize[38 + 24] = 10;
    std::string pastTheEnd = good;
    pastTheEnd[38 + 24] = 100;
    struct Case { std::string archive; const char* code; } cases[] = {
        {badData, kErrCrc},
        {badLocal, kErrSignature},
        {wrongSize, kErrSize},
        {pastTheEnd, kErrSize},
        {good.substr(0, good.size() - 1), kErrNoDirectory},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extractZip(c.archive, target).error, c.code) << testing::PrintToString(c.archive);
        EXPECT_EQ(filesBelowRoot(), std::vector<std::string>{});
    }
}

TEST_F(ZipExtractTest, TargetThatCannotBeMadeGivesTheOutputCode) {
    const std::string good = writeStoredZip("a.txt", "abc", 0).bytes;
    test::writeHostFile(root / "file", "");
    EXPECT_EQ(extractZip(good, platform::toSystemPath(root / "file")).error, kErrOutput);
    EXPECT_EQ(extractZip(good, platform::toSystemPath(root / "no/such")).error, kErrOutput);
    // An entry whose folder part is an existing file.
    const std::string clash = test::oracleZip(root, {{Kind::stored, "a", "1"}, {Kind::stored, "a/b", "2"}});
    EXPECT_EQ(extractZip(clash, target).error, kErrOutput);
}

// Every byte of a small archive flipped, zeroed or cut: the extraction
// gives a code or writes files, and only below the target.
TEST_F(ZipExtractTest, CorruptionSweepWritesOnlyBelowTheTarget) {
    const std::string base = test::oracleZip(
        root, {{Kind::folder, "d/", ""}, {Kind::stored, "d/a.txt", "abc"}, {Kind::deflated, "b.txt", "abcabcabcabc"}});
    std::filesystem::remove(root / "oracle.zip");
    for (std::size_t i = 0; i < base.size(); ++i) {
        std::string flipped = base, zeroed = base;
        flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
        zeroed[i] = 0;
        for (const std::string& broken : {flipped, zeroed, base.substr(0, i)}) {
            extractZip(broken, target);
            for (const std::string& file : filesBelowRoot()) {
                EXPECT_EQ(file.compare(0, 4, "out/"), 0) << file << " " << i;
            }
        }
    }
}

}  // namespace
