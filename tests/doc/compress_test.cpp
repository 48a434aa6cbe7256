// The document's ZIP packing on real files, read back by python's zipfile:
// a rich text saved as ".rtz" is one deflated entry named after the
// archive and the work files go; a read-only ".rtz" is replaced only as
// the user answers, and a disk without room or Esc leaves the old archive
// whole; the active path packed beside itself or into the work-folder
// option's folder, and a missing path packs nothing.
#include "doc/pkd_doc.h"

#include "doc/update_mode.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "save_fixture.h"
#include "platform/vk_codes.h"
#include "support/frame_probe.h"
#include "support/run_process.h"
#include "support/zip_oracle.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <random>

namespace {

class CompressTest : public test::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        ::mkdir(progFile("TMP").c_str(), 0700);
        std::filesystem::create_directories(home / "ARCHTMP");
    }
    // The rich text as the text pane streamed it out.
    void streamOut(const std::string& rtf) { test::writeHostFile(progFile("TMP/Pelkad_tmp.rtf"), rtf); }
    // The work files a packing leaves behind (the backups aside).
    std::vector<std::string> workFiles() const {
        std::vector<std::string> left;
        for (const std::string& path : test::filesIn(progFile("TMP"))) {
            const std::string name = std::filesystem::path(path).filename().string();
            if (name != "Pelkad_tmp.rtf" && name != "BACKUP") left.push_back(name);
        }
        return left;
    }

    test::TempDir home;
    test::ScopedEnv homeEnv{"HOME", home.path()};
};

TEST_F(CompressTest, ARichTextSavedAsRtzIsOneDeflatedEntryNamedAfterTheArchive) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b ";
    for (int i = 0; i < 200; ++i) rtf += "line " + std::to_string(i) + " of the report\\par ";
    rtf += "}";
    streamOut(rtf);
    const std::string target = makeFile("report.rtz", "old archive");
    ASSERT_EQ(doc.SaveDocumentFile(target, 1), 0);

    const auto members = test::readOracleZip(host(target));
    ASSERT_TRUE(members) << "zipfile cannot read the archive";
    ASSERT_EQ(members->size(), 1u);
    EXPECT_EQ((*members)[0].name, "report.rtf");
    EXPECT_EQ((*members)[0].data, rtf);
    const auto info = test::readOracleZipInfo(host(target));
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)[0].method, 8) << "deflated";
    EXPECT_LT(test::readHostFile(files / "report.rtz").size(), rtf.size() / 4);
    EXPECT_EQ(doc.cur_path_1, target);
    EXPECT_EQ(doc.src_path, target);
    EXPECT_TRUE(workFiles().empty()) << workFiles().front();
}

TEST_F(CompressTest, AReadOnlyRtzIsReplacedOnlyAfterYes) {
    streamOut("{\\rtf1 new\\par}");
    const std::string target = makeFile("ro.rtz", "old archive");
    ::chmod((files / "ro.rtz").c_str(), 0444);
    ui.answerNext(platform::IDNO);
    EXPECT_EQ(doc.SaveDocumentFile(target, 1), 1);
    EXPECT_EQ(ui.boxes().back().text, res::LoadStringWith(res::kStrReadOnlyQuestion, target));
    EXPECT_EQ(test::readHostFile(files / "ro.rtz"), "old archive");
    EXPECT_TRUE(workFiles().empty()) << "the refusal clears the work files too";

    ui.answerNext(platform::IDYES);
    EXPECT_EQ(doc.SaveDocumentFile(target, 1), 0);
    const auto members = test::readOracleZip(host(target));
    ASSERT_TRUE(members);
    EXPECT_EQ((*members)[0].data, "{\\rtf1 new\\par}");
}

TEST_F(CompressTest, AnRtzThatDoesNotFitLeavesTheOldArchiveWhole) {
    ::mkdir((files / "small").c_str(), 0755);
    if (::mount("tmpfs", (files / "small").c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
    // Random letters deflate to no less than three quarters of their size.
    std::mt19937 random(7);
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 200000; ++i) rtf += static_cast<char>('a' + random() % 26);
    streamOut(rtf + "}");
    const std::string old(20000, 'o');
    const std::string target = makeFile("small/full.rtz", old);
    ui.answerNext(platform::IDOK);  // the failure
    EXPECT_EQ(doc.SaveDocumentFile(target, 1), 1);
    EXPECT_EQ(test::readHostFile(files / "small/full.rtz"), old);
    EXPECT_EQ(test::filesIn(files / "small").size(), 1u) << "no temporary is left";
    ::umount((files / "small").c_str());
}

// Esc while packing: asked, stopped, told; the old archive stays and the
// work files go.
TEST_F(CompressTest, EscWhilePackingLeavesTheOldArchiveWhole) {
    test::FrameProbe frame;
    frame.ui = &ui;
    frame.question = res::LoadString(res::kStrAbortQuestion);
    streamOut("{\\rtf1 new\\par}");
    const std::string target = makeFile("esc.rtz", "old archive");
    ui.pushKey(platform::VK_ESCAPE);
    ui.answerNext(platform::IDYES);  // stop
    ui.answerNext(platform::IDOK);   // the packing error
    EXPECT_EQ(doc.SaveDocumentFile(target, 1), 1);
    EXPECT_EQ(ui.boxes().back().text, res::LoadStr(res::kStrZipFailed));
    EXPECT_EQ(test::readHostFile(files / "esc.rtz"), "old archive");
    EXPECT_TRUE(workFiles().empty()) << workFiles().front();
    EXPECT_EQ(test::filesIn(files.path()), (std::vector<std::string>{files / "esc.rtz"}));
}

// Kind 0 packs the active path: a file beside itself under its full name
// with ".zip", a folder's entries under the folder's name; with the
// work-folder option into its folder in the home folder (drive C:).
TEST_F(CompressTest, TheActivePathIsPackedAndTheListNamesTheArchive) {
    makeFile("a.txt", "alpha alpha alpha");
    std::filesystem::create_directories(files / "d/e");
    test::writeHostFile(files / "d/b.txt", "beta");
    test::writeHostFile(files / "d/e/f.txt", "deep");
    const struct {
        const char* what;
        std::string path;
        int useTmp;
        std::string hostArchive;
        std::vector<std::string> names;
    } cases[] = {
        {"file", dir + "\\a.txt", 0, files / "a.txt.zip", {"a.txt"}},
        {"folder", dir + "\\d", 0, files / "d.zip", {"b.txt", "e/f.txt"}},
        {"staged", dir + "\\a.txt", 1, home / "ARCHTMP/a.txt.zip", {"a.txt"}},
        {"staged folder", dir + "\\d", 1, home / "ARCHTMP/d.zip", {"b.txt", "e/f.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.use_tmp = c.useTmp;
        doc.cur_path_1 = c.path;
        doc.update_mode = 0;
        ASSERT_EQ(doc.CompressToZip(0), 1);
        const auto members = test::readOracleZip(c.hostArchive);
        ASSERT_TRUE(members) << "no readable archive";
        std::vector<std::string> names;
        for (const auto& m : *members) names.push_back(m.name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(platform::toHostPath(doc.cur_path_1).path, c.hostArchive);
        EXPECT_EQ(doc.update_mode, doc::kUpdateAfterLoad);
    }
    doc.use_tmp = 0;
    doc.cur_path_1 = dir + "\\missing.txt";
    EXPECT_EQ(doc.CompressToZip(0), 0);
    EXPECT_EQ(doc.cur_path_1, dir + "\\missing.txt");
}

// With the ZIP library in the program folder the job goes to it: its
// callbacks, the options (system and hidden files, verbose, recursing,
// level 9), one name; its error is told and nothing is reported done. The
// own writer is asked for by name all the same.
TEST_F(CompressTest, TheZipLibraryGetsItsRecordsAndItsErrorIsTold) {
    std::filesystem::copy_file(test::helperProgram("zip32_recorder.so"), prog / "libzip32.so");
    const test::ScopedEnv log("DUOPAN_ZIP_LOG", files / "zip.log");
    makeFile("a.txt", "alpha");
    doc.cur_path_1 = dir + "\\a.txt";
    ASSERT_EQ(doc.CompressToZip(0), 1);
    EXPECT_EQ(doc.cur_path_1, dir + "\\a.txt.zip");
    const std::string options = "options empty empty empty 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 9";
    EXPECT_EQ(test::readHostFile(files / "zip.log"),
              "init print=10 comment=note password=0 service=0\n" + options + "\narchive 1 " + dir +
                  "\\a.txt.zip a.txt end\n");

    const test::ScopedEnv refusal("DUOPAN_ZIP_RESULT", "5");
    doc.cur_path_1 = dir + "\\a.txt";
    ui.answerNext(platform::IDOK);
    EXPECT_EQ(doc.ZipWithLibrary("x.zip", "a.txt", 0), 3);
    EXPECT_EQ(doc.CompressToZip(0), 0);
    EXPECT_EQ(ui.boxes().back().text, res::LoadStr(res::kStrZipFailed));
    EXPECT_EQ(doc.cur_path_1, dir + "\\a.txt");

    EXPECT_EQ(doc.ZipWithLibrary("own.zip", "a.txt", 1), 0);
    const auto members = test::readOracleZip(files / "own.zip");
    ASSERT_TRUE(members);
    EXPECT_EQ((*members)[0].data, "alpha");
}

}  // namespace
