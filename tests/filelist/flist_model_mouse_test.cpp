// Clicks on a list by band, the context menu of the cursor entry, the
// clipboard copy of the marked paths, column dragging and dropped files.
#include "doc/list_layout.h"
#include "doc/update_mode.h"
#include "flist_fixture.h"
#include "open_recorder.h"

#include "res/command_ids.h"

namespace {

// The flags the mouse handlers receive are bit masks, so a Shift click passes both bits, 0x01 |
// 0x04.
constexpr unsigned kLeft = 0x01, kShift = 0x04;

// The left list shows C:\d and the right one its subfolder. Tests set pane fields directly and
// send raw points to the mouse handlers, so they depend on the geometry fixed in SetUp.
class ListMouse : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        // Writing d/sub/x.txt also creates the folder sub, the one folder row of the left list.
        for (const char* n : {"d/a.txt", "d/b.txt", "d/c.txt", "d/p.png", "d/sub/x.txt"}) file(n, "x");
        doc->services = &opens;
        // Set before start() so that the lists come up sorted by name, which the fixed row numbers
        // in the tests below rely on.
        doc->sort_1 = doc->sort_2 = 5;
        start("C:\\d", "C:\\d\\sub");
        // rowY() repeats this 18 by hand, so the two must change together. The width of 500 enters
        // the column arithmetic of the dragging test.
        pane1->row_height = 18;
        pane1->client_width = 500;
        pane1->client_height = 300;
    }
    // The y of entry row k (the first drawn row shows entry top_index + 1).
    static int rowY(int k) { return 2 * 18 + 4 + k * 18 + 2; }
    // Sends the press through the same handler for path bar, title row and entries; y picks the
    // band. Here 15 hits the path bar, 25 the title row, and rowY(0) = 42 the first entry row.
    void click(unsigned flags, int x, int y) { pane1->OnLButtonDown(flags, POINT{x, y}); }
    test::OpenRecorder opens;
};

// Plain and Shift clicks share one selection state: the cursor, the marks and the click order. The
// steps build on each other, so their order matters.
TEST_F(ListMouse, AClickOnAnEntryMarksAndShowsItAndShiftAddsToTheClickOrder) {
    // Rows: ".." 0, sub 1, a.txt 2, b.txt 3, c.txt 4, p.png 5.
    click(kLeft, 60, rowY(1));
    // Drawn row 1 is entry 2 because the list is not scrolled: top_index 0 + 1 + 1.
    EXPECT_EQ(pane1->cursor_index, 2);
    EXPECT_EQ(opens.opens.back().path, "C:\\d\\a.txt");
    click(kLeft | kShift, 60, rowY(3));
    EXPECT_EQ(pane1->cursor_index, 4);
    EXPECT_EQ(pane1->click_count, 2);
    // The click order counts from 0, so slot 1 holds the second click, entry 4.
    EXPECT_EQ(pane1->click_order[1], 4);
    EXPECT_EQ(pane1->entry_marked[2], 1);
    // Unmarking moves the cursor to the nearest marked entry above.
    click(kLeft | kShift, 60, rowY(3));
    // With c.txt (4) unmarked, a.txt (2) is the next marked entry above; b.txt (3) was never
    // clicked.
    EXPECT_EQ(pane1->cursor_index, 2);
    click(kLeft | kShift, 60, rowY(1));
    EXPECT_EQ(pane1->cursor_index, -1) << "no marked entry left";
}

// The cursor is put on a.txt first, so a double click wrongly passed on to the cursor entry would
// show up as another open.
TEST_F(ListMouse, AClickOnTheTitleRowNeverSelectsAnEntryAndADoubleClickThereDoesNothing) {
    pane1->cursor_index = 2;
    const std::size_t opened = opens.opens.size();
    pane1->OnLButtonDblClk(kLeft, POINT{100, 25});
    EXPECT_EQ(pane1->cur_dir, "C:\\d");
    EXPECT_EQ(opens.opens.size(), opened);
}

// A head press moves the sort to the next mode of that column. The name head has a cycle of three,
// 0 to 5 to 6 and back to 0; the other heads go from 0 to their first mode and then to their
// second.
TEST_F(ListMouse, TheTitleRowSortsByTheHeadUnderThePointer) {
    // Columns at kind 445, size 485, date 585 (the start values).
    struct Case {
        int x, sortFrom, sortTo;
    };
    // Points are chosen well inside a head: 460 lies between the edges 445 and 485, 530 between
    // 485 and 585. Nearer to an edge the press could start a drag instead.
    const Case cases[] = {
        {100, 0, 5}, {100, 5, 6}, {100, 6, 0},  // the name head
        {460, 0, 7}, {460, 7, 8},               // the extension head
        {530, 0, 1}, {530, 1, 2},               // the size head
        {650, 0, 3}, {650, 3, 4},               // the date head
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " sort " << c.sortFrom);
        // Setting the start mode here keeps the cases independent of the one before.
        pane1->sort_mode = c.sortFrom;
        click(kLeft, c.x, 25);
        EXPECT_EQ(pane1->sort_mode, c.sortTo);
        // The document receives the mode plus 10, so name ascending, 5, is stored as 15.
        EXPECT_EQ(doc->sort_1, c.sortTo + 10);
        EXPECT_EQ(pane1->col_drag, 0);
    }
}

TEST_F(ListMouse, TheTitleRowMarkersToggleAndItsEdgesStartADrag) {
    pane1->big_rows = 1;
    click(kLeft, 10, 25);
    EXPECT_EQ(pane1->big_rows, 0);
    // 438 is only 7 pixels left of the extension edge at 445, yet it must hit the marker and not
    // start a drag.
    click(kLeft, 438, 25);
    EXPECT_EQ(pane1->subfolder_view, 1);
    pane1->subfolder_view = 0;
    pane1->sort_mode = 0;
    click(kLeft, 585, 25);
    // Edges are numbered from the left: 1 is the extension edge, 3 the date edge at 585.
    EXPECT_EQ(pane1->col_drag, 3);
    EXPECT_EQ(pane1->sort_mode, 0) << "a press on an edge does not sort";
}

// seg_end holds the right end of each path segment in pixels, and a 0 closes the list. x 60 lies
// between 48 and 72 and so hits the third segment.
TEST_F(ListMouse, PathBarSegmentsGoToTheirLevelAndTheFirstToTheDriveList) {
    pane1->seg_end[0] = 24;   // ">"
    pane1->seg_end[1] = 48;   // "C:"
    pane1->seg_end[2] = 72;   // "d" (the current folder)
    pane1->seg_end[3] = 0;
    click(kLeft, 60, 15);     // the current folder's segment: up one level
    EXPECT_EQ(pane1->cur_dir, "C:");
    EXPECT_EQ(pane1->drive_list_shown, 0);
    click(kLeft, 10, 15);
    EXPECT_EQ(pane1->drive_list_shown, 1);
}

TEST_F(ListMouse, ADoubleClickOnDotDotUnderASegmentMovesToThatLevel) {
    // Pane and document must name the same folder before the update, which then rebuilds the lists
    // for it.
    pane1->cur_dir = doc->cur_path_1 = "C:\\d\\sub";
    doc->update_mode = doc::kUpdateTextAndLists;
    doc->UpdateAllViews();
    pane1->seg_end[0] = 24;
    pane1->seg_end[1] = 48;
    pane1->seg_end[2] = 72;
    pane1->seg_end[3] = 100;
    // x 60 falls in the third segment again, but now that is "d" with "sub" after it, so the pane
    // goes to C:\d itself and not one level above.
    pane1->OnLButtonDblClk(kLeft, POINT{60, 10});
    EXPECT_EQ(pane1->cur_dir, "C:\\d");
}

TEST_F(ListMouse, TheContextMenuFitsTheCursorEntry) {
    using namespace res;
    // Moves the cursor first, since the menu is built for the cursor entry. Rows with id 0 divide
    // the groups.
    const auto ids = [this](int row) {
        pane1->cursor_index = row;
        std::vector<int> out;
        for (const filelist::MenuRow& r : pane1->ContextMenuItems()) out.push_back(r.id);
        return out;
    };
    // These rows end the menu for every kind of entry checked here.
    const std::vector<int> tail{kCmdFilter1, kCmdFilter2, kCmdFilter3, kCmdClearFilters, 0, kCmdCompareLists};
    const std::vector<int> folderOrders{kCmdFolderSortNameAsc, kCmdFolderSortNameDesc, kCmdFolderSortNewest,
                                        kCmdFolderSortOldest, kCmdFoldersAtBottom, 0};
    // ".." has no extension: a folder by the menu's rule, without the entry commands.
    std::vector<int> parent = folderOrders;
    parent.insert(parent.end(), tail.begin(), tail.end());
    EXPECT_EQ(ids(0), parent);
    std::vector<int> folder = folderOrders;
    folder.insert(folder.end(), {kCmdCopyFiles, kCmdMoveFiles, kCmdRename, kCmdNewFolder, 0, kCmdSearchInFiles,
                                 kCmdTotalSize, 0});
    folder.insert(folder.end(), tail.begin(), tail.end());
    EXPECT_EQ(ids(pane1->rowOf("sub")), folder);
    std::vector<int> file{kCmdCopyFiles, kCmdMoveFiles, kCmdRename, kCmdNewFile, kCmdFoldersAtBottom, 0,
                          kCmdSearchInFiles, kCmdRun, 0};
    file.insert(file.end(), tail.begin(), tail.end());
    EXPECT_EQ(ids(pane1->rowOf("a.txt")), file);
    // A picture gets the file menu plus a rotation group ahead of the search.
    std::vector<int> picture{kCmdCopyFiles, kCmdMoveFiles, kCmdRename, kCmdNewFile, kCmdFoldersAtBottom, 0,
                             kCmdRotationRight, kCmdRotationLeft, 0, kCmdSearchInFiles, kCmdRun, 0};
    picture.insert(picture.end(), tail.begin(), tail.end());
    EXPECT_EQ(ids(pane1->rowOf("p.png")), picture);
}

TEST_F(ListMouse, TheContextMenuChecksTheCurrentSettingsAndRoutesTheChoice) {
    // Two settings in one number: the hundreds digit 1 puts folders at the bottom, the rest, 3,
    // means newest first. Together with the filled second filter that gives three check marks.
    pane1->folder_sort_mode = 103;
    pane1->filter_2 = "txt";
    pane1->cursor_index = pane1->rowOf("sub");
    std::vector<int> checked;
    for (const filelist::MenuRow& r : pane1->ContextMenuItems())
        if (r.checked) checked.push_back(r.id);
    EXPECT_EQ(checked, (std::vector<int>{res::kCmdFolderSortNewest, res::kCmdFoldersAtBottom, res::kCmdFilter2}));

    // The choice has to be set before the press, because the menu is answered within
    // OnRButtonDown.
    pane1->window.menuChoice = res::kCmdClearFilters;
    pane1->OnRButtonDown(0x02, POINT{30, 70});
    ASSERT_EQ(pane1->window.menuPoints.size(), 1u);
    // The menu opens away from the click itself: the press at (30, 70) must give (50, 100).
    EXPECT_EQ(pane1->window.menuPoints[0].x, 10 + 30 + 10);
    EXPECT_EQ(pane1->window.menuPoints[0].y, 20 + 70 + 10);
    EXPECT_TRUE(pane1->filter_2.empty()) << "the chosen command reached the pane";
}

TEST_F(ListMouse, MarkedPathsGoToTheClipboardJoinedByCrLf) {
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) pane1->entry_marked[static_cast<std::size_t>(pane1->rowOf(n))] = 1;
    pane1->OnEditCopy();
    EXPECT_EQ(pane1->window.clipboard, "C:\\d\\a.txt\r\nC:\\d\\b.txt\r\nC:\\d\\c.txt");
    // With Shift down the copy holds bare names without the folder.
    doc->shift_down = 1;
    pane1->OnEditCopy();
    EXPECT_EQ(pane1->window.clipboard, "a.txt\r\nb.txt\r\nc.txt");
    pane1->ClearSelection(0);
    pane1->OnEditCopy();
    // Copying with nothing marked empties the clipboard; the earlier names do not stay there.
    EXPECT_EQ(pane1->window.clipboard, "");
}

TEST_F(ListMouse, EditSelectAllMarksUpToTheLastEntryButOneAndShowsTheLast) {
    pane1->OnEditSelectAll();
    // entry_count is one more than the rows in use: p.png is row 5 and the count is 7. The loop
    // below therefore checks rows 1 to 4, the folder included.
    EXPECT_EQ(pane1->cursor_index, pane1->entry_count - 2);
    EXPECT_EQ(pane1->name(pane1->cursor_index), "p.png");
    EXPECT_EQ(opens.opens.back().path, "C:\\d\\p.png");
    for (int row = 1; row <= pane1->entry_count - 3; ++row) EXPECT_EQ(pane1->entry_marked[static_cast<std::size_t>(row)], 1);
}

TEST_F(ListMouse, FiltersAreEditedThroughTheInputBoxAndCancelChangesNothing) {
    pane1->window.answer = "b";
    pane1->EditFilter(1);
    EXPECT_EQ(pane1->filter_1, "b");
    EXPECT_EQ(pane1->names(), (std::vector<std::string>{"sub", "b.txt"}));
    // No answer stands for Cancel, while the empty string further down is a real answer that
    // removes the filter.
    pane1->window.answer.reset();
    pane1->EditFilter(1);
    EXPECT_EQ(pane1->filter_1, "b");
    pane1->window.answer = "";
    pane1->EditFilter(1);
    // names() leaves out "..", so five means sub and the four files.
    EXPECT_EQ(pane1->names().size(), 5u);
    // The cancelled call counts too, as it also showed its prompt.
    ASSERT_EQ(pane1->window.prompts.size(), 3u);
    EXPECT_EQ(pane1->window.prompts[0], res::LoadString(res::kPromptFilter1));
}

TEST_F(ListMouse, FoldersAtBottomFlipsTheHundredsDigit) {
    pane1->folder_sort_mode = 6;
    pane1->OnFoldersAtBottom();
    EXPECT_EQ(pane1->folder_sort_mode, 106);
    EXPECT_EQ(pane1->names().back(), "sub");
    // Moving the folders changes the row order, and the cursor goes to the first row below "..".
    EXPECT_EQ(pane1->cursor_index, 1);
    pane1->OnFoldersAtBottom();
    EXPECT_EQ(pane1->folder_sort_mode, 6);
}

TEST_F(ListMouse, DraggingColumnEdgesMovesTheColumnsAndKeepsTheDateWidth) {
    doc->f_list_d = 0;
    doc->list_split = doc::kLayoutListsWithText;
    pane1->col_drag = 1;  // the extension edge, 445
    pane1->OnMouseMove(kLeft, POINT{455, 25});
    EXPECT_EQ(pane1->col_kind_x, 455);
    // Dragging the extension edge by 10 shifts the later columns by the same 10, from 485 to 495
    // and from 585 to 595, so their widths stay.
    EXPECT_EQ(pane1->col_size_x, 495);
    EXPECT_EQ(pane1->col_date_x, 595);
    pane1->col_drag = 3;
    pane1->OnMouseMove(kLeft, POINT{364, 25});
    EXPECT_EQ(pane1->col_size_x, 495) << "the date edge moves only the date column";
    EXPECT_EQ(pane1->col_date_x, 364);
    // The date width is what remains of the client area, 500 - 364 = 136, stored in units of 8
    // pixels.
    EXPECT_EQ(doc->f_list_d, 17) << "136 pixels: 17 units for side 1";
    pane1->OnMouseMove(kLeft, POINT{495, 25});
    // Here only 500 - 495 = 5 pixels remain, less than one unit, so the old value is kept.
    EXPECT_EQ(doc->f_list_d, 17) << "below 8 pixels nothing is stored";
    pane1->OnLButtonUp(0, POINT{495, 25});
    EXPECT_EQ(pane1->col_drag, 0);

    // Without a button the move only tests for an edge, and 2 pixels beside it still count.
    pane1->OnMouseMove(0, POINT{pane1->col_date_x + 2, 25});
    EXPECT_EQ(pane1->over_col_edge, 1);
    pane1->OnMouseMove(0, POINT{200, 25});
    EXPECT_EQ(pane1->over_col_edge, 0);
}

TEST_F(ListMouse, DraggingOutOffersTheMarkedEntriesUpToTheCursorOnlyWithTheOption) {
    for (const char* n : {"a.txt", "c.txt", "p.png"}) pane1->entry_marked[static_cast<std::size_t>(pane1->rowOf(n))] = 1;
    pane1->cursor_index = pane1->rowOf("c.txt");
    doc->fdrag = 0;
    // x 2 is at the border of the client area, where a drag would start if the option were on.
    pane1->OnMouseMove(kLeft, POINT{2, 100});
    EXPECT_TRUE(pane1->window.drags.empty());
    doc->fdrag = 1;
    pane1->OnMouseMove(kLeft, POINT{200, 100});
    EXPECT_TRUE(pane1->window.drags.empty()) << "inside the inner part";
    pane1->OnMouseMove(kLeft, POINT{2, 100});
    ASSERT_EQ(pane1->window.drags.size(), 1u);
    // p.png is marked but lies below the cursor on c.txt, so it is left out; b.txt is not marked.
    EXPECT_EQ(pane1->window.drags[0], (std::vector<std::string>{"C:\\d\\a.txt", "C:\\d\\c.txt"}));
}

TEST_F(ListMouse, ADropOntoTheInactiveListActivatesItAndAReadOnlyFolderStaysAFolder) {
    file("elsewhere/n.txt", "n");
    folder("elsewhere/locked");
    // Pane 2 shows C:\d\sub, so the copies are looked for in d/sub on the host.
    pane2->OnDropFiles({"C:\\elsewhere\\n.txt"});
    EXPECT_EQ(frame.activated, (std::vector<int>{1})) << "list pane 2 made active";
    EXPECT_EQ(pane2->all_confirmed, 2) << "a file asks per file";
    EXPECT_EQ(test::readHostFile(home / "d/sub/n.txt"), "n") << "copied into the list's folder";
    EXPECT_NE(pane2->rowOf("n.txt"), -1) << "and listed";
    // The file must exist before the folder loses its write permission, which is given back after
    // the drop.
    test::writeHostFile(home / "elsewhere/locked/in.txt", "i");
    ::chmod((home / "elsewhere/locked").c_str(), 0555);
    pane2->OnDropFiles({"C:\\elsewhere\\locked"});
    ::chmod((home / "elsewhere/locked").c_str(), 0755);
    EXPECT_EQ(pane2->all_confirmed, 0) << "a read-only folder is copied as a folder";
    EXPECT_EQ(test::readHostFile(home / "d/sub/locked/in.txt"), "i");
}

}  // namespace
