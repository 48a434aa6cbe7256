/*
 * Runs a list's own commands over a small tree of known sizes: totalling the marked rows,
 * refreshing after a changed folder order, and reloading with Shift held. Both panes start on the
 * same folder and share one document, which holds the folder order and the Shift state.
 */
#include "doc/update_mode.h"
#include "flist_fixture.h"

namespace {

class ListRefresh : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        file("one/sub/deep/big", std::string(1047000, 'x'));
        file("one/sub/small", std::string(551, 'x'));
        file("one/b.txt", "x");
        file("one/c.txt", std::string(5000, 'x'));
        start("C:\\one", "C:\\one");
    }
};

TEST_F(ListRefresh, TotalCountsMarkedTreesAndFilesAndCarriesTheTenths) {
    pane1->entry_marked[pane1->rowOf("sub")] = 1;
    pane1->entry_marked[pane1->rowOf("b.txt")] = 1;
    pane1->cursor_index = pane1->rowOf("c.txt");  // unmarked, under the cursor: not counted
    pane1->OnTotalSize();
    // 1047000 + 551 + 1 = 1047552 bytes, exactly 1023 KB but 0.999 MB, so the tenths must carry
    // into 1.0.
    EXPECT_EQ(pane1->titles.back(), "Total  [ 1047552 Byte / 1023 KB / 1.0 MB]  [ 3 files]");
    EXPECT_EQ(doc->walk_bytes, 0);
}

TEST_F(ListRefresh, RefreshStoresEachSidesFolderOrderInItsOwnDigits) {
    doc->dir_sort = 0;
    pane2->folder_sort_mode = 104;  // below, oldest first
    pane2->RefreshList();
    // 104 lands as 1040; pane1's 3 then fills the units digit without disturbing it.
    EXPECT_EQ(doc->dir_sort, 1040);
    pane1->folder_sort_mode = 3;
    pane1->RefreshList();
    EXPECT_EQ(doc->dir_sort, 1043);
    EXPECT_EQ(pane2->folder_sort_mode, 104);  // taken back by its rebuild
}

TEST_F(ListRefresh, ReloadWithShiftSynchronisesInstead) {
    // Pane 2 has to stand elsewhere first, or its later move to C:\one would prove nothing.
    pane2->cur_dir = doc->cur_path_2 = "C:";
    doc->update_mode = doc::kUpdateAfterLoad;
    doc->UpdateAllViews();
    ASSERT_EQ(pane2->cur_dir, "C:");
    doc->shift_down = 1;
    pane1->OnReload();
    EXPECT_EQ(pane2->cur_dir, "C:\\one");
    EXPECT_EQ(doc->f_list_d, 0);  // the reload itself did not run
}

}  // namespace
