// The copy and move commands over real temporary folders, with the
// questions answered from a script: the overwrite question sequences, the
// update-only rule, the older-file question, the errors, moves within and
// across file systems, a full disk, and an upload to a real FTP server.
#include "flist_fixture.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "support/ftp_server.h"
#include "support/holding_child.h"
#include "platform/file_ops.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using Texts = std::vector<std::string>;

// A fixed base in Unix seconds. Files get offsets from it, so the time comparisons do not depend
// on the clock or on how fast a test runs.
constexpr std::int64_t kTime = 1700000000;

// Tests here write their files first, let show() list and mark them, queue the answers in the
// order the boxes will come, and only then run the command. The command runs to its end inside the
// call, so an answer has to be waiting before its question appears.
class ListCopy : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        folder("src");
        folder("dst");
    }
    // Shows the two folders, marks `names` in pane 1 and puts the cursor on the first.
    void show(const std::string& from, const std::string& to, const Texts& names) {
        // The folders are listed at this point, so files must be on the disk before show() is
        // called, or rowOf() will not find them.
        start(from, to);
        for (const std::string& n : names) {
            const int row = pane1->rowOf(n);
            ASSERT_GT(row, 0) << n;
            pane1->entry_marked[row] = 1;
        }
        // `names` must hold at least one name, because front() of an empty vector is undefined.
        pane1->cursor_index = pane1->rowOf(names.front());
    }
    // The text of a box with one "%s", built by replacement rather than by formatting, so a
    // percent sign in the path stays as it is. The string must contain "%s": otherwise find()
    // gives npos and replace() throws.
    static std::string text(int id, const std::string& path) {
        std::string t = res::LoadString(id);
        return t.replace(t.find("%s"), 2, path);
    }
    // The text of a box that names two paths. `a` fills the first "%s" of the resource string and
    // `b` the second; anything past 599 characters is cut off.
    static std::string pair(int id, const std::string& a, const std::string& b) {
        char out[600];
        std::snprintf(out, sizeof out, res::LoadString(id).c_str(), a.c_str(), b.c_str());
        return out;
    }
    // The text of a box for several marked entries. The arguments are passed as number, then
    // folder, so the resource string must hold its conversions in that order.
    static std::string count(int id, int n, const std::string& folder) {
        char out[600];
        std::snprintf(out, sizeof out, res::LoadString(id).c_str(), n, folder.c_str());
        return out;
    }
    // Takes a path relative to the fixture's home folder, which the panes show as C:, so
    // "dst/a.txt" here is C:\dst\a.txt there.
    std::string at(const std::string& rel) { return test::readHostFile(home / rel); }
    // Drive X: is the FTP slot of this server.
    void serveAsX(const test::FtpServer& server) {
        // The server must be running already, because its port is written into the slot. Call this
        // before show() lists X:, as that is when the connection is made; the tests check
        // ftp_connected right after it.
        makePanes();
        doc->sys_val[26] = "X:~0srv~/127.0.0.1:" + std::to_string(server.port()) + ";BASE=/;USER=" +
                           server.options().user + ";PWRD=" + server.options().password;
    }
    // The modification time of the file that `rel` leads to, links followed. If stat() fails, the
    // zeroed struct makes the result 0, which no test expects as a time.
    std::int64_t mtime(const std::string& rel) {
        struct stat st {};
        ::stat((home / rel).c_str(), &st);
        return st.st_mtime;
    }
};

// c.txt is missing from dst, so it never brings a question. After "No" to the question for all,
// a.txt and b.txt are asked about one by one and c.txt is still copied; after "Cancel" the walk
// ends at a.txt and c.txt is not reached.
TEST_F(ListCopy, OverwriteQuestionSequencesForThreeFilesOfWhichTwoExist) {
    struct Case {
        const char* name;
        std::vector<int> answers;  // after the selection question's OK
        Texts boxes;               // after the selection question
        const char* a;             // dst contents afterwards
        const char* b;
        bool cCopied;
    } cases[] = {
        {"Yes to all", {IDYES}, {res::LoadString(res::kStrOverwriteAll)}, "new a", "new b", true},
        {"No asks each", {IDNO, IDYES, IDNO},
         {res::LoadString(res::kStrOverwriteAll), text(res::kStrOverwriteFile, "C:\\dst\\a.txt"),
          text(res::kStrOverwriteFile, "C:\\dst\\b.txt")},
         "new a", "old b", true},
        {"Cancel shows the error box and ends", {IDCANCEL, IDOK},
         {res::LoadString(res::kStrOverwriteAll), text(res::kStrCannotCopyMove, "C:\\dst\\a.txt")}, "old a", "old b",
         false},
    };
    // The cases share the folders, so both sides are written afresh each time and the c.txt copied
    // by the case before is removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* n : {"a.txt", "b.txt", "c.txt"}) {
            file(std::string("src/") + n, std::string("new ") + n[0]);
            test::setHostTime(home / (std::string("src/") + n), kTime);
        }
        for (const char* n : {"a.txt", "b.txt"}) {
            file(std::string("dst/") + n, std::string("old ") + n[0]);
            // The targets are 100 seconds older than the sources, which keeps the older-file
            // question out of these sequences.
            test::setHostTime(home / (std::string("dst/") + n), kTime - 100);
        }
        ::unlink((home / "dst/c.txt").c_str());
        show("C:\\src", "C:\\dst", {"a.txt", "b.txt", "c.txt"});
        // Boxes pile up over the cases, so only those after this index belong to the current one.
        const std::size_t before = ui.boxes().size();
        ui.answerNext(IDOK);
        for (int a : c.answers) ui.answerNext(a);
        pane1->OnCopyFiles();
        // A question that did not come would leave its answer in the queue, so an empty queue
        // shows that the whole script was used.
        EXPECT_EQ(ui.pendingAnswers(), 0u);
        Texts expected{count(res::kStrCopyMarkedQuestion, 3, "C:\\dst")};
        expected.insert(expected.end(), c.boxes.begin(), c.boxes.end());
        EXPECT_EQ(boxTexts(before), expected);
        EXPECT_EQ(at("dst/a.txt"), c.a);
        EXPECT_EQ(at("dst/b.txt"), c.b);
        EXPECT_EQ(test::hostFileExists(home / "dst/c.txt"), c.cCopied);
    }
}

// With a single file the question for all is left out and the named question comes straight after
// the selection question. The target is 60 seconds older, so nothing is asked about age, and the
// copy ends up with the source's time rather than the time of copying.
TEST_F(ListCopy, OneFileAsksByNameNeverForAllAndKeepsItsTime) {
    file("src/a.txt", "new");
    test::setHostTime(home / "src/a.txt", kTime);
    file("dst/a.txt", "old");
    test::setHostTime(home / "dst/a.txt", kTime - 60);
    show("C:\\src", "C:\\dst", {"a.txt"});
    ui.answerNext(IDOK);
    ui.answerNext(IDYES);
    pane1->OnCopyFiles();
    EXPECT_EQ(boxTexts(), (Texts{pair(res::kStrCopyOneQuestion, "C:\\src\\a.txt", "C:\\dst\\a.txt"),
                                 text(res::kStrOverwriteFile, "C:\\dst\\a.txt")}));
    EXPECT_EQ(at("dst/a.txt"), "new");
    EXPECT_EQ(mtime("dst/a.txt"), kTime);
}

// Another process copying `from` onto the existing `to`, held in the
// middle of writing its temporary beside `to` (after its first piece).
struct CopyInTheMiddle : test::HoldingChild {
    CopyInTheMiddle(const std::string& from, const std::string& to)
        : test::HoldingChild([&from, &to](const std::function<void()>& hold) {
              // The hold is placed in the progress callback, which runs once a piece has been
              // written. The source must therefore be larger than one piece, or there would be no
              // half-written temporary to hold.
              platform::copyHostFile(from, to, false, [&hold](std::uint64_t, std::uint64_t) {
                  hold();
                  return false;  // released: the copy stops and removes its temporary
              });
          }) {}
};

// The temporaries in a host folder (their host paths).
Texts temporariesIn(const std::string& folder) {
    Texts out;
    // The slash before the prefix ties the match to the start of a name, so a file with the same
    // characters further in is not counted.
    for (const std::string& path : test::filesIn(folder))
        if (path.find("/.~duopan-") != std::string::npos) out.push_back(path);
    return out;
}

// Two child processes copy onto the same target: one stays held for the whole test, the other is
// killed. A later copy of another file into that folder must clear up after the dead process and
// leave the live one's temporary alone.
TEST_F(ListCopy, ACopyKilledMidWriteLeavesNothingOnceTheFolderIsCopiedIntoAgain) {
    // 24 << 20 bytes are 24 MB, three pieces of 8 MB, so the copy is still unfinished when it is
    // held after the first.
    test::makeSparseFile(home / "src/big.bin", 24 << 20);  // past the first piece of 8 MB
    file("dst/big.bin", "old");
    file("src/a.txt", "new");
    file("dst/a.txt", "old");
    CopyInTheMiddle running(home / "src/big.bin", home / "dst/big.bin");
    ASSERT_GT(running.pid(), 0);
    // Taken before the second child starts, so the single path found is known to belong to the
    // running copy. The last check compares against it.
    const Texts held = temporariesIn(home / "dst");
    ASSERT_EQ(held.size(), 1u);
    CopyInTheMiddle killed(home / "src/big.bin", home / "dst/big.bin");
    ASSERT_GT(killed.pid(), 0);
    killed.kill();
    // The kill gives the child no chance to remove its file, so both temporaries are there until
    // the next copy into dst.
    ASSERT_EQ(temporariesIn(home / "dst").size(), 2u);

    show("C:\\src", "C:\\dst", {"a.txt"});
    ui.answerNext(IDOK);
    ui.answerNext(IDYES);
    pane1->OnCopyFiles();
    EXPECT_EQ(at("dst/a.txt"), "new");
    // Neither child finished, so the target they share still has its old content.
    EXPECT_EQ(at("dst/big.bin"), "old");
    EXPECT_EQ(temporariesIn(home / "dst"), held) << "the killed copy's temporary is gone, the running one's stays";
}

// A target is replaced when its time is less than 3 seconds past the source's and not equal to it.
// A target 2 seconds newer (1700000002 against 1700000000) is still replaced, one 3 seconds newer
// stays, and so does one with the same time.
TEST_F(ListCopy, UpdateOnlyUsesTheThreeSecondRuleWithoutQuestions) {
    struct Case {
        std::int64_t targetOffset;  // target time - source time
        bool replaced;
    } cases[] = {{2, true}, {-100, true}, {0, false}, {3, false}, {100, false}};
    // With this set the overwrite questions are skipped and the times alone decide.
    doc->copy_newer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetOffset);
        file("src/a.txt", "new");
        test::setHostTime(home / "src/a.txt", kTime);
        file("dst/a.txt", "old");
        test::setHostTime(home / "dst/a.txt", kTime + c.targetOffset);
        show("C:\\src", "C:\\dst", {"a.txt"});
        const std::size_t before = ui.boxes().size();
        ui.answerNext(IDOK);
        pane1->OnCopyFiles();
        EXPECT_EQ(ui.boxes().size() - before, 1u);  // the copy question only
        EXPECT_EQ(at("dst/a.txt"), c.replaced ? "new" : "old");
    }
}

// Follows one remembered answer through three files. The No given for a.txt also settles b.txt,
// whose time equals its target's, but has no effect on c.txt, which is newer than its target.
TEST_F(ListCopy, OlderSourceIsAskedAboutAndNoIsRememberedForTheCommand) {
    // a: source older by 100 s; b: same time; c: newer. All three exist.
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) file(std::string("src/") + n, "new");
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) file(std::string("dst/") + n, "old");
    test::setHostTime(home / "src/a.txt", kTime - 100);
    test::setHostTime(home / "dst/a.txt", kTime);
    test::setHostTime(home / "src/b.txt", kTime);
    test::setHostTime(home / "dst/b.txt", kTime);
    test::setHostTime(home / "src/c.txt", kTime + 100);
    test::setHostTime(home / "dst/c.txt", kTime);
    show("C:\\src", "C:\\dst", {"a.txt", "b.txt", "c.txt"});
    // In order: the selection question, No to the question for all, Yes to a.txt, No to its
    // older-file question, Yes to b.txt, Yes to c.txt. These are boxes 0 to 5, so boxes[3] is the
    // older-file question.
    for (int a : {IDOK, IDNO, IDYES, IDNO, IDYES, IDYES}) ui.answerNext(a);
    pane1->OnCopyFiles();
    const Texts boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[3].find("C:\\dst\\a.txt\n "), 0u);  // the older-file question names both files
    EXPECT_NE(boxes[3].find(res::LoadString(res::kStrReplaceByOlder)), std::string::npos);
    EXPECT_EQ(boxes[4], text(res::kStrOverwriteFile, "C:\\dst\\b.txt"));
    EXPECT_EQ(at("dst/a.txt"), "old");  // No to the older-file question
    EXPECT_EQ(at("dst/b.txt"), "old");  // the same time after that No: skipped although confirmed
    EXPECT_EQ(at("dst/c.txt"), "new");  // newer: copied without the older-file question
}

// The keyboard is polled once before each of these small files. The Esc is met at b.txt and brings
// a stop question; the Yes to it ends the walk before b.txt is written, while a.txt, already
// copied, stays.
TEST_F(ListCopy, EscEndsTheWalkAfterTheCurrentFileAndTheListIsRefreshed) {
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) file(std::string("src/") + n, n);
    show("C:\\src", "C:\\dst", {"a.txt", "b.txt", "c.txt"});
    ui.answerNext(IDOK);
    ui.pushKey(0);  // a: no key
    ui.pushKey(platform::VK_ESCAPE);
    ui.answerNext(IDYES);  // b: stop
    pane1->OnCopyFiles();
    EXPECT_TRUE(test::hostFileExists(home / "dst/a.txt"));
    EXPECT_FALSE(test::hostFileExists(home / "dst/b.txt"));
    EXPECT_FALSE(test::hostFileExists(home / "dst/c.txt"));
    EXPECT_EQ(pane2->names(), (Texts{"a.txt"})) << "the other list shows what was copied";
}

TEST_F(ListCopy, EscWithinALargeFileShowsProgressAndLeavesNoTarget) {
    // 20 << 20 bytes are 20480 KB, the total in the status text looked for below. The file has to
    // be large enough for a progress report to come before the copy is done.
    file("src/big.bin", std::string(20 << 20, 'b'));
    show("C:\\src", "C:\\dst", {"big.bin"});
    ui.answerNext(IDOK);
    ui.pushKey(0);                    // the poll before the file
    ui.pushKey(platform::VK_ESCAPE);  // the poll of its first progress report
    ui.answerNext(IDYES);
    pane1->OnCopyFiles();
    EXPECT_EQ(ui.pendingAnswers(), 0u);
    EXPECT_FALSE(test::hostFileExists(home / "dst/big.bin"));
    // Looks at the whole folder and not just the target's name, so a temporary left by the stopped
    // copy would show up too.
    EXPECT_TRUE(test::filesIn(home / "dst").empty());
    const auto& status = ui.statusTexts(platform::kPaneMessage);
    // Searches all the texts the pane was given, because later ones may have replaced the
    // progress. The pattern starts after the amount done, which depends on the size of a piece.
    EXPECT_TRUE(std::any_of(status.begin(), status.end(), [](const std::string& t) {
        return t.find(" KB / 20480 KB  (Push ESC to Stop)   big.bin") != std::string::npos;
    }));
}

TEST_F(ListCopy, ReadOnlyTargetAndFolderIntoItselfAreRefused) {
    file("src/a.txt", "new");
    file("dst/a.txt", "old");
    // Much older than the source, so the write protection is the only thing that stands in the way
    // of the copy.
    test::setHostTime(home / "dst/a.txt", 1000);
    ::chmod((home / "dst/a.txt").c_str(), 0444);
    show("C:\\src", "C:\\dst", {"a.txt"});
    // OK to the selection question, Yes to the overwrite question, and OK to close the box that
    // reports the failure.
    for (int a : {IDOK, IDYES, IDOK}) ui.answerNext(a);
    pane1->OnCopyFiles();
    EXPECT_EQ(boxTexts().back(), text(res::kStrCannotWrite, "C:\\dst\\a.txt"));
    EXPECT_EQ(at("dst/a.txt"), "old");

    file("src/sub/x.txt", "x");
    // Into C:\src the target would be C:\src\sub, the source itself; into C:\src\sub it would be
    // C:\src\sub\sub, inside the source. The second could go on copying its own output, so both
    // are refused before anything is written.
    for (const char* into : {"C:\\src", "C:\\src\\sub"}) {
        SCOPED_TRACE(into);
        show("C:\\src", into, {"sub"});
        const std::size_t before = ui.boxes().size();
        // The first OK answers the copy question, the second closes the refusal.
        ui.answerNext(IDOK);
        ui.answerNext(IDOK);
        pane1->OnCopyFiles();
        ASSERT_EQ(ui.boxes().size() - before, 2u);
        EXPECT_EQ(ui.boxes().back().text, text(res::kStrCannotCopyMove, std::string(into) + "\\sub"));
    }
    EXPECT_FALSE(test::hostFileExists(home / "src/sub/sub/x.txt"));
    // A folder whose name only begins like the source is no sub-folder.
    folder("src2");
    show("C:\\src", "C:\\src2", {"sub"});
    ui.answerNext(IDOK);
    pane1->OnCopyFiles();
    EXPECT_EQ(at("src2/sub/x.txt"), "x");
}

// The link in the tree points to a folder outside it. Following it would bring secret.txt along,
// and copying the link itself would leave an entry that resolves, so the test rules out both.
TEST_F(ListCopy, FolderCopyLeavesLinksOutAndCtrlKeepsTheFolderTimes) {
    test::TempDir outside;
    test::writeHostFile(outside / "secret.txt", "outside");
    file("src/tree/sub/in.txt", "in");
    ASSERT_EQ(::symlink(outside.path().c_str(), (home / "src/tree/out").c_str()), 0);
    // Set after the tree is filled, since adding an entry to a folder changes that folder's time.
    test::setHostTime(home / "src/tree/sub", kTime - 50);
    test::setHostTime(home / "src/tree", kTime);
    show("C:\\src", "C:\\dst", {"tree"});
    // Ctrl comes in as a key press of its own and is remembered in ctrl_held until the 'C' uses
    // it. It adds the extra line to the question and makes the folders keep their times.
    pane1->OnKeyDown(platform::VK_CONTROL, 1, 0);
    ui.answerNext(IDOK);
    pane1->OnKeyDown('C', 1, 0);
    EXPECT_EQ(boxTexts(), (Texts{pair(res::kStrCopyOneQuestion, "C:\\src\\tree", "C:\\dst\\tree") +
                                 "\r\n (+CTRL : hold date/time of folders)"}));
    EXPECT_EQ(pane1->ctrl_held, 0) << "the copy takes the Ctrl state once";
    EXPECT_EQ(at("dst/tree/sub/in.txt"), "in");
    EXPECT_FALSE(test::hostFileExists(home / "dst/tree/out/secret.txt"));
    EXPECT_EQ(::access((home / "dst/tree/out").c_str(), F_OK), -1) << "the link is not followed";
    // Writing in.txt into the new folder moves the folder's time on, so these times hold only if
    // they are applied after the contents are in place.
    EXPECT_EQ(mtime("dst/tree/sub"), kTime - 50);
    EXPECT_EQ(mtime("dst/tree"), kTime);
}

// Yes to the overwrite question writes the files the targets lead to: a
// link and a chain of links stay, a hard-linked file is written in place
// and its other name shows the copy too.
TEST_F(ListCopy, OverwriteThroughLinksWritesTheFilesTheyLeadTo) {
    // real/ holds the files that the names in dst lead to: a.txt through one link, b.txt through a
    // link to a link, and c.txt as a second name for the same file.
    folder("real");
    for (const char* n : {"a", "b", "c"}) {
        file(std::string("src/") + n + ".txt", std::string("new ") + n);
        file(std::string("real/") + n + ".txt", std::string("old ") + n);
    }
    ASSERT_EQ(::symlink((home / "real/a.txt").c_str(), (home / "dst/a.txt").c_str()), 0);
    ASSERT_EQ(::symlink("hop", (home / "dst/b.txt").c_str()), 0);
    // A relative link is resolved from the folder it lies in, so from dst this leads to
    // home/real/b.txt. The chain is dst/b.txt, dst/hop, real/b.txt.
    ASSERT_EQ(::symlink("../real/b.txt", (home / "dst/hop").c_str()), 0);
    ASSERT_EQ(::link((home / "real/c.txt").c_str(), (home / "dst/c.txt").c_str()), 0);
    show("C:\\src", "C:\\dst", {"a.txt", "b.txt", "c.txt"});
    ui.answerNext(IDOK);
    ui.answerNext(IDYES);  // overwrite all
    pane1->OnCopyFiles();
    EXPECT_EQ(ui.pendingAnswers(), 0u);
    EXPECT_EQ(boxTexts().back(), res::LoadString(res::kStrOverwriteAll));
    for (const char* n : {"a", "b", "c"}) {
        EXPECT_EQ(at(std::string("real/") + n + ".txt"), std::string("new ") + n) << n;
        EXPECT_EQ(at(std::string("dst/") + n + ".txt"), std::string("new ") + n) << n;
    }
    struct stat st {};
    for (const char* link : {"dst/a.txt", "dst/b.txt", "dst/hop"}) {
        // lstat() looks at the link itself; stat() would follow it and report a regular file.
        ASSERT_EQ(::lstat((home / link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    ASSERT_EQ(::lstat((home / "dst/c.txt").c_str(), &st), 0);
    // Putting a new file in place of dst/c.txt by renaming would split the two names and leave a
    // count of 1, with real/c.txt still old.
    EXPECT_EQ(st.st_nlink, 2u) << "the hard link is kept";
    // The four are a.txt, b.txt, c.txt and hop. A temporary could lie in either folder, beside the
    // name that was given or beside the file it leads to, so both are counted.
    EXPECT_EQ(test::filesIn(home / "dst").size(), 4u) << "no temporary is left";
    EXPECT_EQ(test::filesIn(home / "real").size(), 3u) << "no temporary is left";
}

TEST_F(ListCopy, MoveNeverReplacesWithoutAYes) {
    file("src/a.txt", "mine");
    file("dst/a.txt", "theirs");
    show("C:\\src", "C:\\dst", {"a.txt"});
    ui.answerNext(IDOK);
    ui.answerNext(IDNO);
    pane1->OnMoveFiles();
    EXPECT_EQ(boxTexts(), (Texts{pair(res::kStrMoveOneQuestion, "C:\\src\\a.txt", "C:\\dst"),
                                 text(res::kStrOverwriteFile, "C:\\dst\\a.txt")}));
    EXPECT_EQ(at("src/a.txt"), "mine");
    EXPECT_EQ(at("dst/a.txt"), "theirs");
    // The command is given again without a new show(), so this also relies on the No leaving the
    // file selected.
    ui.answerNext(IDOK);
    ui.answerNext(IDYES);
    pane1->OnMoveFiles();
    EXPECT_EQ(at("dst/a.txt"), "mine");
    EXPECT_FALSE(test::hostFileExists(home / "src/a.txt"));
    // The moved file's row is not dropped from the source list: it stays under the cursor with the
    // prefix.
    EXPECT_EQ(pane1->name(pane1->cursor_index), "<moved> : a.txt");
}

// A rename cannot cross file systems, so with dst on a mounted disk of its own the move has to
// copy and then remove the source. The times must be carried over on purpose, for the file as well
// as for the one inside the folder.
TEST_F(ListCopy, MoveAcrossFileSystemsCopiesKeepsTimesAndRemovesTheSource) {
    test::SmallDisk disk(home / "dst", "size=4m");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs mount here";
    file("src/f.txt", "file");
    test::setHostTime(home / "src/f.txt", kTime);
    file("src/tree/in.txt", "inner");
    test::setHostTime(home / "src/tree/in.txt", kTime - 5);
    folder("src/near");
    show("C:\\src", "C:\\dst", {"f.txt", "tree"});
    // Nothing in dst has these names, so the move question is the only box.
    ui.answerNext(IDOK);
    pane1->OnMoveFiles();
    EXPECT_EQ(at("dst/f.txt"), "file");
    EXPECT_EQ(mtime("dst/f.txt"), kTime);
    EXPECT_EQ(at("dst/tree/in.txt"), "inner");
    EXPECT_EQ(mtime("dst/tree/in.txt"), kTime - 5);
    EXPECT_FALSE(test::hostFileExists(home / "src/f.txt"));
    EXPECT_FALSE(test::hostFileExists(home / "src/tree"));
    EXPECT_GT(pane1->rowOf("<moved> : tree"), 0);  // copied and removed, not renamed
    EXPECT_GT(pane1->rowOf("<moved> : f.txt"), 0);
    // Within one file system a folder is renamed.
    show("C:\\src", "C:", {"near"});
    ui.answerNext(IDOK);
    pane1->OnMoveFiles();
    // For folders the brackets tell the two ways apart: "[moved]" after a rename, "<moved>" after
    // copying and removing. Files show "<moved>" even within one file system.
    EXPECT_GT(pane1->rowOf("[moved] : near"), 0);
    EXPECT_EQ(::access((home / "near").c_str(), F_OK), 0);
}

TEST_F(ListCopy, FullDiskIsReportedAndLeavesNoHalfFile) {
    test::SmallDisk disk(home / "dst");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs mount here";
    // 300 KB is more than the small disk takes, so the write fails partway through.
    file("src/big.bin", std::string(300 * 1024, 'b'));
    file("dst/big.bin", "small");
    show("C:\\src", "C:\\dst", {"big.bin"});
    // The last OK closes the disk-full box; the two before it answer the copy and overwrite
    // questions.
    for (int a : {IDOK, IDYES, IDOK}) ui.answerNext(a);
    pane1->OnCopyFiles();
    EXPECT_EQ(boxTexts().back(), res::LoadString(res::kStrDiskFull));
    // The new content is written to a temporary first, so running out of space does not touch the
    // file that was to be replaced.
    EXPECT_EQ(at("dst/big.bin"), "small");
    // A new file that does not fit: told so, and nothing is left behind.
    ::unlink((home / "dst/big.bin").c_str());
    show("C:\\src", "C:\\dst", {"big.bin"});
    // With the target gone there is no overwrite question, so the two answers are for the copy
    // question and the disk-full box.
    ui.answerNext(IDOK);
    ui.answerNext(IDOK);
    pane1->OnCopyFiles();
    EXPECT_EQ(boxTexts().back(), res::LoadString(res::kStrDiskFull));
    EXPECT_TRUE(test::filesIn(home / "dst").empty());
}

// The overwrite questions apply to server files as well, although the target's existence and time
// come from a listing. b.txt is not on the server, so it goes up without a question after the No
// for a.txt.
TEST_F(ListCopy, UploadToARealServerAsksBeforeReplacingAServerFile) {
    test::TempDir served;
    test::writeHostFile(served / "a.txt", "server copy");
    test::FtpServer server({.root = served.path()});
    file("src/a.txt", "local copy");
    file("src/b.txt", "new one");
    serveAsX(server);
    show("C:\\src", "X:", {"a.txt", "b.txt"});
    ASSERT_EQ(doc->ftp_connected, 1);
    for (int a : {IDOK, IDNO, IDNO}) ui.answerNext(a);
    pane1->OnCopyFiles();
    EXPECT_EQ(boxTexts(), (Texts{count(res::kStrCopyMarkedQuestion, 2, "X:"), res::LoadString(res::kStrOverwriteAll),
                                 text(res::kStrOverwriteFile, "X:\\a.txt")}));
    EXPECT_EQ(test::readHostFile(served / "a.txt"), "server copy");
    EXPECT_EQ(test::readHostFile(served / "b.txt"), "new one");

    // The server file's listed time counts: a newer one brings the older-file question.
    test::setHostTime(served / "a.txt", kTime + 1000);
    // The server's copy is now 1000 seconds newer than the local one, so a Yes to the overwrite
    // question is followed by the older-file question, and only a second Yes replaces the file.
    test::setHostTime(home / "src/a.txt", kTime);
    show("C:\\src", "X:", {"a.txt"});
    ASSERT_EQ(doc->ftp_connected, 1);
    for (int a : {IDOK, IDYES, IDYES}) ui.answerNext(a);
    pane1->OnCopyFiles();
    EXPECT_EQ(ui.pendingAnswers(), 0u);
    EXPECT_NE(ui.boxes().back().text.find(res::LoadString(res::kStrReplaceByOlder)), std::string::npos);
    EXPECT_EQ(test::readHostFile(served / "a.txt"), "local copy");
}

TEST_F(ListCopy, DownloadAsksBeforeReplacingAndTakesTheListedMinute) {
    test::TempDir served;
    test::writeHostFile(served / "a.txt", "from the server");
    test::setHostTime(served / "a.txt", kTime + 37);
    test::FtpServer server({.root = served.path()});
    file("dst/a.txt", "local");
    // Older than the server's file, so the overwrite question is the only one after the copy
    // question.
    test::setHostTime(home / "dst/a.txt", kTime - 1000);
    serveAsX(server);
    show("X:", "C:\\dst", {"a.txt"});
    ASSERT_EQ(doc->ftp_connected, 1);
    ui.answerNext(IDOK);
    ui.answerNext(IDYES);
    pane1->OnCopyFiles();
    EXPECT_EQ(boxTexts(), (Texts{pair(res::kStrCopyOneQuestion, "X:\\a.txt", "C:\\dst\\a.txt"),
                                 text(res::kStrOverwriteFile, "C:\\dst\\a.txt")}));
    EXPECT_EQ(at("dst/a.txt"), "from the server");
    // The listing carries no seconds, so the time is cut down to the full minute. 1700000037
    // leaves 57 when divided by 60, which gives 1699999980.
    EXPECT_EQ(mtime("dst/a.txt"), (kTime + 37) - (kTime + 37) % 60) << "the listed time, to the minute";
}

// A server folder whose listing is one endless line: the copy reads it
// only up to the list's byte bound, copies nothing and says why.
TEST_F(ListCopy, EndlessServerListingStopsTheFolderCopyWithANotice) {
    test::TempDir served, canned;
    ::mkdir((served / "endless").c_str(), 0755);
    test::writeHostFile(served / "endless/a.txt", "never listed");
    test::writeHostFile(canned / "line", std::string(4096, 'x'));
    // Only the folder "endless" gets the canned listing. The root is listed normally, so show()
    // can still find the folder and mark it.
    test::FtpServer server({.root = served.path(), .listing = canned / "line", .endlessListing = true,
                            .listingFolder = "endless"});
    serveAsX(server);
    show("X:", "C:\\dst", {"endless"});
    ASSERT_EQ(doc->ftp_connected, 1);
    ui.answerNext(IDOK);
    pane1->OnCopyFiles();
    // The notice is looked for in the pane's titles because it is not a message box; the one
    // queued answer is for the copy question.
    const Texts& titles = pane1->titles;
    EXPECT_NE(std::find(titles.begin(), titles.end(), res::LoadString(res::kStrFtpListingCut)), titles.end());
    EXPECT_FALSE(test::hostFileExists(home / "dst/endless/a.txt"));
}

// Names may reach these functions in UTF-8 or already in Shift-JIS. The conversion has to change
// the first kind and return the second byte for byte, and the search for the last component must
// not take half of a two-byte character for a separator.
TEST(ListCopyNames, Utf8NamesAndLastComponents) {
    EXPECT_EQ(FlistModel::Utf8NameToSjis("C:\\\xE6\x97\xA5.txt"), "C:\\\x93\xFA.txt");  // 日
    // 0x93 cannot begin a UTF-8 sequence, so these bytes are taken as Shift-JIS and come back
    // unchanged.
    EXPECT_EQ(FlistModel::Utf8NameToSjis("\x93\xFA\x96\x7B"), "\x93\xFA\x96\x7B");     // 日本 in Shift-JIS
    // A pair whose second byte is 0xE0 or more is never split.
    EXPECT_EQ(FlistModel::Utf8NameToSjis("\x88\xE4\x81\x81"), "\x88\xE4\x81\x81");
    // Slash and backslash both separate, in any mixture, and the last of either kind counts. A
    // name with neither is returned whole.
    EXPECT_EQ(FlistModel::FileNameOfPath("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(FlistModel::FileNameOfPath("a\\b/c.txt"), "c.txt");
    EXPECT_EQ(FlistModel::FileNameOfPath("plain"), "plain");
    EXPECT_EQ(FlistModel::FileNameOfPath("\x95\x5C"), "\x95\x5C");  // 表: its trail byte is no separator
}

}  // namespace
