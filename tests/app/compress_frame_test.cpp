// The compress commands inside the real program: entries marked with the
// keys of a list are packed by the ZIP command into an archive that the
// text pane then shows, an archive of the same name replaced only after
// the overwrite question, links neither followed nor stored; the LZH
// command without its library says what it needs and writes nothing; on a
// folder of an FTP server both are off.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "app/frame_fixture.h"
#include "platform/drive_table.h"
#include "platform/encoding.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/ftp_server.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "support/zip_oracle.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

class CompressInFrame : public test::ProgramFixture {
protected:
    // The program on the folder C:\src holding a.txt, b.txt and c.txt,
    // with the three marked: Down onto a.txt, Shift+Down twice.
    void StartMarked() {
        ::mkdir((home / "src").c_str(), 0755);
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            test::writeHostFile(home / ("src/" + std::string(name)), std::string(name) + " text text text");
        StartMarking(3);
    }
    // The program on C:\src with its first `count` entries marked.
    void StartMarking(int count) {
        app = std::make_unique<CPkdApp>(std::vector<std::string>{}, "");
        ASSERT_TRUE(app->InitInstance());
        frame().ActivateListPane(0, 0);
        FlistModel& list = frame().ListPane(1)->model();
        list.EnterFolder("C:\\src", 1);
        list.cursor_index = 0;
        QTest::keyClick(frame().ListPane(1), Qt::Key_Down);
        QTest::keyPress(frame().ListPane(1), Qt::Key_Shift);
        for (int i = 1; i < count; ++i) QTest::keyClick(frame().ListPane(1), Qt::Key_Down);
        QTest::keyRelease(frame().ListPane(1), Qt::Key_Shift);
        ASSERT_EQ(std::count(list.entry_marked.begin(), list.entry_marked.end(), 1), count);
    }
    static QString shown(const std::string& sjis) { return QString::fromStdString(platform::sjisToUtf8(sjis)); }
    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
        test::ProgramFixture::TearDown();
    }
    CMainFrame& frame() { return *app->frame(); }

    std::unique_ptr<CPkdApp> app;
};

TEST_F(CompressInFrame, TheZipCommandPacksTheMarkedFilesAndShowsTheArchive) {
    StartMarked();
    EXPECT_TRUE(frame().router().update(res::kCmdZipFile).enabled);
    ASSERT_TRUE(frame().router().route(res::kCmdZipFile));

    const std::optional<std::vector<test::OracleMember>> members = test::readOracleZip(home / "src/a.txt##.zip");
    ASSERT_TRUE(members) << "no readable archive";
    std::vector<std::string> names;
    for (const test::OracleMember& m : *members) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ((*members)[1].data, "b.txt text text text");
    // The text pane holds the archive as the current file; the list shows it.
    EXPECT_EQ(app->document()->ActivePath(), "C:\\src\\a.txt##.zip");
    const FlistModel& list = frame().ListPane(1)->model();
    bool listed = false;
    for (int row = 0; row < list.entry_count; ++row)
        listed = listed || FlistModel::GetNameSlot(list.name_slots_1, row) == "a.txt##.zip";
    EXPECT_TRUE(listed);
}

TEST_F(CompressInFrame, AnArchiveOfTheSameNameIsReplacedOnlyAfterTheQuestion) {
    StartMarked();
    const std::string archive = home / "src/a.txt##.zip";
    test::writeHostFile(archive, "an older archive");
    const QString question = shown(res::LoadStringWith(res::kStrOverwriteQuestion, "C:\\src\\a.txt##.zip"));
    {
        test::BoxAnswerer box(QMessageBox::Cancel);
        ASSERT_TRUE(frame().router().route(res::kCmdZipFile));
        ASSERT_TRUE(box.answered());
        EXPECT_EQ(box.text(), question);
        EXPECT_EQ(test::readHostFile(archive), "an older archive");
    }
    test::BoxAnswerer box(QMessageBox::Ok);
    ASSERT_TRUE(frame().router().route(res::kCmdZipFile));
    ASSERT_TRUE(box.answered());
    EXPECT_EQ(box.text(), question);
    const std::optional<std::vector<test::OracleMember>> members = test::readOracleZip(archive);
    ASSERT_TRUE(members) << "no readable archive";
    EXPECT_EQ(members->size(), 3u);
}

// Two links to the folder itself made the walk endless; now links are
// named in a note and the rest is packed.
TEST_F(CompressInFrame, LinksInAFolderAreNotedAndNeverFollowed) {
    ::mkdir((home / "src").c_str(), 0755);
    ::mkdir((home / "src/tree").c_str(), 0755);
    test::writeHostFile(home / "src/tree/in.txt", "inside");
    test::writeHostFile(home / "src/z.txt", "beside");
    ASSERT_EQ(::symlink(".", (home / "src/tree/l").c_str()), 0);
    ASSERT_EQ(::symlink("..", (home / "src/tree/m").c_str()), 0);
    StartMarking(2);
    test::BoxAnswerer box(QMessageBox::Ok);
    ASSERT_TRUE(frame().router().route(res::kCmdZipFile));
    ASSERT_TRUE(box.answered());
    EXPECT_TRUE(box.text().startsWith(shown(res::LoadStringWith(res::kStrLinksNotCompressed, ""))));
    EXPECT_TRUE(box.text().contains("tree/l") && box.text().contains("tree/m")) << box.text().toStdString();
    const std::optional<std::vector<test::OracleMember>> members = test::readOracleZip(home / "src/tree##.zip");
    ASSERT_TRUE(members) << "no readable archive";
    std::vector<std::string> names;
    for (const test::OracleMember& m : *members) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"tree/in.txt", "z.txt"}));
}

// With the ZIP library in the program folder the marked files are copied
// into the staging folder, which the library packs as a whole; the archive
// lands beside them named after the cursor entry with "##", the staging
// folder goes, and the other side's folder is given back.
TEST_F(CompressInFrame, WithTheZipLibrarySeveralEntriesArePackedInTheStagingFolder) {
    std::filesystem::copy_file(test::helperProgram("../doc/zip32_recorder.so"), prog / "libzip32.so");
    const test::ScopedEnv log("DUOPAN_ZIP_LOG", home / "zip.log");
    const test::ScopedEnv write("DUOPAN_ZIP_WRITE", "1");
    StartMarked();
    CPkdDoc& doc = *app->document();
    const std::string otherFolder = doc.cur_dir_2;
    ASSERT_TRUE(frame().router().route(res::kCmdZipFile));
    EXPECT_EQ(test::readHostFile(home / "src/c.txt##.zip"), "a.txt\nb.txt\nc.txt\n") << "the staged files";
    const std::string logged = test::readHostFile(home / "zip.log");
    EXPECT_NE(logged.find("archive 1 " + doc.prog_dir + "\\TMP\\ARCHTMP\\temp.zip *.* end"), std::string::npos) << logged;
    EXPECT_FALSE(std::filesystem::exists(prog / "TMP/ARCHTMP"));
    EXPECT_EQ(doc.cur_dir_2, otherFolder);
    EXPECT_EQ(doc.ActivePath(), "C:\\src\\c.txt##.zip");
}

// One marked file goes to the library as the current file, packed where it is.
TEST_F(CompressInFrame, WithTheZipLibraryOneEntryIsPackedAsTheCurrentFile) {
    std::filesystem::copy_file(test::helperProgram("../doc/zip32_recorder.so"), prog / "libzip32.so");
    const test::ScopedEnv log("DUOPAN_ZIP_LOG", home / "zip.log");
    ::mkdir((home / "src").c_str(), 0755);
    test::writeHostFile(home / "src/a.txt", "alpha");
    StartMarking(1);
    ASSERT_TRUE(frame().router().route(res::kCmdZipFile));
    const std::string logged = test::readHostFile(home / "zip.log");
    EXPECT_NE(logged.find("archive 1 C:\\src\\a.txt.zip a.txt end"), std::string::npos) << logged;
    EXPECT_FALSE(std::filesystem::exists(prog / "TMP/ARCHTMP"));
    EXPECT_EQ(app->document()->ActivePath(), "C:\\src\\a.txt.zip");
}

TEST_F(CompressInFrame, TheLzhCommandWithoutItsLibraryWritesNothing) {
    StartMarked();
    test::BoxAnswerer box(QMessageBox::Ok);
    ASSERT_TRUE(frame().router().route(res::kCmdCompressLzh));
    ASSERT_TRUE(box.answered());
    EXPECT_EQ(box.text(), QString::fromStdString(platform::sjisToUtf8(res::LoadString(res::kStrLzhLibraryNeeded))));
    EXPECT_EQ(test::filesIn(home / "src").size(), 3u);
}

using CompressOnFtp = test::FrameFixture;

TEST_F(CompressOnFtp, TheCommandsAreOffOnAFolderOfTheServer) {
    Start();
    frame->ActivateListPane(0, 0);
    EXPECT_TRUE(frame->router().update(res::kCmdZipFile).enabled);
    test::TempDir served;
    test::writeHostFile(served / "remote.txt", "on the server");
    test::FtpServer server({.root = served.path()});
    StoreFtpSlot(server);
    ASSERT_TRUE(frame->router().route(res::kCmdFtp1));
    ASSERT_EQ(frame->ListPane(1)->model().cur_dir, "W:");
    QTest::keyClick(frame->ListPane(1), Qt::Key_Down);
    EXPECT_FALSE(frame->router().update(res::kCmdZipFile).enabled);
    EXPECT_FALSE(frame->router().update(res::kCmdCompressLzh).enabled);
    doc->CloseInternet();
    platform::reloadDrives();
}

}  // namespace
