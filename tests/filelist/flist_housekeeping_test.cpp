/*
 * Checks what the list panes do to the program's TMP folder on the real disk: the cleaning when
 * the first pane is built, the removal of temporary files at exit, and the creation of TMP and
 * TMP\BACKUP by the initial update. The fixture makes both folders before each test, so a file has
 * to be put there before makePanes() to meet the start-up cleaning, and after it to survive until
 * the exit removal. namesIn() reads a host folder back sorted, which lets a test compare the exact
 * set of survivors.
 */
#include "flist_fixture.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using test::ListFixture;
using test::TestPane;

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> out;
    // A folder that cannot be opened gives an empty list, the same result as an empty folder.
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..") out.push_back(e->d_name);
        closedir(d);
    }
    // readdir() returns entries in no fixed order, so the comparisons need the sort.
    std::sort(out.begin(), out.end());
    return out;
}

// "MMDD" of today, shifted by `months`.
std::string stamp(int months) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[8];
    // tm_mon counts from 0, and the added 12 keeps shifts down to -12 from going negative. In
    // December stamp(1) gives (11 + 1 + 12) % 12 + 1 = 1, so "01". The day is not adjusted, so a
    // shifted stamp may name a day that month lacks; it only has to differ from today's.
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
    const std::string today = "_a" + stamp(0) + "~.txt";
    const std::string otherMonth = "_a" + stamp(1) + "~.txt";
    // Month 00 never occurs, so "_b0000~.doc" cannot match today. "x~" has the tilde but no date
    // and goes, while "plain.txt" has no tilde and stays.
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

TEST_F(Housekeeping, RunsOncePerProcessForTwoPanesAndAgainAtTheNextStart) {
    auto first = std::make_unique<TestPane>(*doc, 1);
    put("made-between.txt");
    auto second = std::make_unique<TestPane>(*doc, 2);
    EXPECT_TRUE(test::hostFileExists(tmp() + "/made-between.txt"));

    // The panes were built on this document, so they are released before it is replaced.
    first.reset();
    second.reset();
    doc = std::make_unique<CPkdDoc>(&ui, "");  // a new start: flist is 9001 again
    TestPane third(*doc, 1);
    EXPECT_FALSE(test::hostFileExists(tmp() + "/made-between.txt"));
}

TEST_F(Housekeeping, NeverDeletesWithoutAnAbsoluteProgramFolder) {
    test::TempDir cwd;
    ::mkdir((cwd / "TMP").c_str(), 0755);
    test::writeHostFile(cwd / "TMP/precious.txt", "x");
    // From here a relative "TMP" would resolve to the folder holding precious.txt, so a cleaning
    // that accepted one of the program folders below would delete it.
    ASSERT_EQ(chdir(cwd.path().c_str()), 0);
    for (const char* progDir : {"", ".", "TMP\\..", "\\"}) {
        CPkdDoc fresh(&ui, "");
        fresh.prog_dir = progDir;
        TestPane pane(fresh, 1);
        pane.CleanWorkFolder();
    }
    EXPECT_TRUE(test::hostFileExists(cwd / "TMP/precious.txt"));
}

TEST_F(Housekeeping, ExitRemovesTheSystemsTemporaryFilesOnly) {
    makePanes();
    // These are put after makePanes(), because building the first pane would have emptied TMP
    // already.
    for (const char* n : {"Pelkad_a.txt", "TMP_1", "temp.x", "pdftmp.y", "PelkadE1.txt", "mine.txt"}) put(n);
    ::mkdir((tmp() + "/arch").c_str(), 0755);
    put("arch/a.bin");
    put("BACKUP/_a0101~.txt");
    doc->doc_state = 99;  // reopening PelkadE1.txt
    doc->src_path = doc->prog_dir + "\\TMP\\PelkadE1.txt";
    pane1->RemoveTempFiles();
    EXPECT_EQ(namesIn(tmp()), (std::vector<std::string>{"BACKUP", "PelkadE1.txt", "mine.txt"}));
    EXPECT_EQ(namesIn(tmp() + "/BACKUP"), std::vector<std::string>{"_a0101~.txt"});
}

TEST_F(Housekeeping, ExitRemovesEveryFileAfterThe202ndEntry) {
    makePanes();
    ::rmdir((tmp() + "/BACKUP").c_str());
    // With "." and ".." there are 212 entries, so the last 10 go whatever their names. Which ones
    // depends on the folder's order, hence only the count is checked.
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
    pane1->list_active = 1;
    pane1->OnInitialUpdate();  // loads the settings (their defaults) first
    EXPECT_EQ(doc->settings_loaded, 1);
    // Set after the first update, since loading the settings would put the default back.
    doc->sys_val[23] = "C:\\start";  // "dirA" as the settings hold it
    pane1->rebuild_count = 0;
    doc->settings_loaded = 1;  // the other list loaded them
    doc->cur_path_1 = "C:\\start";
    pane1->OnInitialUpdate();
    EXPECT_EQ(doc->settings_loaded, 2);
    EXPECT_TRUE(test::hostFileExists(tmp() + "/BACKUP"));
    EXPECT_EQ(pane1->cur_dir, "C:\\start");
    EXPECT_EQ(pane1->names(), std::vector<std::string>{"x.txt"});
}

}  // namespace
