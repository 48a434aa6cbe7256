#include "flist_fixture.h"

#include "doc/update_mode.h"
#include "filelist/entry_texts.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "res/string_table.h"
#include "support/run_process.h"
#include "support/zip_oracle.h"

#include <algorithm>
#include <functional>

namespace {

using Names = std::vector<std::string>;

class ListRebuild : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        for (const char* n : {"one/b.txt", "one/c.txt", "two/b.txt", "two/c.txt"}) file(n, "x");
        folder("one/sub");
        doc->sort_1 = doc->sort_2 = 5;  // names ascending on both sides
        start("C:\\one", "C:\\two");
    }
    // A click on a row, as the mouse handler leaves it.
    static void click(test::TestPane& pane, const std::string& name) {
        pane.cursor_index = pane.rowOf(name);
        pane.cur_file = pane.cur_dir + "\\" + name;
    }
};

TEST_F(ListRebuild, UpdateMode3RebuildsOnlyTheFocusedPane) {
    ASSERT_EQ(pane1->names(), (Names{"sub", "b.txt", "c.txt"}));
    file("one/a.txt");
    file("two/a.txt");
    doc->update_mode = doc::kUpdateTextAndLists;
    doc->UpdateAllViews();
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(pane2->names(), (Names{"b.txt", "c.txt"}));
}

TEST_F(ListRebuild, UpdateModes6And7RebuildBothAndTheOtherKeepsItsCursorName) {
    for (int mode : {doc::kUpdateListRebuild, doc::kUpdateAfterLoad}) {
        click(*pane2, "c.txt");
        file("two/a" + std::to_string(mode) + ".txt");  // lands before c.txt
        doc->update_mode = mode;
        doc->UpdateAllViews();
        EXPECT_EQ(pane2->rowOf("a" + std::to_string(mode) + ".txt") > 0, true) << mode;
        EXPECT_EQ(pane2->name(pane2->cursor_index), "c.txt") << mode;
    }
}

TEST_F(ListRebuild, ShowingTheSameFolderAgainPutsTheCursorOnDotDot) {
    click(*pane1, "c.txt");
    doc->cur_path_1 = pane1->cur_dir;
    doc->update_mode = doc::kUpdateTextAndLists;
    doc->UpdateAllViews();
    EXPECT_EQ(pane1->cursor_index, 0);
    EXPECT_EQ(pane1->name(0), "..");
}

TEST_F(ListRebuild, GoingUpPutsTheCursorOnTheFolderJustLeft) {
    // Into C:\one\sub, then up again, as the folder movers leave the state.
    pane1->cur_dir = doc->cur_path_1 = "C:\\one\\sub";
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    ASSERT_EQ(pane1->entry_count, 2);
    doc->cur_path_1 = pane1->prev_dir = pane1->cur_dir;
    pane1->cur_dir = "C:\\one";
    pane1->nav_flag = pane1->new_folder = 1;
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    EXPECT_EQ(pane1->name(pane1->cursor_index), "sub");
    EXPECT_EQ(pane1->titles.back(), "C:\\one\\sub");
}

TEST_F(ListRebuild, SyncMovesTheOtherPaneToTheActiveFolderOrTheDriveList) {
    pane1->OnSyncLists();
    EXPECT_EQ(pane2->cur_dir, "C:\\one");
    EXPECT_EQ(pane2->names(), (Names{"sub", "b.txt", "c.txt"}));
    pane1->drive_list_shown = 1;
    pane1->OnSyncLists();
    EXPECT_EQ(pane2->drive_list_shown, 1);
    EXPECT_EQ(pane2->name(1), "A:");
}

TEST_F(ListRebuild, SummaryRowCountsFilesAndShowsTheFilterExpression) {
    const int summary = pane1->entry_count;
    EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_3, summary), "  2");
    EXPECT_EQ(filelist::FormatSizeText(pane1->entry_size[summary], 2), "  0M001");  // 2 bytes round up to 1 KB
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), "  2 files");

    pane1->filter_1 = "B";
    pane1->filter_2 = "+zz";
    pane1->filter_3 = "!old";
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    EXPECT_EQ(pane1->names(), (Names{"sub", "b.txt"}));  // folders are never filtered
    EXPECT_EQ(pane1->name(pane1->entry_count), "([B]+[zz])&[!old]");
}

// A name filter reads the names case-folded, except the trail bytes of
// double-byte characters ("\x83\x41" is ア, its trail byte an 'A'). A
// short name folded after a long one is read as itself alone.
TEST_F(ListRebuild, NameFiltersReadNamesCaseFolded) {
    for (const char* n : {"f/ABC.txt", "f/xAbCx.doc", "f/Long_abc_Name.txt", "f/Other.txt", "f/\xE3\x82\xA2.txt",
                          "f/abc"})
        file(n);
    const struct {
        const char* filter;
        Names names;
    } cases[] = {
        {"abc", {"abc", "ABC.txt", "Long_abc_Name.txt", "xAbCx.doc"}},
        {"ABC", {"abc", "ABC.txt", "Long_abc_Name.txt", "xAbCx.doc"}},
        {"a", {"abc", "ABC.txt", "Long_abc_Name.txt", "xAbCx.doc"}},
        {"!a", {"Other.txt", "\x83\x41.txt"}},
        {"|x", {"xAbCx.doc"}},
    };
    for (const auto& c : cases) {
        pane1->filter_1 = c.filter;
        pane1->cur_dir = doc->cur_path_1 = "C:\\f";
        doc->update_mode = doc::kUpdateTextAndLists;
        pane1->OnUpdate();
        EXPECT_EQ(pane1->names(), c.names) << c.filter;
    }
}

TEST_F(ListRebuild, MoreFilesThanTheListHoldsShowPlacedOfCounted) {
    for (int i = 0; i < 6; ++i) file("one/f" + std::to_string(i));
    doc->flist = 5;  // "..", the folder, two files, the empty row
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    EXPECT_EQ(pane1->entry_count, 5);
    EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_3, 5), "  2/  8");
}

// The collection holds fhold - 1 rows, "." and ".." included: a folder
// with more entries keeps the first ones in name order and the status says
// that the list was cut; one that fits says its count.
TEST_F(ListRebuild, FolderAboveTheCollectionLimitKeepsItsFirstEntriesAndSaysItWasCut) {
    struct Case {
        int fhold;
        int subfolderView;
        Names names;
        bool cut;
    } cases[] = {
        {6, 0, {"sub", "b.txt", "c.txt"}, false},  // three entries: exactly full
        {5, 0, {"b.txt", "c.txt"}, true},          // the first two in name order
        {6, 1, {"sub", "b.txt", "c.txt"}, true},   // the sub-folder's entry is left out
    };
    file("one/sub/x.txt");
    for (const Case& c : cases) {
        doc->fhold = c.fhold;
        pane1->subfolder_view = c.subfolderView;
        doc->update_mode = doc::kUpdateTextAndLists;
        pane1->OnUpdate();
        EXPECT_EQ(pane1->names(), c.names) << c.fhold << "/" << c.subfolderView;
        const std::string status = ui.statusTexts(platform::kPaneMessage).back();
        if (c.cut) EXPECT_EQ(status, res::LoadString(res::kStrFolderListCut)) << c.fhold;
        else EXPECT_EQ(status, "  2 files") << c.fhold;
    }
}

// The placement writes or clears only the rows in use: whatever the pane
// showed before, a folder row holds nothing but its name, size and time,
// and every row after a shorter listing's summary row is empty again, as
// is the row before it.
TEST_F(ListRebuild, RowsALongerListingLeftAreEmptyAfterAShorterOne) {
    for (int i = 0; i < 40; ++i) file("long/f" + std::to_string(i) + ".dat", "xyz");
    const auto show = [&](const std::string& folder) {
        pane1->drive_list_shown = 0;
        pane1->cur_dir = doc->cur_path_1 = folder;
        doc->update_mode = doc::kUpdateTextAndLists;
        pane1->OnUpdate();
    };
    const struct Case {
        const char* before;
        std::function<void()> showBefore;
    } cases[] = {
        {"a longer folder", [&] { show("C:\\long"); }},
        {"the drive list", [&] { pane1->OnDriveList(); }},
        // Cut to the capacity: the summary row lies beyond it.
        {"a folder above the capacity", [&] { doc->flist = 8; show("C:\\long"); }},
    };
    for (const Case& c : cases) {
        c.showBefore();
        ASSERT_GT(pane1->entry_count, 5) << c.before;
        show("C:\\one");
        ASSERT_EQ(pane1->names(), (Names{"sub", "b.txt", "c.txt"})) << c.before;
        const int count = pane1->entry_count;
        const auto expectNoText = [&](int row, const std::string& where) {
            EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_2, row), "") << where;
            EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_3, row), "") << where;
            EXPECT_EQ(pane1->entry_attr[row], 0) << where;
        };
        expectNoText(pane1->rowOf("sub"), std::string(c.before) + ", the folder row");
        std::vector<int> emptyRows{count - 1};
        for (int row = count + 1; row < static_cast<int>(pane1->entry_size.size()); ++row) emptyRows.push_back(row);
        for (int row : emptyRows) {
            const std::string where = std::string(c.before) + ", row " + std::to_string(row);
            EXPECT_EQ(pane1->name(row), "") << where;
            expectNoText(row, where);
            EXPECT_EQ(pane1->entry_size[row], -1) << where;
            EXPECT_EQ(pane1->entry_extra[row], -1) << where;
        }
    }
}

TEST_F(ListRebuild, MissingFolderFallsBackToItsParent) {
    pane1->cur_dir = doc->cur_path_1 = "C:\\one\\gone";
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    EXPECT_EQ(pane1->cur_dir, "C:\\one");
    EXPECT_EQ(pane1->names(), (Names{"sub", "b.txt", "c.txt"}));
}

TEST_F(ListRebuild, DriveThatCannotBeEnteredShowsTheDriveListWithItsMessage) {
    pane1->cur_dir = doc->cur_path_1 = "Q:";  // a network pseudo-drive, not connected
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    EXPECT_EQ(pane1->drive_list_shown, 1);
    EXPECT_EQ(pane1->titles.back(), res::LoadString(143));
}

TEST_F(ListRebuild, SubFolderViewListsTheEntriesOfEverySubFolder) {
    file("one/sub/deep/x.txt");
    file("one/sub/y.txt");
    pane1->subfolder_view = 1;
    pane1->sort_mode = 9;  // by sub-folder path
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    EXPECT_EQ(pane1->names(), (Names{"sub", "b.txt", "c.txt", "y.txt", "x.txt"}));
    EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_2, pane1->rowOf("x.txt")), "sub\\deep");
}

// An archive shown as a folder lists its members from the ZIP directory:
// files with their sizes and times, a folder entry as a folder; names that
// are no single name (nested or hostile) are left out.
TEST_F(ListRebuild, ArchiveFolderListsTheZipMembers) {
    using Kind = test::OracleEntry::Kind;
    ASSERT_TRUE(test::writeOracleZip(home / "a.zip", {
        {Kind::stored, "a.txt", "abc"},
        {Kind::folder, "sub/", ""},
        {Kind::deflated, "big.txt", std::string(3000, 'b')},
        {Kind::stored, "sub/inner.txt", "i"},
        {Kind::stored, "../x", "1"},
        {Kind::stored, "/etc/x", "2"},
        {Kind::stored, "a\\..\\..\\b", "3"},
    }));
    pane1->cur_dir = doc->cur_path_1 = "C:\\a.zip";
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt", "big.txt"}));
    platform::SYSTEMTIME stamp{2024, 5, 0, 6, 7, 8, 10, 0};
    const std::int64_t time = *platform::timeOfLocal(stamp);
    struct Row { std::string name; std::int64_t size; } rows[] = {{"sub", -2}, {"a.txt", 3}, {"big.txt", 3000}};
    for (const Row& r : rows) {
        const int row = pane1->rowOf(r.name);
        ASSERT_GT(row, 0) << r.name;
        EXPECT_EQ(pane1->entry_size[row], r.size) << r.name;
        EXPECT_EQ(pane1->entry_extra[row], time) << r.name;
    }
}

TEST_F(ListRebuild, UnflaggedUtf8NamesOfAnArchiveShowWhenTheListTakesUtf8) {
    // zip on Linux stores UTF-8 names without the UTF-8 flag.
    file("src/日本.txt", "x");
    const test::ProcessResult made = test::runProcess(
        {"/bin/sh", "-c", "cd '" + (home / "src") + "' && LC_ALL=C.UTF-8 zip -q '" + (home / "j.zip") + "' 日本.txt"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    doc->list_utf8 = 1;
    pane1->cur_dir = doc->cur_path_1 = "C:\\j.zip";
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    EXPECT_EQ(pane1->names(), Names{platform::utf8ToSjis("日本.txt")});
}

TEST_F(ListRebuild, ArchiveThatIsNoZipSaysTheFolderCannotBeOpened) {
    file("broken.zip", "PK\x03\x04 not really");
    pane1->cur_dir = doc->cur_path_1 = "C:\\broken.zip";
    doc->update_mode = doc::kUpdateTextAndLists;
    pane1->OnUpdate();
    const auto& titles = pane1->titles;
    EXPECT_NE(std::find(titles.begin(), titles.end(), res::LoadString(res::kStrCannotOpenFolder)), titles.end());
    EXPECT_EQ(pane1->names(), Names{});
}

}  // namespace
