// The double click's archive action on real ZIP archives: a many-entry
// archive is extracted into "<name>_DIR" beside it, a one-file archive puts
// its file straight beside it under a free name, and no entry name reaches
// outside.
#include "flist_fixture.h"
#include "open_recorder.h"

#include "platform/message_box.h"
#include "support/zip_oracle.h"

namespace {

using Kind = test::OracleEntry::Kind;

class ListArchive : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        folder("z");
        ASSERT_TRUE(test::writeOracleZip(home / "z/multi.zip", {
            {Kind::stored, "a.txt", "first"},
            {Kind::deflated, "b/c.txt", std::string(2000, 'c')},
            {Kind::stored, "../evil.txt", "outside"},
        }));
        ASSERT_TRUE(test::writeOracleZip(home / "z/one.zip", {{Kind::deflated, "dir/notes.txt", "new notes"}}));
        file("z/notes.txt", "old notes");
        doc->services = &opens;
        doc->sort_1 = doc->sort_2 = 5;
        start("C:\\z", "C:\\z");
        pane1->row_height = 18;
        pane1->client_width = 500;
        pane1->client_height = 300;
    }
    // Clicks the entry `name`, then double-clicks it as the window would.
    void open(const std::string& name) {
        const int row = pane1->rowOf(name);
        ASSERT_GT(row, 0) << name;
        pane1->OnLButtonDown(0x01, POINT{60, 2 * 18 + 4 + (row - 1 - pane1->top_index) * 18 + 2});
        ASSERT_EQ(pane1->cursor_index, row);
        pane1->OnLButtonDblClk(0, POINT{0, 0});
    }
    test::OpenRecorder opens;
};

TEST_F(ListArchive, AManyEntryArchiveIsExtractedBesideItAndShown) {
    open("multi.zip");
    EXPECT_EQ(test::readHostFile(home / "z/multi_DIR/a.txt"), "first");
    EXPECT_EQ(test::readHostFile(home / "z/multi_DIR/b/c.txt"), std::string(2000, 'c'));
    EXPECT_FALSE(test::hostFileExists(home / "z/evil.txt"));
    EXPECT_FALSE(test::hostFileExists(home / "evil.txt"));
    EXPECT_EQ(doc->cur_path_1, "C:\\z\\multi_DIR");
}

TEST_F(ListArchive, AOneFileArchivePutsItsFileBesideItUnderAFreeName) {
    ui.answerNext(platform::IDNO);  // keep the notes.txt that is there
    open("one.zip");
    EXPECT_EQ(test::readHostFile(home / "z/notes.txt"), "old notes");
    EXPECT_EQ(test::readHostFile(home / "z/notes_2.txt"), "new notes");
    EXPECT_EQ(doc->cur_path_1, "C:\\z\\notes_2.txt");
    EXPECT_FALSE(test::hostFileExists(home / "z/dir")) << "only the entry's last name is used";

    ui.answerNext(platform::IDYES);  // the same again, now replacing notes.txt
    test::writeHostFile(home / "z/notes_2.txt", "");
    doc->cur_path_1 = "C:\\z\\one.zip";
    doc->update_mode = 3;
    doc->UpdateAllViews();
    open("one.zip");
    EXPECT_EQ(test::readHostFile(home / "z/notes.txt"), "new notes");
}

TEST_F(ListArchive, ABrokenArchiveExtractsNothingAndChangesNothing) {
    file("z/bad.zip", "PK\x03\x04 not an archive");
    doc->update_mode = 3;
    doc->UpdateAllViews();
    open("bad.zip");
    EXPECT_FALSE(test::hostFileExists(home / "z/bad_DIR"));
    EXPECT_EQ(doc->cur_path_1, "C:\\z\\bad.zip");
}

}  // namespace
