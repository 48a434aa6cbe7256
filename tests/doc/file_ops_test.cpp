// The document's folder operations on real temporary trees: the delete
// confirmations, links that must not be followed, the backup before a
// removal, and the totals walk with its depth bound, Esc and wrap rule.
#include "doc/pkd_doc.h"
#include "doc_fixture.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "platform/internet.h"
#include "support/frame_probe.h"
#include "support/ftp_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::IDNO;
using platform::IDYES;

// Entry limit for the DeleteEntry calls, well above what the trees here hold, so that a listing is
// not cut short by accident. The test of the limit passes its own small number instead.
constexpr int kLimit = 9000;

class FileOpsTest : public test::DocFilesFixture {
protected:
    std::unique_ptr<CPkdDoc> doc;
    test::FrameProbe frame;
    std::vector<std::string> titles;

    void SetUp() override {
        DocFilesFixture::SetUp();
        doc = std::make_unique<CPkdDoc>(&ui, "");
        // By member order alone doc would outlive titles, the vector this callback writes to. The
        // reset in TearDown ends the document first, so keep it there.
        doc->show_frame_title = [this](const std::string& t) { titles.push_back(t); };
        frame.ui = &ui;
        frame.question = res::LoadString(res::kStrAbortQuestion);
    }
    void TearDown() override {
        doc.reset();
        // The current directory belongs to the whole process, so a test that changes folder must
        // not hand its place on to the next test or stay inside a folder about to be removed.
        EXPECT_EQ(::chdir("/"), 0);
        DocFilesFixture::TearDown();
    }
    // A host file below the test folder, with its parent folders.
    std::string put(const std::string& rel, const std::string& data = "x") {
        const std::string path = files / rel;
        // The search starts just past the test folder's own path and slash, so only folders below
        // it are made. For "tree/sub/b.txt" that is "tree", then "tree/sub". The result of mkdir
        // is not looked at, because a second file in the same folder finds it already there.
        for (std::size_t at = path.find('/', files.path().size() + 1); at != std::string::npos;
             at = path.find('/', at + 1))
            ::mkdir(path.substr(0, at).c_str(), 0755);
        test::writeHostFile(path, data);
        return path;
    }
    std::string sys(const std::string& rel) const { return dir + "\\" + rel; }
    bool exists(const std::string& rel) const {
        struct stat st;
        // lstat looks at the name itself. With stat, a link would be judged by its target, and the
        // link tests could not tell a link from the folder outside.
        return ::lstat((files / rel).c_str(), &st) == 0;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : ui.boxes()) out.push_back(b.text);
        return out;
    }
    // Builds the expected box text by putting the path in place of the first "%s". The string must
    // contain one: otherwise find gives npos and replace throws.
    static std::string withPath(int id, const std::string& path) {
        std::string text = res::LoadString(id);
        return text.replace(text.find("%s"), 2, path);
    }
};

TEST_F(FileOpsTest, TreeDeleteRemovesLinksAsLinksAndLeavesTheOutsideAlone) {
    test::TempDir outside;
    test::writeHostFile(outside / "keep.txt", "precious");
    put("tree/a.txt");
    put("tree/sub/b.txt");
    ASSERT_EQ(::symlink(outside.path().c_str(), (files / "tree/sub/out").c_str()), 0);
    ASSERT_EQ(::symlink((outside / "keep.txt").c_str(), (files / "tree/file-link").c_str()), 0);

    // Arguments, as the calls here use them: the path, 1 for a folder or 0 for a file, the mode,
    // the way files are asked about, a value left at 0 throughout, 1 for a path on the server, and
    // the entry limit.
    doc->DeleteEntry(sys("tree"), 1, 1, 1, 0, 0, kLimit);

    EXPECT_FALSE(exists("tree"));
    EXPECT_EQ(test::readHostFile(outside / "keep.txt"), "precious");
    EXPECT_TRUE(ui.boxes().empty());
    // A link named as the folder to delete is only the link, too.
    ASSERT_EQ(::symlink(outside.path().c_str(), (files / "top").c_str()), 0);
    doc->DeleteEntry(sys("top"), 1, 1, 1, 0, 0, kLimit);
    EXPECT_FALSE(exists("top"));
    EXPECT_EQ(test::readHostFile(outside / "keep.txt"), "precious");
}

TEST_F(FileOpsTest, DeleteConfirmationSequences) {
    // The answers are used in the order the boxes appear, with a.txt before b.txt. In the fifth
    // row a.txt takes No to delete-all and Yes by name, b.txt takes No and No, and the last IDOK
    // closes the report that the folder could not be deleted. In the first row the folder is kept
    // by choice, so its single answer leaves no room for a report.
    struct Case {
        const char* name;
        int mode, askFiles;
        std::vector<int> answers;  // one per box shown
        bool aGone, bGone, folderGone;
    } cases[] = {
        {"mode 0 asks for the folder, No keeps all", 0, 1, {IDNO}, false, false, false},
        {"mode 0, Yes, files without questions", 0, 1, {IDYES}, true, true, true},
        {"mode 1 asks nothing", 1, 1, {}, true, true, true},
        {"delete-all asked per file; Cancel skips only that file", 1, 0, {IDCANCEL, IDYES, IDOK}, false, true, false},
        {"No to delete-all asks by name", 1, 0, {IDNO, IDYES, IDNO, IDNO, IDOK}, true, false, false},
        {"by name each time", 1, 2, {IDYES, IDYES}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("f/a.txt");
        put("f/b.txt");
        for (int a : c.answers) ui.answerNext(a);
        // The box list grows over all the rows, so each row counts from where the last one ended.
        // Together with the check for leftover answers, this shows that the row asked exactly as
        // many questions as it lists.
        const std::size_t before = ui.boxes().size();
        doc->DeleteEntry(sys("f"), 1, c.mode, c.askFiles, 0, 0, kLimit);
        EXPECT_EQ(ui.pendingAnswers(), 0u);
        EXPECT_EQ(ui.boxes().size() - before, c.answers.size());
        EXPECT_EQ(!exists("f/a.txt"), c.aGone);
        EXPECT_EQ(!exists("f/b.txt"), c.bGone);
        EXPECT_EQ(!exists("f"), c.folderGone);
        // A folder that keeps files after its tree delete is reported.
        if (c.mode == 1 && !c.folderGone) {
            EXPECT_EQ(ui.boxes().back().text, withPath(res::kStrCannotDelete, sys("f")));
        }
        ::unlink((files / "f/a.txt").c_str());
        ::unlink((files / "f/b.txt").c_str());
        ::rmdir((files / "f").c_str());
    }
    // An empty folder goes without any question, even in mode 0.
    ::mkdir((files / "empty").c_str(), 0755);
    doc->DeleteEntry(sys("empty"), 1, 0, 0, 0, 0, kLimit);
    EXPECT_FALSE(exists("empty"));
}

TEST_F(FileOpsTest, ReadOnlyFileGoesOnlyWhenForced) {
    const std::string host = put("ro.txt");
    ::chmod(host.c_str(), 0444);
    ui.answerNext(IDYES);  // the failure box, whose answer is not used
    // POSIX lets a file be unlinked when its folder is writable, whatever the file's own mode. The
    // refusal in mode 0 therefore comes from a check of the read-only state above the system call,
    // and mode 1 passes over it.
    doc->DeleteEntry(sys("ro.txt"), 0, 0, 1, 0, 0, kLimit);
    EXPECT_TRUE(exists("ro.txt"));
    ASSERT_EQ(boxTexts(), std::vector<std::string>{withPath(res::kStrCannotDelete, sys("ro.txt"))});
    doc->DeleteEntry(sys("ro.txt"), 0, 1, 1, 0, 0, kLimit);
    EXPECT_FALSE(exists("ro.txt"));
}

TEST_F(FileOpsTest, RemovedFileLeavesADatedBackup) {
    put("note.txt", "old text");
    ASSERT_EQ(doc->RemoveFile(sys("note.txt"), 0, 0), 0);
    const std::vector<std::string> backups = test::filesIn(prog / "TMP/BACKUP");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(test::readHostFile(backups[0]), "old text");
    const std::string name = backups[0].substr(backups[0].rfind('/') + 1);
    // Only the ends of the name are compared: the stem with its letter, and the "~" before the
    // extension. The part between changes with the day.
    EXPECT_EQ(name.substr(0, 6), "note_A");
    EXPECT_EQ(name.substr(name.size() - 5), "~.txt");
    // The next removal of the day takes the next letter.
    put("note.txt", "newer");
    ASSERT_EQ(doc->RemoveFile(sys("note.txt"), 0, 0), 0);
    EXPECT_EQ(test::filesIn(prog / "TMP/BACKUP").size(), 2u);
}

TEST_F(FileOpsTest, TreeDeleteBacksUpOnlyUpToItsAllowance) {
    const std::string chunk(1 << 20, 'b');
    // Each file is 1 MiB, so the shift turns the allowance into a number of files, and three more
    // go beyond it. An allowance of 8 MiB would mean 11 files, 8 backups and 3 files deleted
    // without one. This local name hides the fixture's folder here, while put and exists still use
    // the member.
    const int files = static_cast<int>(CPkdDoc::kTreeBackupBytes >> 20) + 3;
    for (int i = 0; i < files; ++i) put("big/f" + std::to_string(i), chunk);
    doc->DeleteEntry(sys("big"), 1, 1, 1, 0, 0, kLimit);
    EXPECT_FALSE(exists("big"));
    EXPECT_EQ(test::filesIn(prog / "TMP/BACKUP").size(), static_cast<std::size_t>(CPkdDoc::kTreeBackupBytes >> 20));
    const auto& status = ui.statusTexts(platform::kPaneMessage);
    // Three files are past the allowance, yet the notice is expected once for the whole tree and
    // not once per file.
    EXPECT_EQ(std::count(status.begin(), status.end(), res::LoadString(res::kStrBackupCapReached)), 1);
}

TEST_F(FileOpsTest, FolderBeyondTheEntryLimitIsReportedNotLeftSilently) {
    for (int i = 0; i < 5; ++i) put("many/f" + std::to_string(i));
    ui.answerNext(IDOK);
    doc->DeleteEntry(sys("many"), 1, 1, 1, 0, 0, 4);  // ".", ".." and two files
    EXPECT_TRUE(exists("many"));
    // Two of the five files fit within the limit and are deleted. The other three keep the folder
    // from being removed, which is what the box reports.
    EXPECT_EQ(test::filesIn(files / "many").size(), 3u);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{withPath(res::kStrCannotDelete, sys("many"))});
}

TEST_F(FileOpsTest, WalkStopsBelowLevelThirtyAndKeepsCountingSiblings) {
    // Level k (0 = the walked folder) holds "d<k+1>" and then "f.txt".
    std::string rel = "root";
    // Makes 32 nested folders with a two-byte file in each. "d31" sorts before "f.txt", so at
    // level 30 the refused folder comes first and the file after it must still count: 31 files, 62
    // bytes. If the refusal ended the listing, that file would be missing.
    for (int level = 0; level <= 31; ++level) {
        put(rel + "/f.txt", "12");
        rel += "/d" + std::to_string(level + 1);
    }
    doc->walk_depth = 0;
    EXPECT_EQ(doc->WalkFolderTree(sys("root"), 0), 0);
    EXPECT_EQ(doc->walk_files, 31);  // levels 0 to 30; level 31 is not entered
    EXPECT_EQ(doc->walk_bytes, 62);
    // The depth must be back where it began, since a level left over would bring the bound one
    // folder closer for the next walk.
    EXPECT_EQ(doc->walk_depth, 0);
}

TEST_F(FileOpsTest, WalkSkipsFolderLinksAndStopsOnEsc) {
    test::TempDir outside;
    test::writeHostFile(outside / "big", std::string(1000, 'o'));
    put("w/a.txt", "aaa");
    put("w/s/b.txt", "b");
    ASSERT_EQ(::symlink(outside.path().c_str(), (files / "w/link").c_str()), 0);
    EXPECT_EQ(doc->WalkFolderTree(sys("w"), 0), 0);
    EXPECT_EQ(doc->walk_files, 2);
    // Three bytes and one byte. The 1000 bytes behind the link would show here if it were
    // followed.
    EXPECT_EQ(doc->walk_bytes, 4);

    // The walk adds to the totals it finds and does not clear them, so a second walk needs them
    // zeroed by the caller.
    doc->walk_files = 0;
    doc->walk_bytes = 0;
    ui.pushKey(0);          // the walked folder's poll
    ui.pushKey(platform::VK_ESCAPE);  // the sub-folder's poll
    ui.answerNext(IDYES);
    // The stop found in the sub-folder comes back through the outer folder as -2, and the depth is
    // unwound on this way out too.
    EXPECT_EQ(doc->WalkFolderTree(sys("w"), 0), -2);
    EXPECT_EQ(doc->walk_depth, 0);
}

TEST_F(FileOpsTest, WalkWrapRule) {
    const std::string host = put("sparse/big");
    const int fd = ::open(host.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Gives the file a size of 4294967286 bytes without writing them. The walk adds up sizes and
    // does not need the data.
    ASSERT_EQ(::ftruncate(fd, (1ll << 32) - 10), 0);
    ::close(fd);
    // From 10, one addition of 2^32 - 10 reaches exactly 2^32.
    doc->walk_bytes = 10;
    EXPECT_EQ(doc->WalkFolderTree(sys("sparse"), 0), 0);
    EXPECT_EQ(doc->walk_bytes, 1ll << 32);
    EXPECT_EQ(doc->walk_wraps, 0);
    // A total that passes the signed 64-bit edge counts a wrap.
    doc->walk_bytes = INT64_MAX - 5;
    EXPECT_EQ(doc->WalkFolderTree(sys("sparse"), 0), 0);
    // The sum passes the largest signed value and lands 4294967280 above the smallest one, so the
    // total reads as negative. walk_wraps is what tells this apart from a small total.
    EXPECT_LT(doc->walk_bytes, 0);
    EXPECT_EQ(doc->walk_wraps, 1);
}

TEST_F(FileOpsTest, ChangeFolderEntersADriveRootAndSkips) {
    // With 1 as the last argument the change is skipped and 1 comes back; 0 means the folder was
    // entered and -1 that it could not be. A bare "C:" leads to the root of the drive, not to a
    // remembered folder on it.
    EXPECT_EQ(doc->ChangeFolder(dir, 0, 1), 1);
    EXPECT_EQ(doc->ChangeFolder("C:", 0, 0), 0);
    EXPECT_EQ(platform::currentDirectory(), "C:\\");
    EXPECT_EQ(doc->ChangeFolder(sys("missing"), 0, 0), -1);
}

}  // namespace

namespace {

// The same operations on a real FTP server on 127.0.0.1 through the
// document's connection, drive X: on the served folder.
class FtpFileOpsTest : public FileOpsTest {
protected:
    // Declared before the server, so the folder outlives it. TearDown has already dropped the
    // document, and its hold on the connection, before either goes.
    test::TempDir served;
    std::unique_ptr<test::FtpServer> server;

    void connect(test::FtpServerOptions options = {}) {
        options.root = served.path();
        server = std::make_unique<test::FtpServer>(options);
        // The drive's slot and the login below take the same port, user and password from the
        // running server, so the two descriptions of the connection agree.
        doc->sys_val[kSysFtp1] = "X:~0srv~/127.0.0.1:" + std::to_string(server->port()) + ";BASE=/;USER=" +
                                 server->options().user + ";PWRD=" + server->options().password;
        platform::FtpLogin login;
        login.host = "127.0.0.1";
        login.port = server->port();
        login.user = server->options().user;
        login.password = server->options().password;
        // The connection is put in place by hand and its flag set with it, so a test can go
        // straight to the folder operation.
        doc->ftp_conn = std::make_shared<platform::FtpConnection>(login);
        doc->ftp_connected = 1;
    }
    // Works like put, but below the served folder. It may be called before or after connect,
    // because the server reads the same folder on disk.
    void serve(const std::string& rel, const std::string& data) {
        const std::string path = served / rel;
        for (std::size_t at = path.find('/', served.path().size() + 1); at != std::string::npos;
             at = path.find('/', at + 1))
            ::mkdir(path.substr(0, at).c_str(), 0755);
        test::writeHostFile(path, data);
    }
};

TEST_F(FtpFileOpsTest, ServerTreeIsWalkedAndDeletedAndAnUnsafeNameIsLeftAndReported) {
    serve("tree/a.txt", "aaaa");
    serve("tree/sub/b.txt", "bb");
    connect();
    EXPECT_EQ(doc->WalkFolderTree("X:\\tree", 1), 0);
    EXPECT_EQ(doc->walk_files, 2);
    EXPECT_EQ(doc->walk_bytes, 6);

    serve("tree/bad\\name.txt", "x");  // one name to the server, two path components to the system
    ui.answerNext(IDOK);
    doc->DeleteEntry("X:\\tree", 1, 1, 1, 0, 1, kLimit);
    EXPECT_FALSE(test::hostFileExists(served / "tree/a.txt"));
    EXPECT_FALSE(test::hostFileExists(served / "tree/sub/b.txt"));
    EXPECT_TRUE(test::hostFileExists(served / "tree/bad\\name.txt"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{withPath(res::kStrCannotDelete, "X:\\tree")});

    ::unlink((served / "tree/bad\\name.txt").c_str());
    // With the odd name taken away on the host side, the same call now empties and removes the
    // folder, so that name alone had held it.
    doc->DeleteEntry("X:\\tree", 1, 1, 1, 0, 1, kLimit);
    EXPECT_EQ(::access((served / "tree").c_str(), F_OK), -1);
}

// A server folder whose listing is one endless line: the totals walk and
// the tree delete read it only up to the document's byte bound, say why
// in the frame title and leave the folder alone.
TEST_F(FtpFileOpsTest, EndlessListingStopsTheWalkAndTheDeleteWithANotice) {
    serve("tree/endless/a.txt", "aaaa");
    test::TempDir canned;
    test::writeHostFile(canned / "line", std::string(4096, 'x'));
    // The canned line has no line end and is served for the "endless" folder only. The listing of
    // "tree" stays normal, so the walk does get as far as the folder with the endless one.
    connect({.listing = canned / "line", .endlessListing = true, .listingFolder = "endless"});
    const std::string cut = res::LoadString(res::kStrFtpListingCut);
    doc->WalkFolderTree("X:\\tree", 1);
    EXPECT_EQ(doc->walk_files, 0);
    EXPECT_NE(std::find(titles.begin(), titles.end(), cut), titles.end());

    // Cleared so that the notice found below must come from the delete and not from the walk
    // before it.
    titles.clear();
    ui.answerNext(IDOK);
    doc->DeleteEntry("X:\\tree\\endless", 1, 1, 1, 0, 1, kLimit);
    EXPECT_TRUE(test::hostFileExists(served / "tree/endless/a.txt"));
    EXPECT_NE(std::find(titles.begin(), titles.end(), cut), titles.end());
}

}  // namespace
