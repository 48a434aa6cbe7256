/*
 * Builds a document and its list panes over a real program folder and checks which entries of TMP
 * and TMP\BACKUP are left on the host. Constructing the first pane of a start empties the work
 * folder and prunes backups; RemoveTempFiles and the end of the panes are more selective. A test
 * therefore places its files before the panes to check the start, and after them to check the end.
 * The later tests check the key macro read at construction and what OnInitialUpdate does with
 * start folder and window position.
 */
#include "doc/doc_state.h"
#include "flist_fixture.h"
#include "support/other_copy.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using test::ListFixture;
using test::TestPane;

// Sorts the names because readdir promises no order and the tests compare whole vectors; expected
// lists must be in byte order too, capitals first. A folder that cannot be opened gives an empty
// vector, as an empty folder does.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..") out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// "MMDD" of today, shifted by `months`.
std::string stamp(int months) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[8];
    // Adding 12 keeps the month index from going negative for shifts down to -12. December shifted
    // by 1 gives (11 + 1 + 12) % 12 + 1 = 1, so "01". The day stays as it is: 31 January gives
    // "0231", which serves as text only.
    std::snprintf(buf, sizeof buf, "%02d%02d", (tm.tm_mon + months + 12) % 12 + 1, tm.tm_mday);
    return buf;
}

class Housekeeping : public ListFixture {
protected:
    std::string tmp() const { return prog / "TMP"; }
    void put(const std::string& rel) { test::writeHostFile(tmp() + "/" + rel, "x"); }
    void SetUp() override {
        ListFixture::SetUp();
        ::mkdir(tmp().c_str(), 0755);
        ::mkdir((tmp() + "/BACKUP").c_str(), 0755);
    }
};

TEST_F(Housekeeping, FirstPaneEmptiesWorkFolderAndPrunesBackupsNotFromToday) {
    put("PelkadE1.txt");
    put("other.bin");
    ::mkdir((tmp() + "/unpacked").c_str(), 0755);
    put("unpacked/inner.xml");
    ::chmod((tmp() + "/unpacked/inner.xml").c_str(), 0444);  // read-only files in the work folder go too
    const std::string today = "_a" + stamp(0) + "~.txt";
    const std::string otherMonth = "_a" + stamp(1) + "~.txt";
    // "x~" and "_b0000~.doc" are pruned because today's stamp does not stand before their "~";
    // "plain.txt" has no "~" and stays. The folder "sub~.d" made below stays although its name has
    // one.
    for (const std::string& n : {today, otherMonth, std::string("_b0000~.doc"), std::string("x~"),
                                 std::string("plain.txt"), std::string("_c") + stamp(0) + "~"})
        put("BACKUP/" + n);
    ::mkdir((tmp() + "/BACKUP/sub~.d").c_str(), 0755);

    makePanes();

    EXPECT_EQ(namesIn(tmp()), std::vector<std::string>{"BACKUP"});
    std::vector<std::string> kept = {today, "_c" + stamp(0) + "~", "plain.txt", "sub~.d"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(tmp() + "/BACKUP"), kept);
}

// The file put between the panes shows whether the second one cleans again. Its name is not one of
// those removed when panes end, so its absence at the close is the work of the new start.
TEST_F(Housekeeping, RunsOncePerProcessForTwoPanesAndAgainAtTheNextStart) {
    auto first = std::make_unique<TestPane>(*doc, 1);
    put("made-between.txt");
    auto second = std::make_unique<TestPane>(*doc, 2);
    EXPECT_TRUE(test::hostFileExists(tmp() + "/made-between.txt"));

    first.reset();
    second.reset();
    doc.reset();
    doc = std::make_unique<CPkdDoc>(&ui, "");  // a new start: flist is 9001 again
    TestPane third(*doc, 1);
    EXPECT_FALSE(test::hostFileExists(tmp() + "/made-between.txt"));
}

// These program folders are empty, relative or a bare root. With "." or "TMP\.." the work folder
// would resolve to TMP in the current folder, so the test moves to a folder that has one.
TEST_F(Housekeeping, NeverDeletesWithoutAnAbsoluteProgramFolder) {
    test::TempDir cwd;
    ::mkdir((cwd / "TMP").c_str(), 0755);
    test::writeHostFile(cwd / "TMP/precious.txt", "x");
    ASSERT_EQ(chdir(cwd.path().c_str()), 0);
    doc.reset();  // the one copy running: the cleaning runs, on no folder
    for (const char* progDir : {"", ".", "TMP\\..", "\\"}) {
        CPkdDoc fresh(&ui, "");
        fresh.prog_dir = progDir;
        TestPane pane(fresh, 1);
        pane.CleanWorkFolder();
    }
    EXPECT_TRUE(test::hostFileExists(cwd / "TMP/precious.txt"));
}

TEST_F(Housekeeping, WhileAnotherCopyRunsNeitherStartNorEndTouchesTheWorkFolder) {
    const std::vector<std::string> used = {"BACKUP", "PelkadE1.txt", "PelkadTMP.zip", "TMP_x.txt", "other.bin"};
    for (std::size_t i = 1; i < used.size(); ++i) put(used[i]);
    put("BACKUP/_a0101~.txt");  // an old backup, pruned only by a copy alone
    test::OtherCopy other;  // the help window, a schedule's edit: started before this copy
    ASSERT_GT(other.pid(), 0);

    makePanes();
    EXPECT_EQ(namesIn(tmp()), used) << "the other copy's work files stay at this start";
    // Destroying both panes ends this copy; PelkadE1.txt and the other temporary names would go
    // here if no other copy ran.
    pane1.reset();
    pane2.reset();
    EXPECT_EQ(namesIn(tmp()), used) << "and when this copy ends first";
    EXPECT_EQ(namesIn(tmp() + "/BACKUP"), std::vector<std::string>{"_a0101~.txt"});

    // The other copy dies: the next start is alone and empties the folder.
    other.kill();
    doc.reset();
    doc = std::make_unique<CPkdDoc>(&ui, "");
    makePanes();
    EXPECT_EQ(namesIn(tmp()), std::vector<std::string>{"BACKUP"});
    EXPECT_EQ(namesIn(tmp() + "/BACKUP"), std::vector<std::string>{});
}

TEST_F(Housekeeping, TheLastCopyToEndRemovesTheTemporaryFiles) {
    auto other = std::make_unique<test::OtherCopy>();
    ASSERT_GT(other->pid(), 0);
    makePanes();
    put("PelkadE1.txt");
    // Whether another copy runs is judged when the panes end, not remembered from their start, so
    // this copy is now the last one.
    other->release();  // the other copy ends while this one runs
    pane1.reset();
    pane2.reset();
    EXPECT_EQ(namesIn(tmp()), std::vector<std::string>{"BACKUP"});
}

// The program folder where it is by default, in the home folder that is
// drive C:, so that a path climbing out of "TMP" reaches the user's files.
class HousekeepingInHome : public ListFixture {
protected:
    // Google Test constructs the fixture before it calls SetUp, so the base class's SetUp already
    // runs with this variable set.
    test::ScopedEnv progInHome{"DUOPAN_HOME", home / ".duopan"};
    std::string work() const { return home / ".duopan/TMP"; }
    const std::string outsideFile = home / "readonly.txt";

    // The user's files around the work folder, with the settings file.
    void makeUsersFiles() {
        test::writeHostFile(home / ".duopan/Pelkad.sys", "settings");
        test::writeHostFile(home / "precious.txt", "mine");
        ::mkdir((home / "docs").c_str(), 0755);
        test::writeHostFile(home / "docs/a.txt", "a");
        // Read-only, because the cleaning also removes read-only files: a change of mode made
        // through the planted link would show here.
        test::writeHostFile(outsideFile, "kept");
        ::chmod(outsideFile.c_str(), 0444);
        ::mkdir((home / "backups").c_str(), 0755);
        // Stamped with another month, so its name would have it pruned if the cleaning followed
        // the BACKUP link.
        test::writeHostFile(home / "backups/_a" + stamp(1) + "~.txt", "old");
        ::mkdir(work().c_str(), 0755);
        ASSERT_EQ(::symlink((home / "backups").c_str(), (work() + "/BACKUP").c_str()), 0);
    }
    // Names that would climb out of the work folder if the path code split
    // them, and links that lead out of it.
    void plantEscapes() {
        // To the host a backslash or a yen sign (C2 A5 in UTF-8) is an ordinary character, so each
        // name is one folder directly in TMP. Taken as separators, "..\.." would lead from
        // .duopan/TMP to the home folder.
        for (const char* folder : {"..\\..", "..\xC2\xA5..", "Pelkad\\..\\.."}) {
            ::mkdir((work() + "/" + folder).c_str(), 0755);
            test::writeHostFile(work() + "/" + folder + "/inner", "");
        }
        // Split, the first name would reach the settings file. The last literal is broken before
        // "docs" because the hex escape would take the "d" as a further digit.
        for (const char* file :
             {"..\\Pelkad.sys", "Pelkad\\..\\..\\precious.txt", "Pelkad\xC2\xA5..\xC2\xA5..\xC2\xA5" "docs"})
            test::writeHostFile(work() + "/" + file, "");
        ASSERT_EQ(::symlink(outsideFile.c_str(), (work() + "/PelkadLink.txt").c_str()), 0);
        ASSERT_EQ(::symlink((home / "docs").c_str(), (work() + "/docsLink").c_str()), 0);
    }
    void expectUsersFilesUntouched() {
        EXPECT_EQ(namesIn(home.path()),
                  (std::vector<std::string>{".duopan", "backups", "docs", "precious.txt", "readonly.txt"}));
        EXPECT_EQ(test::readHostFile(home / ".duopan/Pelkad.sys"), "settings");
        EXPECT_EQ(test::readHostFile(home / "precious.txt"), "mine");
        EXPECT_EQ(namesIn(home / "docs"), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(namesIn(home / "backups"), std::vector<std::string>{"_a" + stamp(1) + "~.txt"});
        struct stat st {};
        ASSERT_EQ(::stat(outsideFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(test::readHostFile(outsideFile), "kept");
    }
};

TEST_F(HousekeepingInHome, NamesAndLinksInTheWorkFolderNeverReachOutsideIt) {
    makeUsersFiles();
    plantEscapes();
    makePanes();  // the first pane empties the work folder
    expectUsersFilesUntouched();
    EXPECT_EQ(namesIn(work()), std::vector<std::string>{"BACKUP"});

    plantEscapes();
    pane1->RemoveTempFiles();
    expectUsersFilesUntouched();
    // "..\Pelkad.sys" stays because it is a file without a temporary name at its beginning. Files
    // beginning with "Pelkad" go, and so do the planted folders and docsLink, whatever their
    // names.
    EXPECT_EQ(namesIn(work()), (std::vector<std::string>{"..\\Pelkad.sys", "BACKUP"}));
}

TEST_F(Housekeeping, ExitRemovesTheSystemsTemporaryFilesOnly) {
    makePanes();
    for (const char* n : {"Pelkad_a.txt", "TMP_1", "temp.x", "pdftmp.y", "PelkadE1.txt", "mine.txt"}) put(n);
    ::mkdir((tmp() + "/arch").c_str(), 0755);
    put("arch/a.bin");
    put("BACKUP/_a0101~.txt");
    // PelkadE1.txt has a temporary name, but doc_state and src_path mark it as the document being
    // reopened, so it is kept.
    doc->doc_state = doc::kDocReopening;  // reopening PelkadE1.txt
    doc->src_path = doc->prog_dir + "\\TMP\\PelkadE1.txt";
    pane1->RemoveTempFiles();
    EXPECT_EQ(namesIn(tmp()), (std::vector<std::string>{"BACKUP", "PelkadE1.txt", "mine.txt"}));
    EXPECT_EQ(namesIn(tmp() + "/BACKUP"), std::vector<std::string>{"_a0101~.txt"});
}

// Names such as keep000 are not temporary, so only an entry's position can condemn it. BACKUP is
// removed so that it takes none of the 202 places. Which ten files go depends on the host's
// listing order, hence a check of the count alone.
TEST_F(Housekeeping, ExitRemovesEveryFileAfterThe202ndEntry) {
    makePanes();
    ::rmdir((tmp() + "/BACKUP").c_str());
    for (int i = 0; i < 210; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "keep%03d", i);
        put(n);
    }
    pane1->RemoveTempFiles();
    // "." and ".." count: 200 of the 210 files were seen within 202 entries.
    EXPECT_EQ(namesIn(tmp()).size(), 200u);
}

TEST_F(Housekeeping, InitialUpdateMakesTheWorkFoldersAndShowsTheStartFolder) {
    ::rmdir((tmp() + "/BACKUP").c_str());
    ::rmdir(tmp().c_str());
    file("start/x.txt");
    makePanes();
    pane1->OnActivateView(TRUE);
    pane1->OnInitialUpdate();  // loads the settings (their defaults) first
    EXPECT_EQ(doc->settings_loaded, 1);
    doc->sys_val[23] = "C:\\start";  // "dirA" as the settings hold it
    pane1->rebuild_count = 0;
    doc->settings_loaded = 1;  // the other list loaded them
    doc->cur_path_1 = "C:\\start";
    pane1->OnInitialUpdate();
    // The second start moves settings_loaded from 1 to 2, after which a changed start folder has
    // no effect.
    EXPECT_EQ(doc->settings_loaded, 2);
    EXPECT_TRUE(test::hostFileExists(tmp() + "/BACKUP"));
    EXPECT_EQ(pane1->cur_dir, "C:\\start");
    EXPECT_EQ(pane1->names(), std::vector<std::string>{"x.txt"});

    doc->sys_val[23] = "C:\\other";  // both panes started: no start folder is taken
    pane1->OnInitialUpdate();
    EXPECT_EQ(pane1->prev_dir, "C:\\start");
}

TEST_F(Housekeeping, KeyMacroFileIsReadAsCommandLinesAndArmedOnlyByPkd) {
    struct Case {
        std::string file;
        std::vector<std::string> lines;  // the lines up to and with "END"
        int macroLine;
    };
    const std::string longLine(260, 'x');
    // Blanks go even inside a line ("W t/2" becomes "Wt/2"), "//" starts a comment but a single
    // "/" does not, and an empty line keeps its place. CR, LF or both end a line; 0xFF ends the
    // text. PKD arms the macro only in the first line. In the last case 2998 blanks and "Dn" use
    // up the 3000 bytes, so "Up" is not read.
    const Case cases[] = {
        {"PKD 1\r\n  Dn  // next entry\r\nW t/2\n\nUp", {"PKD1", "Dn", "Wt/2", "", "Up", "END"}, 0},
        {"Dn\nPKD\n", {"Dn", "PKD", "END"}, -1},
        {"Dn\rUp\xFFLost\n", {"Dn", "Up", "END"}, -1},
        {longLine + "\nUp", {std::string(250, 'x'), std::string(10, 'x'), "Up", "END"}, -1},
        {std::string(2998, ' ') + "Dn\nUp", {"Dn", "END"}, -1},  // 3000 bytes are read, blanks too
    };
    for (const Case& c : cases) {
        test::writeHostFile(prog / "Pelkad.mcr", c.file);
        TestPane pane(*doc, 1);
        EXPECT_EQ(pane.macro_line, c.macroLine) << c.file;
        EXPECT_EQ(std::vector<std::string>(pane.macro_lines, pane.macro_lines + c.lines.size()), c.lines) << c.file;
    }
}

TEST_F(Housekeeping, KeyMacroFileStopsAfter199LinesWithEndInTheLast) {
    std::string file;
    for (int i = 0; i < 250; ++i) file += "D\n";  // 500 bytes: within the 3000 read
    test::writeHostFile(prog / "Pelkad.mcr", file);
    TestPane pane(*doc, 1);
    // Indexes 0 to 198 hold the 199 lines kept; the other 51 are lost.
    EXPECT_EQ(pane.macro_lines[198], "D");
    EXPECT_EQ(pane.macro_lines[199], "END");
}

TEST_F(Housekeeping, FirstStartPlacesTheFrameOnTheDesktop) {
    struct Case {
        // Here right and bottom carry a width and a height, but in frame they are edges: left 100
        // and width 800 give 900.
        RECT saved;  // win_left, win_top, win_width, win_height
        int instance, macroStart;
        RECT frame;
    };
    // On the 1920 by 1080 desktop the second case gets a margin of 50 on each side, hence 1870 and
    // 1030. The third replaces only the horizontal edges. Instance 5 moves the frame 25 right and
    // 20 down at the same size.
    const Case cases[] = {
        {{100, 100, 800, 600}, 0, 0, {100, 100, 900, 700}},
        {{-5, 2000, 10, 5000}, 0, 0, {50, 50, 1870, 1030}},  // off the desktop
        {{1880, 100, 1915, 600}, 0, 0, {50, 100, 1870, 700}},
        {{100, 100, 800, 600}, 5, 0, {125, 120, 925, 720}},  // a further copy is offset
        {{100, 100, 800, 600}, 0, 1, {10, 10, 210, 40}},     // a starting key macro
    };
    for (const Case& c : cases) {
        doc->settings_loaded = 9;
        doc->win_left = c.saved.left, doc->win_top = c.saved.top;
        doc->win_width = c.saved.right, doc->win_height = c.saved.bottom;
        doc->inst_no = c.instance;
        doc->macro_start = c.macroStart;
        frame.placed.clear();
        TestPane pane(*doc, 1);
        pane.window.desktop = {0, 0, 1920, 1080};
        pane.OnInitialUpdate();
        ASSERT_EQ(frame.placed.size(), 1u);
        const RECT r = frame.placed[0];
        EXPECT_TRUE(r == c.frame) << c.saved.left << "," << c.saved.top << " -> " << r.left << "," << r.top << ","
                                  << r.right << "," << r.bottom;
    }
}

TEST_F(Housekeeping, FirstStartTurnsTheSavedSideViewIntoItsDisplayAndKeepsTheWindowRect) {
    struct Case {
        int sideView, startMode, sideViewAfter, steps;
    };
    // A saved 0 alone takes no step, but start mode 8 turns it into 2. A saved 1 becomes 9 and a
    // saved 3 becomes 1, while 4 and 5 keep their value and still take one step.
    const Case cases[] = {{0, 0, 0, 0}, {0, 8, 2, 1}, {1, 0, 9, 1}, {4, 0, 4, 1}, {5, 0, 5, 1}, {3, 0, 1, 1}};
    for (const Case& c : cases) {
        doc->settings_loaded = 9;  // read by the document before the panes
        doc->side_view = c.sideView;
        doc->start_mode = c.startMode;
        doc->norm_rect = {};
        doc->win_left = 10, doc->win_top = 20, doc->win_width = 300, doc->win_height = 200;
        frame.sideSteps = 0;
        TestPane pane(*doc, 1);
        pane.OnInitialUpdate();
        EXPECT_EQ(doc->side_view, c.sideViewAfter) << c.sideView << "/" << c.startMode;
        EXPECT_EQ(frame.sideSteps, c.steps) << c.sideView << "/" << c.startMode;
        EXPECT_NE(doc->start_mode, 8);
        if (c.steps == 1) {
            EXPECT_TRUE(doc->norm_rect == (RECT{10, 20, 310, 220}));
        }
    }
}

}  // namespace
