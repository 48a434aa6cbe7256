// The double click's archive action on real ZIP and LZH archives: a
// many-entry archive is extracted into "<name>_DIR" beside it, a one-file
// archive puts its file straight beside it under a free name, no entry
// name reaches outside, the user's files are replaced only after the
// copy's questions, and whatever is left out is reported.
#include "doc/update_mode.h"
#include "support/test_paths.h"
#include "flist_fixture.h"
#include "open_recorder.h"

#include "codecs/archive/lzh_fixture.h"
#include "doc/name_list_text.h"
#include "platform/message_box.h"
#include "support/zip_oracle.h"

namespace {

using Kind = test::OracleEntry::Kind;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using Texts = std::vector<std::string>;

std::string replaceText(const std::string& path) { return res::LoadStringWith(res::kStrOverwriteFile, path); }
std::string leftOutText(int id, const Texts& names) { return res::LoadStringWith(id, doc::nameListText(names)); }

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
    // Lists the folder again, as after a change outside.
    void refresh() {
        doc->update_mode = doc::kUpdateTextAndLists;
        doc->UpdateAllViews();
    }
    test::OpenRecorder opens;
};

TEST_F(ListArchive, AManyEntryArchiveIsExtractedBesideItAndShown) {
    ui.answerNext(IDOK);
    open("multi.zip");
    EXPECT_EQ(boxTexts(), Texts{leftOutText(res::kStrNamesNotExtracted, {"../evil.txt"})});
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
    refresh();
    open("one.zip");
    EXPECT_EQ(test::readHostFile(home / "z/notes.txt"), "new notes");
}

// The new file is made whole beside the one it replaces before it takes
// its name: a disk that fills leaves the old file and says so.
TEST_F(ListArchive, AOneFileArchiveThatDoesNotFitKeepsTheFileItWouldReplaceAndSaysWhy) {
    test::SmallDisk disk(home / "small", "size=32k");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs mount here";
    ASSERT_TRUE(test::writeOracleZip(home / "z/big.zip", {{Kind::deflated, "notes.txt", std::string(60 << 10, 'n')}}));
    test::writeHostFile(home / "small/big.zip", test::readHostFile(home / "z/big.zip"));
    file("small/notes.txt", "old notes");
    start("C:\\small", "C:\\z");
    ui.answerNext(IDYES);  // replace notes.txt
    ui.answerNext(IDOK);
    open("big.zip");
    EXPECT_EQ(test::readHostFile(home / "small/notes.txt"), "old notes");
    EXPECT_EQ(boxTexts().back(), res::LoadString(res::kStrDiskFull));
    EXPECT_EQ(test::filesIn(home / "small"), (Texts{home / "small/big.zip", home / "small/notes.txt"}))
        << "no temporary stays";
    EXPECT_EQ(doc->cur_path_1, "C:\\small\\big.zip");
}

// The copy's questions before a file of the target folder is replaced:
// whether all are, then each; Cancel stops the extraction there.
TEST_F(ListArchive, AnExtractionAsksTheCopysQuestionsBeforeReplacingTheUsersFiles) {
    ASSERT_TRUE(test::writeOracleZip(home / "z/pack.zip", {{Kind::stored, "a.txt", "new a"},
                                                           {Kind::stored, "b.txt", "new b"},
                                                           {Kind::stored, "c.txt", "new c"}}));
    file("z/pack_DIR/a.txt", "my a");
    file("z/pack_DIR/b.txt", "my b");
    refresh();
    const std::string a = "C:\\z\\pack_DIR\\a.txt", b = "C:\\z\\pack_DIR\\b.txt";
    const struct {
        const char* what;
        bool readOnlyA;
        std::vector<int> answers;
        Texts boxes;
        std::string a, b, c;  // the files afterwards; "" none
    } cases[] = {
        {"No to all, No to a, Yes to b", false, {IDNO, IDNO, IDYES},
         {res::LoadString(res::kStrOverwriteAll), replaceText(a), replaceText(b)}, "my a", "new b", "new c"},
        {"Yes to all", false, {IDYES}, {res::LoadString(res::kStrOverwriteAll)}, "new a", "new b", "new c"},
        {"Cancel at a stops", false, {IDNO, IDCANCEL}, {res::LoadString(res::kStrOverwriteAll), replaceText(a)},
         "my a", "my b", ""},
        // A read-only file stays, after the copy's failure box.
        {"Yes to all, a read-only", true, {IDYES, IDOK}, {res::LoadString(res::kStrOverwriteAll),
         res::LoadStringWith(res::kStrCannotWrite, a)}, "my a", "new b", "new c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod((home / "z/pack_DIR/a.txt").c_str(), 0644);
        test::writeHostFile(home / "z/pack_DIR/a.txt", "my a");
        if (c.readOnlyA) ::chmod((home / "z/pack_DIR/a.txt").c_str(), 0444);
        test::writeHostFile(home / "z/pack_DIR/b.txt", "my b");
        ::unlink((home / "z/pack_DIR/c.txt").c_str());
        start("C:\\z", "C:\\z");
        const std::size_t before = ui.boxes().size();
        for (int answer : c.answers) ui.answerNext(answer);
        open("pack.zip");
        EXPECT_EQ(boxTexts(before), c.boxes);
        EXPECT_EQ(test::readHostFile(home / "z/pack_DIR/a.txt"), c.a);
        EXPECT_EQ(test::readHostFile(home / "z/pack_DIR/b.txt"), c.b);
        const std::string cPath = home / "z/pack_DIR/c.txt";
        EXPECT_EQ(test::hostFileExists(cPath) ? test::readHostFile(cPath) : "", c.c);
    }
}

// An archive that names one file twice: the first entry is written, the
// later one reported, and nothing asks about the archive's own file.
TEST_F(ListArchive, ADuplicateEntryIsReportedAndTheFirstStays) {
    ASSERT_TRUE(test::writeOracleZip(home / "z/twice.zip", {{Kind::stored, "a.txt", "first"},
                                                            {Kind::stored, "b.txt", "b"},
                                                            {Kind::deflated, "a.txt", "second"}}));
    file("z/again.lzh", test::lzhArchive({test::storedLzhMember(2, "a.txt", "first"),
                                          test::storedLzhMember(2, "a.txt", "second")}));
    refresh();
    for (const char* archive : {"twice.zip", "again.lzh"}) {
        SCOPED_TRACE(archive);
        start("C:\\z", "C:\\z");
        ui.answerNext(IDOK);
        open(archive);
        EXPECT_EQ(boxTexts().back(), leftOutText(res::kStrDuplicatesNotExtracted, {"a.txt"}));
    }
    EXPECT_EQ(test::readHostFile(home / "z/twice_DIR/a.txt"), "first");
    EXPECT_EQ(test::readHostFile(home / "z/again_DIR/a.txt"), "first");
}

// LZH archives get the same questions: with the member count unknown, the
// question for all comes first.
TEST_F(ListArchive, AnLzhExtractionAsksBeforeReplacingTheUsersFiles) {
    file("z/pack.lzh", test::lzhArchive({test::storedLzhMember(2, "a.txt", "new a"),
                                         test::storedLzhMember(2, "b.txt", "new b")}));
    file("z/pack_DIR/a.txt", "my a");
    file("z/pack_DIR/b.txt", "my b");
    refresh();
    for (int answer : {IDNO, IDNO, IDYES}) ui.answerNext(answer);
    open("pack.lzh");
    EXPECT_EQ(boxTexts(), (Texts{res::LoadString(res::kStrOverwriteAll), replaceText("C:\\z\\pack_DIR\\a.txt"),
                                 replaceText("C:\\z\\pack_DIR\\b.txt")}));
    EXPECT_EQ(test::readHostFile(home / "z/pack_DIR/a.txt"), "my a");
    EXPECT_EQ(test::readHostFile(home / "z/pack_DIR/b.txt"), "new b");
}

// Japanese names as the archivers store them: UTF-8 with the flag, UTF-8
// without it from a Unix system, CP932 from Windows, and Info-ZIP's
// Unicode path field (counted only while its CRC matches the stored name).
TEST_F(ListArchive, JapaneseNamesOfEachArchiverExtractUnderTheirOwnNames) {
    const std::string data = std::string(DUOPAN_TEST_DATA) + "/codecs/archive/names/";
    const struct {
        const char* archive;
        const char* renamed;  // the last file's name
    } cases[] = {
        {"infozip_c_utf8.zip", "予定.txt"}, {"infozip_en_utf8.zip", "予定.txt"}, {"python_utf8.zip", "予定.txt"},
        {"cp932_windows.zip", "予定.txt"},  {"unicode_path.zip", "renamed.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        const std::string name = c.archive;
        test::writeHostFile(home / ("z/" + name), test::readHostFile(data + name));
        start("C:\\z", "C:\\z");
        open(name);
        const std::string out = home / ("z/" + name.substr(0, name.size() - 4) + "_DIR/");
        ASSERT_TRUE(test::hostFileExists(out + "資料")) << "the folder was left out";
        EXPECT_EQ(test::readHostFile(out + "メモ.txt"), "three\n");
        EXPECT_EQ(test::readHostFile(out + "資料/表.txt"), "one\n");
        EXPECT_EQ(test::readHostFile(out + "資料/" + c.renamed), "two\n");
        EXPECT_EQ(test::filesIn(out).size() + test::filesIn(out + "資料").size(), 3u) << "nothing else was written";
    }
}

TEST_F(ListArchive, ABrokenArchiveExtractsNothingAndChangesNothing) {
    file("z/bad.zip", "PK\x03\x04 not an archive");
    refresh();
    open("bad.zip");
    EXPECT_FALSE(test::hostFileExists(home / "z/bad_DIR"));
    EXPECT_EQ(doc->cur_path_1, "C:\\z\\bad.zip");
}

}  // namespace
