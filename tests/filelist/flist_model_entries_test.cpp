// Deleting, renaming and creating entries on real folders, with scripted
// answers: the delete questions and result lines, bulk and cipher renames
// that never replace a file, the rename dialog's time and attribute rules,
// and new files and folders that never overwrite.
#include "flist_fixture.h"
#include "open_recorder.h"

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/shown_name.h"
#include "platform/vk_codes.h"
#include "platform/volume.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using namespace platform;

// The rename dialog: records what it was shown and answers as scripted.
struct ScriptedRename : filelist::RenamePrompt {
    // The copy is taken before the edit runs, so shown holds what the dialog was offered and not
    // what it answered.
    bool AskRename(filelist::RenameFields& fields) override {
        shown.push_back(fields);
        if (edit) edit(fields);
        return ok;
    }
    std::vector<filelist::RenameFields> shown;
    // Left empty, the dialog is confirmed with its fields untouched.
    std::function<void(filelist::RenameFields&)> edit;
    bool ok = true;
};

// Builds the expected text of a box by putting arg in place of the first %s or, if there is none,
// the first %d. A string like "Delete %d files" with "2" gives "Delete 2 files". One placeholder
// at most is filled, an empty arg just removes it, and a string without one comes back unchanged.
std::string text(int id, const std::string& arg = "") {
    std::string t = res::LoadString(id);
    std::size_t at = t.find("%s");
    if (at == std::string::npos) at = t.find("%d");
    if (at != std::string::npos) t.replace(at, 2, arg);
    return t;
}

// Modification time in whole seconds. A file that cannot be read gives -1, which differs from the
// time 0 that some cases expect.
std::int64_t hostTime(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

// Read-only here means that the owner's write bit is clear. A missing file counts as not
// read-only, so check that it exists where that matters.
bool hostReadOnly(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

// Goes through the local time zone, as the dialog's fields do, so the expected times hold in
// whatever zone the tests run. The result is dereferenced directly, so pass real dates only.
std::int64_t localTime(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(y), t.wMonth = static_cast<WORD>(mo), t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h), t.wMinute = static_cast<WORD>(mi), t.wSecond = static_cast<WORD>(s);
    return *timeOfLocal(t);
}

class ListEntries : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        doc->services = &opens;
        doc->sort_1 = doc->sort_2 = 5;  // names ascending
        folder("d");
        folder("other");
    }
    // Call this once the files are on disk, since start() lists the folder as it is then. Tests
    // that rebuild the folder in a loop call it again on each pass, and the prompt is attached
    // anew each time.
    void show() {
        start("C:\\d", "C:\\other");
        pane1->rename_prompt = &prompt;
    }
    void press(unsigned key) { pane1->OnKeyDown(key, 1, 0); }
    // The first entry alone (Home), or every entry (select-all).
    void markFirst() { press(VK_HOME); }
    void markAll() { press('A'); }
    // Result lines such as "<Deleted> : a.txt" take part in the list, so the delete test compares
    // sorted copies and does not depend on where they stand.
    std::vector<std::string> sortedNames() const {
        std::vector<std::string> n = pane1->names();
        std::sort(n.begin(), n.end());
        return n;
    }
    std::string d(const std::string& rel) const { return home / ("d/" + rel); }
    // Mode 0444 clears the owner's write bit, the same bit that hostReadOnly() looks at.
    void readOnly(const std::string& rel) { ::chmod(d(rel).c_str(), 0444); }

    test::OpenRecorder opens;
    ScriptedRename prompt;
};

// Each case rebuilds d from nothing, queues its answers, deletes, and then compares the boxes in
// order, the rows of the list and the files left on disk.
TEST_F(ListEntries, DeleteAsksAndWritesResultLines) {
    struct Case {
        const char* what;
        std::vector<std::string> files;     // under d/; a name ending "/" is a folder
        std::vector<std::string> readOnly;  // of those files
        bool all;                           // every entry marked, else the first alone
        // One answer for each box, used up in the order the boxes appear.
        std::vector<int> answers;
        std::vector<std::string> boxes;
        std::vector<std::string> names;     // the list after, sorted
        // Folders are written here without the closing slash that they have in files.
        std::vector<std::string> remaining; // what is left in d
    };
    // Angle brackets mark a deleted file, square brackets a deleted folder.
    const std::string del = "<Deleted> : ", fdel = "[Deleted] : ";
    // The longest case, with its six answers: IDOK agrees to delete e, IDNO asks for single
    // questions, IDYES tries r.txt, IDOK closes the box saying it cannot be deleted, IDYES deletes
    // w.txt, and the last IDYES closes the note on undeletable files. So e stays with r.txt in it.
    // Answering Yes for the whole folder, in the case that empties it, removes a read-only file as
    // well.
    const Case cases[] = {
        {"two files, Yes to all", {"a.txt", "b.txt"}, {}, true, {IDYES},
         {text(res::kStrDeleteMarkedQuestion, "2")}, {del + "a.txt", del + "b.txt"}, {}},
        {"two files, No asks for each", {"a.txt", "b.txt"}, {}, true, {IDNO, IDYES, IDNO},
         {text(res::kStrDeleteMarkedQuestion, "2"), text(res::kStrDeleteFileQuestion, "a.txt"),
          text(res::kStrDeleteFileQuestion, "b.txt")},
         {del + "a.txt", "b.txt"}, {"b.txt"}},
        {"Cancel for one file ends the walk", {"a.txt", "b.txt", "c.txt"}, {}, true, {IDNO, IDCANCEL},
         {text(res::kStrDeleteMarkedQuestion, "3"), text(res::kStrDeleteFileQuestion, "a.txt")},
         {"a.txt", "b.txt", "c.txt"}, {"a.txt", "b.txt", "c.txt"}},
        {"Cancel to all deletes nothing", {"a.txt", "b.txt"}, {}, true, {IDCANCEL},
         {text(res::kStrDeleteMarkedQuestion, "2")}, {"a.txt", "b.txt"}, {"a.txt", "b.txt"}},
        {"an empty folder needs no more questions", {"e/"}, {}, false, {IDOK},
         {text(res::kStrDeleteFileQuestion, "e")}, {fdel + "e"}, {}},
        {"Yes empties a folder, read-only files too", {"e/", "e/r.txt", "e/s/t.txt"}, {"e/r.txt"}, false,
         {IDOK, IDYES}, {text(res::kStrDeleteFileQuestion, "e"), text(res::kStrDeleteFolderFilesQuestion, "e")},
         {fdel + "e"}, {}},
        {"Cancel leaves a folder and goes on", {"e/", "e/x.txt", "f.txt"}, {}, true, {IDYES, IDCANCEL},
         {text(res::kStrDeleteMarkedQuestion, "2"), text(res::kStrDeleteFolderFilesQuestion, "e")},
         {del + "f.txt", "e"}, {"e", "e/x.txt"}},
        {"No asks for each file, keeps read-only files and says so", {"e/", "e/r.txt", "e/w.txt"}, {"e/r.txt"},
         false, {IDOK, IDNO, IDYES, IDOK, IDYES, IDYES},
         {text(res::kStrDeleteFileQuestion, "e"), text(res::kStrDeleteFolderFilesQuestion, "e"),
          text(res::kStrDeleteAllFiles, ""), text(res::kStrCannotDelete, "C:\\d\\e\\r.txt"),
          text(res::kStrDeleteAllFiles, ""), text(res::kStrUndeletableFiles)},
         {"e"}, {"e", "e/r.txt"}},
        {"a read-only file cannot be deleted", {"r.txt"}, {"r.txt"}, false, {IDOK, IDOK},
         {text(res::kStrDeleteFileQuestion, "r.txt"), text(res::kStrCannotDelete, "C:\\d\\r.txt")}, {"r.txt"},
         {"r.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read-only leftovers of the last case go too: on POSIX, removing a file needs write
        // access to its folder, not to the file.
        std::filesystem::remove_all(home / "d");
        folder("d");
        for (const std::string& f : c.files) {
            // A folder has to be listed before the files in it, because mkdir makes a single
            // level.
            if (f.back() == '/') ::mkdir(d(f).c_str(), 0755);
            else file("d/" + f, "x");
        }
        // Protection comes last, after every file has its contents.
        for (const std::string& f : c.readOnly) readOnly(f);
        show();
        c.all ? markAll() : markFirst();
        // One fixture serves all the cases, so the boxes pile up. The count taken here lets the
        // check below look at this case's boxes alone.
        const std::size_t before = ui.boxes().size();
        for (int a : c.answers) ui.answerNext(a);
        pane1->OnDelete();
        const std::vector<std::string> all = boxTexts();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.boxes);
        // An answer left over would mean that an expected question was not asked, and it would be
        // taken by the next case.
        EXPECT_EQ(ui.pendingAnswers(), 0u);
        std::vector<std::string> expected = c.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sortedNames(), expected);
        for (const std::string& f : c.remaining) EXPECT_TRUE(test::hostFileExists(d(f))) << f;
        // The other half of the check: each file that was made and is not listed as remaining must
        // be gone.
        for (const std::string& f : c.files) {
            // "e/" becomes "e" here, to match the way remaining spells it.
            const std::string rel = f.back() == '/' ? f.substr(0, f.size() - 1) : f;
            if (std::find(c.remaining.begin(), c.remaining.end(), rel) == c.remaining.end()) {
                EXPECT_FALSE(test::hostFileExists(d(rel))) << rel;
            }
        }
    }
}

// Two host names whose replacement forms would share one hash suffix: two
// rows, and deleting each row deletes its own file and no other.
TEST_F(ListEntries, TwoNamesOfOneHashSuffixAreTwoRowsThatEachDeleteTheirOwnFile) {
    // The byte 0xFF does not occur in UTF-8, so neither name can be shown as it is and both get a
    // replacement form.
    const std::string first = "\xFF\x82\xA1\xB6\xA4.txt", second = "\xFF\x84\x82\x81\x80.txt";
    file("d/" + first, "first");
    file("d/" + second, "second");
    show();
    const std::vector<std::string> rows = pane1->names();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0], rows[1]);
    // The second name goes first, while the first file is still there to be hit by mistake. The
    // next pass then deletes the first.
    for (const std::string& name : {second, first}) {
        SCOPED_TRACE(name);
        // Rows are found by the shown form, not by the raw bytes, and looked up again on each pass
        // because a deletion changes the list.
        const int row = pane1->rowOf(shownName(name));
        ASSERT_GT(row, 0);
        pane1->cursor_index = row;
        // The mark is set by hand along with the cursor, so that exactly this row is picked
        // without any key presses.
        pane1->entry_marked[static_cast<std::size_t>(row)] = 1;
        ui.answerNext(IDOK);
        pane1->OnDelete();
        EXPECT_FALSE(test::hostFileExists(d(name)));
        if (name == second) {
            EXPECT_EQ(test::readHostFile(d(first)), "first") << "the other file stays";
        }
    }
}

TEST_F(ListEntries, BulkPatternsReplaceInEveryMarkedName) {
    // The pattern's first character is its separator, so both spellings mean "old becomes new":
    // old1.txt turns into new1.txt. keep.txt is marked as well but has no "old" in it, so it keeps
    // its name.
    for (const char* pattern : {":old:new", "/old/new"}) {
        SCOPED_TRACE(pattern);
        std::filesystem::remove_all(home / "d");
        folder("d");
        // Each file holds its own first name, which later tells which file ended up under which
        // name.
        for (const char* n : {"old1.txt", "old2.txt", "keep.txt"}) file(std::string("d/") + n, n);
        show();
        markAll();
        prompt.edit = [pattern](filelist::RenameFields& f) { f.name = pattern; };
        pane1->OnRename();
        // With several entries marked there is no single name to offer, so the dialog shows this
        // filler.
        EXPECT_EQ(prompt.shown.back().name, "******");
        EXPECT_EQ(pane1->names(), (std::vector<std::string>{"keep.txt", "new1.txt", "new2.txt"}));
        EXPECT_EQ(test::readHostFile(d("new1.txt")), "old1.txt");
        EXPECT_EQ(test::readHostFile(d("keep.txt")), "keep.txt");
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ListEntries, ABulkRenameOntoAnExistingNameIsRefusedAndBothFilesStay) {
    file("d/ab.txt", "A");
    file("d/cb.txt", "C");
    show();
    markAll();
    // "a becomes c" turns ab.txt into cb.txt, which is taken. cb.txt itself has no "a", so just
    // one refusal is expected.
    prompt.edit = [](filelist::RenameFields& f) { f.name = ":a:c"; };
    ui.answerNext(IDOK);
    pane1->OnRename();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, text(res::kStrNotRenamed, "ab.txt -> cb.txt"));
    EXPECT_EQ(test::readHostFile(d("ab.txt")), "A");
    EXPECT_EQ(test::readHostFile(d("cb.txt")), "C");
    EXPECT_EQ(pane1->names(), (std::vector<std::string>{"ab.txt", "cb.txt"}));
}

TEST_F(ListEntries, ASingleRenameNeverReplacesAndRefusesInvalidNames) {
    file("d/a.txt", "A");
    file("d/b.txt", "B");
    show();
    // A name in use, the parent folder, a path with a backslash, an empty name and a path with a
    // slash. "x/y" does not begin with a separator, so it is no bulk pattern but a single name to
    // be refused.
    for (const char* target : {"b.txt", "..", "sub\\x.txt", "", "x/y"}) {
        SCOPED_TRACE(target);
        markFirst();
        prompt.edit = [target](filelist::RenameFields& f) { f.name = target; };
        // Each refusal brings up one box, so each pass queues one answer.
        ui.answerNext(IDOK);
        pane1->OnRename();
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text, res::LoadString(res::kStrCannotRename));
        EXPECT_EQ(ui.boxes().back().caption, "Rename");
        EXPECT_EQ(test::readHostFile(d("a.txt")), "A");
        EXPECT_EQ(test::readHostFile(d("b.txt")), "B");
    }
    // The same entry still takes a good name after all the refusals. No answer is queued, as a
    // rename that works asks nothing.
    markFirst();
    prompt.edit = [](filelist::RenameFields& f) { f.name = "z.txt"; };
    pane1->OnRename();
    EXPECT_EQ(test::readHostFile(d("z.txt")), "A");
    EXPECT_EQ(pane1->names(), (std::vector<std::string>{"b.txt", "z.txt"}));
    // The new name has to reach the pane's titles too, not just names().
    EXPECT_NE(std::find(pane1->titles.begin(), pane1->titles.end(), "z.txt"), pane1->titles.end());
}

TEST_F(ListEntries, EncThenDecRoundTripsANameWithAKeyAndNeedsOne) {
    file("d/plain.txt", "P");
    show();
    markFirst();
    // "@Enc" typed as the name is a command to encipher the present name. Without a key it ends in
    // a message and the file keeps its name.
    prompt.edit = [](filelist::RenameFields& f) { f.name = "@Enc"; };
    ui.answerNext(IDOK);
    pane1->OnRename();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(res::kStrNoCipherKey));
    EXPECT_TRUE(test::hostFileExists(d("plain.txt")));

    // The edit set above still answers "@Enc", so this second try differs from the first in
    // nothing but the key.
    doc->sys_val[kSysCipherKey] = "user0000ABCD1234";
    markFirst();
    pane1->OnRename();
    EXPECT_FALSE(test::hostFileExists(d("plain.txt")));
    // The list shows the readable name with "@Enc" before the extension, while the name on disk is
    // the enciphered one checked below.
    ASSERT_EQ(pane1->names(), std::vector<std::string>{"plain@Enc.txt"});
    std::vector<std::string> stored;
    for (const auto& e : std::filesystem::directory_iterator(home / "d")) stored.push_back(e.path().filename());
    ASSERT_EQ(stored.size(), 1u);
    // Searching backwards from position 0 can match at the very start only, so this tests for a
    // prefix.
    EXPECT_EQ(stored[0].rfind("#~$_", 0), 0u);
    EXPECT_EQ(stored[0].substr(stored[0].size() - 4), ".txt");

    markFirst();
    // "@Dec" undoes it from the listed row. The contents are still "P" afterwards, so it was the
    // name that went through the cipher.
    prompt.edit = [](filelist::RenameFields& f) { f.name = "@Dec"; };
    pane1->OnRename();
    EXPECT_EQ(pane1->names(), std::vector<std::string>{"plain.txt"});
    EXPECT_EQ(test::readHostFile(d("plain.txt")), "P");
    // Still the one box about the missing key: neither of the later renames raised another.
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(ListEntries, TheRenameDialogSetsTimesAndReadOnlyByItsRules) {
    const std::int64_t t0 = localTime(2020, 5, 6, 7, 8, 9);
    struct Case {
        const char* what;
        bool all;                   // two files marked, else one
        bool readOnlyBefore;
        // A null edit confirms the dialog as it was shown.
        std::function<void(filelist::RenameFields&)> edit;
        std::int64_t time;          // of every marked file after
        bool readOnlyAfter;
    };
    // A zero field means different things by count. For one file the fields come filled from its
    // own time, so a month or day of 0 gives time 0. For several files they come as 0, and leaving
    // them so keeps each file's time. Since one file's fields are filled in, changing just the
    // year to 2010 gives 2010-05-06 07:08:09. The year 2040 lies past the end of signed 32-bit
    // seconds in January 2038.
    const Case cases[] = {
        {"one file keeps its time to the second", false, false, nullptr, t0, false},
        {"one file with month 0 falls back to the first moment of 1970", false, false,
         [](filelist::RenameFields& f) { f.month = 0; }, 0, false},
        {"one file with day 0 falls back as well", false, false, [](filelist::RenameFields& f) { f.day = 0; }, 0,
         false},
        {"a date beyond 2038 is a date", false, false, [](filelist::RenameFields& f) { f.year = 2040; },
         localTime(2040, 5, 6, 7, 8, 9), false},
        {"several files keep their times with the fields at 0", true, false, nullptr, t0, false},
        {"several files take a typed date", true, false,
         [](filelist::RenameFields& f) {
             // All six are set, because with several files marked there is no date to start from.
             f.year = 2001, f.month = 2, f.day = 3, f.hour = 4, f.minute = 5, f.second = 6;
         },
         localTime(2001, 2, 3, 4, 5, 6), false},
        {"read-only stays with keep-attributes and the new time is written", false, true,
         [](filelist::RenameFields& f) {
             // read_only is left as offered here; the file must stay protected and still take the
             // new time.
             f.keep_attributes = 1;
             f.year = 2010;
         },
         localTime(2010, 5, 6, 7, 8, 9), true},
        {"the read-only check sets it", false, false, [](filelist::RenameFields& f) { f.read_only = 1; }, t0, true},
        {"the read-only check cleared clears it", false, true, [](filelist::RenameFields& f) { f.read_only = 0; }, t0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home / "d");
        folder("d");
        for (const char* n : {"a.txt", "b.txt"}) {
            test::setHostTime(file(std::string("d/") + n, n), t0);
            // chmod does not touch the modification time, so t0 survives it.
            if (c.readOnlyBefore) readOnly(n);
        }
        show();
        c.all ? markAll() : markFirst();
        // Calling an empty std::function throws, hence the test for cases without an edit. c is
        // captured by reference, which holds because the rename runs within the same pass.
        prompt.edit = [&c](filelist::RenameFields& f) {
            if (c.edit) c.edit(f);
        };
        pane1->OnRename();
        const filelist::RenameFields& shown = prompt.shown.back();
        // The offered fields are compared for a single file, where they come from a.txt itself.
        if (!c.all) {
            EXPECT_EQ(shown.name, "a.txt");
            EXPECT_EQ(shown.read_only, c.readOnlyBefore ? 1 : 0);
            EXPECT_EQ(std::vector<int>({shown.year, shown.month, shown.day, shown.hour, shown.minute, shown.second}),
                      (std::vector<int>{2020, 5, 6, 7, 8, 9}));
        }
        EXPECT_EQ(hostTime(d("a.txt")), c.time);
        EXPECT_EQ(hostReadOnly(d("a.txt")), c.readOnlyAfter);
        EXPECT_EQ(hostTime(d("b.txt")), c.all ? c.time : t0) << "an unmarked file is left alone";
        ::chmod(d("a.txt").c_str(), 0644);
        ::chmod(d("b.txt").c_str(), 0644);
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ListEntries, NewFilesAndFoldersNeverReplaceWhatIsThere) {
    file("d/a.txt", "keep me");
    show();
    markFirst();
    // Plays the text typed at the name prompt.
    pane1->window.answer = "a.txt";
    ui.answerNext(IDOK);
    pane1->OnNewFile();
    EXPECT_EQ(ui.boxes().back().text, text(res::kStrNameExists, "a.txt"));
    EXPECT_EQ(test::readHostFile(d("a.txt")), "keep me");

    pane1->window.answer = "new.txt";
    pane1->OnNewFile();
    EXPECT_EQ(pane1->window.prompts.back(), res::LoadString(res::kStrNewFileName));
    EXPECT_TRUE(test::hostFileExists(d("new.txt")));
    EXPECT_EQ(test::readHostFile(d("new.txt")), "");
    ASSERT_FALSE(opens.opens.empty());
    // The new file is opened straight away, by its path on C: and not by its host path.
    EXPECT_EQ(opens.opens.back().path, "C:\\d\\new.txt");
    EXPECT_EQ(pane1->names(), (std::vector<std::string>{"a.txt", "new.txt"}));

    pane1->window.answer = "sub";
    pane1->OnNewFolder();
    EXPECT_EQ(pane1->window.prompts.back(), res::LoadString(res::kStrNewFolderName));
    EXPECT_TRUE(std::filesystem::is_directory(d("sub")));
    // The name now belongs to a file, and that blocks a folder of the same name just as it blocks
    // a second file.
    pane1->window.answer = "a.txt";
    ui.answerNext(IDOK);
    pane1->OnNewFolder();
    EXPECT_EQ(ui.boxes().back().text, text(res::kStrNameExists, "a.txt"));
    EXPECT_EQ(test::readHostFile(d("a.txt")), "keep me");

    pane1->window.answer.reset();  // Cancel
    // A cancelled prompt has to end quietly, so the number of boxes must not change.
    const std::size_t boxes = ui.boxes().size();
    pane1->OnNewFolder();
    EXPECT_EQ(ui.boxes().size(), boxes);
}

// Drive C: with the label DATA; relabelling needs privilege the program
// never has.
struct LabelledDrive : filelist::VolumeSource {
    bool exists(char letter) const override { return letter == 'C'; }
    // Answers for C: alone. The label is what the drive list puts after the letter, giving the row
    // "C: DATA".
    std::optional<filelist::DriveVolume> volume(char letter) const override {
        if (letter != 'C') return std::nullopt;
        return filelist::DriveVolume{"DATA", "ext4", DRIVE_FIXED, 1, 2};
    }
};

TEST_F(ListEntries, OnTheDriveListRenameEditsTheLabelAndSaysWhenItCannotBeSet) {
    LabelledDrive drives;
    show();
    // Set before the drive list is opened, so that its rows come from this source and not from the
    // machine's real drives.
    pane1->volumes = &drives;
    pane1->OnDriveList();
    const int row = pane1->rowOf("C: DATA");
    ASSERT_GT(row, 0);
    // Goes to the row by keys, from the first entry downwards, until the cursor stands on it.
    press(VK_HOME);
    while (pane1->cursor_index < row) press(VK_DOWN);
    prompt.edit = [](filelist::RenameFields& f) { f.name = "WORK"; };
    ui.answerNext(IDOK);
    pane1->OnRename();
    // The dialog offers the label alone, without the "C: " in front of it in the row.
    EXPECT_EQ(prompt.shown.back().name, "DATA");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(res::kStrCannotRename));
    // After the refusal the row still shows the old label.
    EXPECT_EQ(pane1->name(row), "C: DATA");
}

}  // namespace
