/*
 * Exercises the document object on its own, with panes, message boxes and file opening replaced by
 * recorders that the tests read afterwards. The first group covers the start values, the updates
 * sent to attached panes, the question on closing, emptying, buffer growth and reload. The second
 * group is about the settings files, which the document saves in its destructor: a test sets
 * fields inside an inner block, lets the block end, and then looks at the files or loads them
 * through a second document. That save depends on settings_loaded, no_autosave and win_height, so
 * a test that expects a save must meet all three conditions first.
 */
#include "doc/doc_state.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc_fixture.h"

#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/frame_probe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using test::DocFixture;

// A pane that records the order of updates and what the document asked.
struct RecordingView : doc::DocView {
    std::vector<std::string>* log;
    std::string name;
    // Must be set before the first update, since OnUpdate reads the document's mode through it
    // without a check.
    CPkdDoc* doc = nullptr;
    // Plays a text pane whose user chose Cancel: the document raises save_query to 1 before the
    // update, and a pane refuses the close by putting it back to 0.
    bool cancelSaveQuery = false;
    RecordingView(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void OnUpdate() override {
        log->push_back(seen(name, doc->update_mode));
        if (cancelSaveQuery && doc->save_query == 1) doc->save_query = 0;
    }
    // A log line: the pane and the update mode it saw.
    static std::string seen(const std::string& pane, int mode) { return pane + ":" + std::to_string(mode); }
};

// Keeps each path and mode the document asks to open, in call order, and opens nothing.
struct FakeServices : doc::DocServices {
    std::vector<std::pair<std::string, int>> opened;
    void OpenFileByType(const std::string& path, int mode) override { opened.emplace_back(path, mode); }
    void OpenAddress(const std::string&) override {}
};

using DocCoreTest = DocFixture;

TEST_F(DocCoreTest, ConstructionValuesThatOtherPanesRelyOn) {
    CPkdDoc doc(&ui, "");
    EXPECT_EQ(g_doc, &doc);
    EXPECT_EQ(doc.sclic, 1);
    EXPECT_EQ(doc.fshell, 1);
    EXPECT_EQ(doc.vrule, 1);
    EXPECT_EQ(doc.rtf_view, 1);
    EXPECT_EQ(doc.media_state, -1);
    EXPECT_EQ(doc.block_width, -1);
    EXPECT_EQ(doc.txtsiz_file, -1);
    EXPECT_EQ(doc.tblsiz_file, -1);
    EXPECT_EQ(doc.img_zoom, 5);
    EXPECT_EQ(doc.meas_scale, 200);
    EXPECT_EQ(doc.mark_color, RGB(1, 127, 127));
    EXPECT_EQ(doc.sep_char, '0');
    EXPECT_EQ(doc.bttlht, 18);
    EXPECT_EQ(doc.sttlht, 12);
    EXPECT_EQ(doc.n_tab, 8);
    EXPECT_EQ(doc.page_lines, 1000);
    EXPECT_EQ(doc.screen_lines, 32);
    EXPECT_EQ(doc.flist, 9001);
    EXPECT_EQ(doc.fhold, 19000);
    EXPECT_EQ(doc.html_conv, 1);
    EXPECT_EQ(doc.img_state.size, 196);
    for (int mark : doc.img_marks) EXPECT_EQ(mark, -1);
    EXPECT_EQ(doc.text_browser, 0);
    EXPECT_EQ(doc.settings_loaded, 0);
    EXPECT_EQ(doc.open_mtime, 0);
    // The text buffer: 90,000 bytes, empty text.
    EXPECT_EQ(doc.text_cap, 90000);
    EXPECT_EQ(doc.text_buf.size(), 90000u);
    EXPECT_EQ(doc.text_len, 0);
    EXPECT_EQ(doc.text_buf[0], 0);
    // Fixed texts and the name lists of 8 bytes a name.
    EXPECT_EQ(doc.clr_codes, "REBLBRGRPRGYPNYLSKYGCYORBKWTLG");
    EXPECT_EQ(doc.clr_letters, "rftgvapyslcobwh");
    // The names are packed without separators, so name n starts at byte 8 * n: 16 colour names
    // take 128 bytes and 7 background names take 56.
    EXPECT_EQ(doc.clr_names.size(), 16u * 8);
    EXPECT_EQ(doc.back_names.size(), 7u * 8);
    EXPECT_EQ(doc.clr_names, res::LoadString(264));
    EXPECT_EQ(doc.item_names, res::LoadString(266));
    for (const std::string& ext : doc.picture_file) EXPECT_EQ(ext, "    ");
    // Big tables start cleared.
    EXPECT_EQ(doc.table_grid.size(), std::size_t{2000} * 100);
    EXPECT_EQ(doc.cmp_size.size(), 9000u);
    EXPECT_FALSE(doc.prog_dir.empty());
    // Callers add the backslash themselves, as in prog_dir + "\\Pelkad.sys"; a closing one here
    // would double it.
    EXPECT_NE(doc.prog_dir.back(), '\\');
    // The layout values sit inside posi.
    doc.win_height = 77;
    // win_height and posi[5] are one storage, so writing either changes the other. Moving an entry
    // of posi would therefore also move a named layout value.
    EXPECT_EQ(doc.posi[5], 77);
}

// Each pane logs the mode it saw, so the log proves both the order of the calls and that the mode
// was set before the first pane ran.
TEST_F(DocCoreTest, ViewUpdateReachesEveryPaneInAttachOrder) {
    CPkdDoc doc(&ui, "");
    std::vector<std::string> log;
    RecordingView list1(&log, "list1"), list2(&log, "list2"), text(&log, "text");
    for (RecordingView* v : {&list1, &list2, &text}) {
        v->doc = &doc;
        doc.AddView(v);
    }
    doc.AddView(&list1);  // attaching twice keeps one entry
    doc.RequestRedisplay();
    const auto rebuilt = [](const char* pane) { return RecordingView::seen(pane, doc::kUpdateListRebuild); };
    EXPECT_EQ(log, (std::vector<std::string>{rebuilt("list1"), rebuilt("list2"), rebuilt("text")}));
    doc.RemoveView(&list2);
    log.clear();
    // UpdateAllViews sets no mode of its own: the panes still see the list rebuild left by
    // RequestRedisplay. A caller that wants another kind of update has to set update_mode first.
    doc.UpdateAllViews();
    EXPECT_EQ(log, (std::vector<std::string>{rebuilt("list1"), rebuilt("text")}));
}

// Closing passes two gates. The panes are updated with save_query raised, and one that clears it
// stops the close; only then is the clock shift asked about, where OK closes and Cancel does not.
TEST_F(DocCoreTest, SaveModifiedFollowsTheTextPaneAndTheClockShift) {
    struct Case {
        bool paneCancels;
        bool clockShifted;
        int answer;  // 0: no box expected
        BOOL closes;
    } cases[] = {
        {false, false, 0, TRUE},
        {true, false, 0, FALSE},
        {false, true, platform::IDOK, TRUE},
        {false, true, platform::IDCANCEL, FALSE},
        {true, true, 0, FALSE},  // the pane's Cancel wins before the clock question
    };
    for (const Case& c : cases) {
        platform::ScriptedUiServices boxes;
        // A box without a scripted answer fails the test at once, which is how the rows with
        // answer 0 prove that nothing was asked.
        boxes.onUnexpected = [](const auto& box) { ADD_FAILURE() << "unexpected box " << box.text; };
        CPkdDoc doc(&boxes, "");
        test::FrameProbe frame;
        frame.clock_shift = c.clockShifted ? 1 : 0;
        std::vector<std::string> log;
        RecordingView text(&log, "text");
        text.doc = &doc;
        text.cancelSaveQuery = c.paneCancels;
        doc.AddView(&text);
        if (c.answer) boxes.answerNext(c.answer);
        EXPECT_EQ(doc.SaveModified(), c.closes) << c.paneCancels << c.clockShifted << c.answer;
        // The pane is asked exactly once in every row, also when the clock question follows.
        EXPECT_EQ(log, std::vector<std::string>{RecordingView::seen("text", doc::kUpdateText)});
        // The request does not outlast the call, whichever way it ended; otherwise a later
        // ordinary update would look like another close.
        EXPECT_EQ(doc.save_query, 0);
        EXPECT_EQ(boxes.boxes().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(boxes.boxes()[0].text, res::LoadStr(res::kStrClockShifted));
        }
    }
}

// Emptying needs doc_state to say a file is shown, and it touches only the active side. With
// active_side 1, cur_path_1 is cleared and cur_path_2 stays, so the other list keeps its
// selection.
TEST_F(DocCoreTest, NewDocumentEmptiesOnlyAShownFile) {
    CPkdDoc doc(&ui, "");
    std::snprintf(doc.text_buf.data(), 10, "abc");
    doc.text_len = 3;
    doc.active_side = 1;
    doc.cur_path_1 = "C:\\a.txt";
    doc.cur_path_2 = "C:\\b.txt";
    EXPECT_EQ(doc.OnNewDocument(), TRUE);
    EXPECT_EQ(doc.text_len, 3);  // nothing shown: nothing emptied
    doc.doc_state = doc::kDocFileShown;
    EXPECT_EQ(doc.OnNewDocument(), TRUE);
    EXPECT_EQ(doc.text_len, 0);
    EXPECT_EQ(doc.text_buf[0], 0);
    EXPECT_EQ(doc.cur_path_1, "");
    EXPECT_EQ(doc.cur_path_2, "C:\\b.txt");
}

// Growing copies the text into the larger buffer and moves text_cap along with its size. A smaller
// request succeeds and changes nothing, and a negative one returns false with the text and
// capacity as they were.
TEST_F(DocCoreTest, GrowTextBufKeepsContentAndRefusesImpossibleSizes) {
    CPkdDoc doc(&ui, "");
    std::snprintf(doc.text_buf.data(), 10, "abc");
    ASSERT_TRUE(doc.GrowTextBuf(200000));
    EXPECT_EQ(doc.text_cap, 200000);
    EXPECT_EQ(doc.text_buf.size(), 200000u);
    EXPECT_STREQ(doc.text_buf.data(), "abc");
    EXPECT_TRUE(doc.GrowTextBuf(100));  // never shrinks
    EXPECT_EQ(doc.text_cap, 200000);
    EXPECT_FALSE(doc.GrowTextBuf(-1));
    EXPECT_EQ(doc.text_cap, 200000);
    EXPECT_STREQ(doc.text_buf.data(), "abc");
}

// The first reload has no temporary image and falls back to the path of side 2. The second finds
// img_tmp_path set and prefers it, although cur_path_2 is still there.
TEST_F(DocCoreTest, ReloadOpensTheTemporaryImageElseTheActivePath) {
    CPkdDoc doc(&ui, "");
    FakeServices services;
    doc.services = &services;
    doc.active_side = 2;
    doc.cur_path_2 = "C:\\b.png";
    doc.ReloadDocument();
    doc.img_tmp_path = "C:\\TMP\\x.bmp";
    doc.ReloadDocument();
    using Opened = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(services.opened, (Opened{{"C:\\b.png", 0}, {"C:\\TMP\\x.bmp", 0}}));
}

// --- Exit-time save ---

using ExitSaveTest = DocFixture;

// The save needs all three: settings_loaded at 9, no_autosave at 0 and a window higher than 50.
// The rows with 51 and 50 pin that limit from both sides.
TEST_F(ExitSaveTest, SettingsAreWrittenOnlyUnderTheFullCondition) {
    struct Case {
        int loaded;
        int noAutosave;
        int winHeight;
        bool written;
    } cases[] = {
        {9, 0, 690, true},
        {9, 0, 51, true},
        {9, 0, 50, false},  // a collapsed window is not remembered
        {9, 1, 690, false}, // started on a file
        {0, 0, 690, false}, // settings never read: the user's files stay
    };
    for (const Case& c : cases) {
        test::TempDir home;
        // Each case gets its own empty settings folder, so files from an earlier row cannot count
        // as written. The document has to be destroyed while this setting is still in force, which
        // the inner block ensures.
        test::ScopedEnv env("DUOPAN_HOME", home.path());
        {
            CPkdDoc doc(&ui, "");
            doc.settings_loaded = c.loaded;
            doc.no_autosave = c.noAutosave;
            doc.win_height = c.winHeight;
        }
        // `written` needs both files and `any` needs one. Comparing both with the expected value
        // also rejects a save that leaves only one of the two.
        bool written = test::hostFileExists(home / "Pelkad.sys") && test::hostFileExists(home / "Pelkad.inf");
        bool any = test::hostFileExists(home / "Pelkad.sys") || test::hostFileExists(home / "Pelkad.inf");
        EXPECT_EQ(written, c.written) << c.loaded << " " << c.noAutosave << " " << c.winHeight;
        EXPECT_EQ(any, c.written);
    }
}

TEST_F(ExitSaveTest, FailedStartLeavesTheUsersFilesUntouched) {
    test::writeHostFile(progFile("Pelkad.sys"), "user's own");
    test::writeHostFile(progFile("Pelkad.inf"), "user's own");
    {
        CPkdDoc doc(&ui, "");
        // The height alone would allow a save; what holds it back is that the settings were never
        // loaded.
        doc.win_height = 690;
    }
    EXPECT_EQ(test::readHostFile(progFile("Pelkad.sys")), "user's own");
    EXPECT_EQ(test::readHostFile(progFile("Pelkad.inf")), "user's own");
}

// The layout values the destructor packs, read back by a second document.
struct Layout {
    // The fields follow the order of the assignments in the test below; posi1 is the single number
    // they are expected to be packed into.
    int listSplit, sort1, autoFlag, textBrowser, rtfView, sort2;
    int posi1;
};

// The expected numbers can be read digit by digit. In 6651 the thousands are sort_2 (6) and the
// tens sort_1 (5); the hundreds agree with auto_flag + 2 * text_browser + 4 * rtf_view, here 0 + 2
// + 4. In the third row sort_2 13 is stored as 3, and auto_flag 7 counts as 0, which gives 3023.
// In the last row the hundreds are 1 + 0 + 4, which gives 500.
TEST_F(ExitSaveTest, Posi1PacksTheLayoutAndDropsPendingMarks) {
    const Layout cases[] = {
        {doc::kLayoutListsWithText, 5, 0, 1, 1, 6, 6651},
        {doc::kLayoutListsWithText, 15, 0, 1, 1, 6, 6651},  // a pending sort_1 of 15 is stored as 5
        {doc::kLayoutVerticalTextOnly, 2, 7, 0, 0, 13, 3023}, // pending list_split and sort_2; auto_flag out of range
        {-4, 0, 1, 0, 1, 0, 500},
    };
    for (const Layout& c : cases) {
        test::TempDir home;
        test::ScopedEnv env("DUOPAN_HOME", home.path());
        {
            CPkdDoc doc(&ui, "");
            // Loading comes before the assignments, because a later load would overwrite the
            // layout values under test. It also gives the window a height that lets the exit save
            // run.
            doc.LoadSettings();
            doc.settings_loaded = 9;
            doc.list_split = c.listSplit;
            doc.sort_1 = c.sort1;
            doc.auto_flag = c.autoFlag;
            doc.text_browser = c.textBrowser;
            doc.rtf_view = c.rtfView;
            doc.sort_2 = c.sort2;
        }
        CPkdDoc reader(&ui, "");
        reader.LoadSettings();
        // The raw packed number is compared, not the fields unpacked from it, so a packing and an
        // unpacking that are wrong in the same way cannot hide each other.
        EXPECT_EQ(reader.posi[1], c.posi1) << c.sort1;
    }
}

TEST_F(ExitSaveTest, SideViewSavesTheNormalRectangleLessTheSlotOffsets) {
    {
        CPkdDoc doc(&ui, "");
        doc.LoadSettings();
        doc.settings_loaded = 9;
        doc.inst_no = 6;  // 6 AND 3 is 2
        // In side view the saved place comes from norm_rect and not from the window's present
        // position.
        doc.side_view = 2;
        doc.norm_rect = RECT{200, 150, 1000, 850};
        doc.line_sp_lead = 1;
        doc.auto_view = 1;
        doc.dir_sort = 12;
        doc.cur_dir_1 = "C:\\work";
        doc.cur_dir_2 = "D:\\tmp";
    }
    CPkdDoc reader(&ui, "");
    reader.LoadSettings();
    // Slot 2 takes 30 off the left and 40 off the top, so 200 and 150 are stored as 170 and 110.
    // The size is not shifted: 1000 - 200 is 800 and 850 - 150 is 700.
    EXPECT_EQ(reader.win_left, 200 - 30);
    EXPECT_EQ(reader.win_top, 150 - 40);
    EXPECT_EQ(reader.win_width, 800);
    EXPECT_EQ(reader.win_height, 700);
    // line_sp_lead and auto_view, both 1, come back joined in this one value.
    EXPECT_EQ(reader.txfmode, 3);
    // Kept as 12: the reduction that turns a sort_1 of 15 into 5 does not apply to dir_sort.
    EXPECT_EQ(reader.dir_sort, 12);
    EXPECT_EQ(reader.cur_dir_1, "C:\\work");
    EXPECT_EQ(reader.cur_dir_2, "D:\\tmp");
}

// --- Settings files that are there but cannot be read ---

// How a test makes a settings file unreadable. Access bits stop ordinary
// users only; a link to a folder opens, then fails at the read, for root
// as well.
enum class Unreadable { NoAccess, LinkToFolder };

// Runs each test once for each way of blocking a file. block() and found() belong together: as
// long as nobody replaces the file between them, they return the same text. For a file without
// access bits that is its contents, for a link its target.
class UnreadableSettingsTest : public DocFixture, public ::testing::WithParamInterface<Unreadable> {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        if (GetParam() == Unreadable::NoAccess && geteuid() == 0)
            GTEST_SKIP() << "root reads a file without access bits";
    }

    // Makes the settings file unreadable; returns what found() must report
    // while it is left alone.
    std::string block(const std::string& name) {
        const std::string path = progFile(name);
        if (GetParam() == Unreadable::NoAccess) {
            // The bytes must be read before the access bits go; afterwards this process could not
            // read them either.
            std::string bytes = test::readHostFile(path);
            EXPECT_EQ(chmod(path.c_str(), 0), 0);
            return bytes;
        }
        const std::string folder = path + ".d";
        EXPECT_EQ(mkdir(folder.c_str(), 0700), 0);
        // The link can only be made once the name is free, since symlink fails on an existing one.
        std::remove(path.c_str());
        EXPECT_EQ(symlink(folder.c_str(), path.c_str()), 0);
        return "-> " + folder;
    }

    // The file's bytes (readable again), or the target of the link.
    std::string found(const std::string& name) {
        const std::string path = progFile(name);
        if (GetParam() == Unreadable::NoAccess) {
            // This gives the access back, so the file is no longer blocked after the call; use
            // found() only once the document under test is gone.
            EXPECT_EQ(chmod(path.c_str(), 0600), 0);
            return test::readHostFile(path);
        }
        char target[4096];
        ssize_t n = readlink(path.c_str(), target, sizeof target);
        // readlink adds no closing zero, so the length comes from its result. It fails on an
        // ordinary file, so a save that replaced the link shows up as "not a link".
        return n < 0 ? "not a link" : "-> " + std::string(target, static_cast<std::size_t>(n));
    }
};

TEST_P(UnreadableSettingsTest, ExitSaveKeepsTheFilesAndTheUserIsToldOnce) {
    {
        CPkdDoc writer(&ui, "");
        writer.LoadSettings();
        // Entries that differ from the defaults, so that the document below shows by its values
        // whether it read the file or fell back.
        writer.sys_val[2] = "C:\\mine\\word.exe";
        writer.sys_val[29] = "own-key-entry";
        writer.ontitle = RGB(1, 2, 3);
        writer.SaveSysSettings();
        writer.SaveInfSettings();
    }
    const std::string sys = block("Pelkad.sys");
    const std::string inf = block("Pelkad.inf");
    // One answer is queued for two blocked files: a single box has to name both.
    ui.answerNext(platform::IDOK);
    {
        CPkdDoc doc(&ui, "");
        doc.EnsureSettingsLoaded(0);
        EXPECT_EQ(doc.sys_val[29], "TOMBALUX");  // the defaults serve this run
        doc.LoadSettings();                      // a reload tells nothing new
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_NE(ui.boxes()[0].text.find(doc.prog_dir + "\\Pelkad.sys"), std::string::npos);
        EXPECT_NE(ui.boxes()[0].text.find(doc.prog_dir + "\\Pelkad.inf"), std::string::npos);
        // Without this check the untouched files could be explained by a window too small to be
        // saved, and the test would prove nothing about unreadable files.
        EXPECT_GT(doc.win_height, 50);  // the exit-time save condition holds
    }
    // Counted again after the destructor, which must skip the files without a second message.
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(found("Pelkad.sys"), sys);
    EXPECT_EQ(found("Pelkad.inf"), inf);
}

TEST_P(UnreadableSettingsTest, AFileACommandWroteIsSavedAgainAtExit) {
    test::writeHostFile(progFile("Pelkad.sys"), "stored");
    // The result is dropped on purpose: this file is meant to be replaced, so there is nothing to
    // compare it with later.
    block("Pelkad.sys");
    ui.answerNext(platform::IDOK);
    {
        CPkdDoc doc(&ui, "");
        doc.EnsureSettingsLoaded(0);
        doc.sys_val[2] = "C:\\new\\word.exe";
        // The explicit save replaces the unreadable file. From then on the file holds this
        // document's own values, and the exit save no longer has to spare it.
        doc.SaveSysSettings();  // a list command that changes an entry
        // Set after the explicit save, so only the save in the destructor can have stored it.
        doc.cur_dir_1 = "C:\\later";
    }
    CPkdDoc reader(&ui, "");
    reader.LoadSettings();
    EXPECT_EQ(reader.sys_val[2], "C:\\new\\word.exe");
    EXPECT_EQ(reader.cur_dir_1, "C:\\later");
}

INSTANTIATE_TEST_SUITE_P(Ways, UnreadableSettingsTest,
                         ::testing::Values(Unreadable::NoAccess, Unreadable::LinkToFolder),
                         [](const ::testing::TestParamInfo<Unreadable>& way) {
                             // These become part of the test names, so they must differ from each
                             // other and hold only letters, digits or underscores.
                             return way.param == Unreadable::NoAccess ? "NoAccess" : "LinkToFolder";
                         });

}  // namespace
