/*
 * Checks the order in which a pane shows its entries, and the sort keys and comparators on their
 * own. The pane tests list a prepared folder, set a sort mode or run a sort command, and compare
 * the resulting names. The key tests need no pane: they build records from texts and numbers, and
 * check sortedOrder() against std::stable_sort with the same comparator. Pane sorts are not
 * independent, since the extension sort takes its second key from the size sort before it.
 */
#include "doc/update_mode.h"
#include "filelist/entry_order.h"
#include "filelist/entry_texts.h"
#include "flist_fixture.h"

#include <algorithm>
#include <set>

namespace {

using filelist::SortRecord;

// 5368709120 needs more than 32 bits; cut to 32 it would read as 1 GB.
constexpr off_t kFiveGB = 5LL * 1024 * 1024 * 1024;
constexpr std::int64_t k2020 = 1577836800, k2021 = 1609459200, k2022 = 1640995200;

// C:\s holds two folders and four files: one of 5 GB, one without a valid
// time (0), names in both cases.
class EntryOrder : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        test::setHostTime(file("s/b.txt", std::string(10, 'b')), k2020);
        test::makeSparseFile(home / "s/A.doc", kFiveGB);
        // Times are set after the data is written, because writing would move them to now.
        test::setHostTime(home / "s/A.doc", k2021);
        test::setHostTime(file("s/c.txt", "ccc"), 0);
        test::setHostTime(file("s/d", std::string(100, 'd')), k2022);
        folder("s/Zdir");
        folder("s/adir");
        test::setHostTime(home / "s/Zdir", k2020);
        test::setHostTime(home / "s/adir", k2021);
        start("C:\\s", "C:\\s");
    }
    // Sets the mode directly, without the stepping of the sort commands, and updates pane 1 alone.
    // The names returned leave out ".." and the empty last row.
    std::vector<std::string> sorted(int mode) {
        pane1->sort_mode = mode;
        doc->update_mode = doc::kUpdateTextAndLists;
        pane1->OnUpdate();
        return pane1->names();
    }
};

using Names = std::vector<std::string>;

TEST_F(EntryOrder, EverySortModeWithA5GBFileAndATimeZeroFile) {
    const struct {
        int mode;
        Names files;
    } cases[] = {
        {1, {"c.txt", "b.txt", "d", "A.doc"}},  // 5 GB sorts above, not below
        {2, {"A.doc", "d", "b.txt", "c.txt"}},
        {3, {"d", "A.doc", "b.txt", "c.txt"}},  // time 0 last when newest first
        {4, {"c.txt", "b.txt", "A.doc", "d"}},
        {5, {"A.doc", "b.txt", "c.txt", "d"}},  // case folded
        {6, {"d", "c.txt", "b.txt", "A.doc"}},
        {1, {"c.txt", "b.txt", "d", "A.doc"}},  // makes size the extension sort's second key
        {7, {"d", "A.doc", "c.txt", "b.txt"}},  // "*" < doc < txt, then size
        {8, {"b.txt", "c.txt", "A.doc", "d"}},
        {2, {"A.doc", "d", "b.txt", "c.txt"}},
        {7, {"d", "A.doc", "b.txt", "c.txt"}},  // after a descending size sort: largest first
    };
    // The cases share one pane and can't be rearranged: mode 7 after 1 puts c.txt (3 bytes) before
    // b.txt (10 bytes), and after 2 the other way round. The folders stay in name order ahead of
    // the files throughout.
    for (const auto& c : cases) {
        Names expected = {"adir", "Zdir"};
        expected.insert(expected.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(sorted(c.mode), expected) << "sort " << c.mode;
    }
    const int big = pane1->rowOf("A.doc");
    EXPECT_EQ(pane1->entry_size[big], kFiveGB);
    EXPECT_EQ(filelist::FormatSizeText(pane1->entry_size[big], 0), "5120M000");
}

TEST_F(EntryOrder, EqualKeysComeInTheSameOrderEveryTime) {
    file("s/e.txt", "ccc");  // the same size as c.txt
    // Which of the two 3-byte files comes first is left open; the repeats only have to match this
    // first run.
    const Names first = sorted(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sorted(1), first);
}

TEST_F(EntryOrder, FoldersBelowFilesLeaveDotDotFirstAndTheLastRowEmpty) {
    doc->dir_sort = 100;  // side 1: folders below, name order
    EXPECT_EQ(sorted(5), (Names{"A.doc", "b.txt", "c.txt", "d", "adir", "Zdir"}));
    EXPECT_EQ(pane1->name(0), "..");
    EXPECT_EQ(pane1->entry_size[pane1->rowOf("adir")], -2);
    EXPECT_EQ(pane1->name(pane1->entry_count - 1), "");
    EXPECT_EQ(pane1->entry_size[pane1->entry_count - 1], -1);

    doc->dir_sort = 103;  // folders newest first
    EXPECT_EQ(sorted(5), (Names{"A.doc", "b.txt", "c.txt", "d", "adir", "Zdir"}));
    // This is the case that tells time from name: Zdir is a year older than adir, while newest
    // first gives the same order as by name.
    doc->dir_sort = 104;
    EXPECT_EQ(sorted(5), (Names{"A.doc", "b.txt", "c.txt", "d", "Zdir", "adir"}));
}

TEST_F(EntryOrder, FolderPlacementNeverWritesTheRowThatStaysEmpty) {
    doc->flist = 6;  // "..", four entries, the empty row
    doc->dir_sort = 100;
    sorted(5);
    ASSERT_EQ(pane1->entry_count, 6);
    // Six entries compete for four rows; the files take them and both folders are left out.
    EXPECT_EQ(pane1->names(), (Names{"A.doc", "b.txt", "c.txt", "d"}));
    EXPECT_EQ(pane1->name(5), "");
    EXPECT_EQ(pane1->entry_size[5], -1);
}

TEST_F(EntryOrder, RandomOrderShowsEachFileOnceAfterTheFolders) {
    const Names shown = sorted(51);
    // The iterators at begin() + 2 need this size. Six names less two folders leave four, and a
    // set of four different files then rules out a repeat.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(Names(shown.begin(), shown.begin() + 2), (Names{"adir", "Zdir"}));
    EXPECT_EQ(std::set<std::string>(shown.begin() + 2, shown.end()),
              (std::set<std::string>{"A.doc", "b.txt", "c.txt", "d"}));
}

TEST_F(EntryOrder, NameCommandStepsAscendingDescendingReadingOrder) {
    pane1->sort_mode = 0;
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        pane1->OnSortByName();
        modes.push_back(pane1->sort_mode);
    }
    EXPECT_EQ(modes, (std::vector<int>{5, 6, 0, 5}));
    EXPECT_EQ(pane1->names(), (Names{"adir", "Zdir", "A.doc", "b.txt", "c.txt", "d"}));
    // The mode is 5 here, so the size command starts its own cycle and its second call ends at 2.
    // A single date command gives 3, newest first.
    pane1->OnSortBySize();
    pane1->OnSortBySize();
    EXPECT_EQ(pane1->sort_mode, 2);
    pane1->OnSortByDate();
    EXPECT_EQ(pane1->sort_mode, 3);
    pane1->OnSortByExtension();
    pane1->OnSortByExtension();
    EXPECT_EQ(pane1->sort_mode, 8);
}

TEST(SortKeys, ComparatorsAreAntisymmetricAndFoldOnlyOutsideDoubleByteCharacters) {
    // The literals are split because a hex escape takes in the hex digits after it: "\x83A" would
    // be one number, not a lead byte and a letter.
    const std::string texts[] = {"abc", "ABC", "abd", "\x83" "A", "\x83" "a", "", "zz", "Zz"};
    using Compare = int (*)(const SortRecord&, const SortRecord&);
    for (Compare cmp : {filelist::CompareKeyAsc, filelist::CompareKeyDesc, filelist::CompareKeyNoCaseAsc,
                        filelist::CompareKeyNoCaseDesc})
        for (const std::string& a : texts)
            for (const std::string& b : texts) {
                // The indexes rise in both calls, 1 to 2 and 3 to 4. A comparator that broke ties
                // by index would give the same sign twice for equal texts and fail here.
                const int ab = cmp(filelist::textKey(a, 1), filelist::textKey(b, 2));
                const int ba = cmp(filelist::textKey(b, 3), filelist::textKey(a, 4));
                EXPECT_EQ(ab > 0, ba < 0) << a << " " << b;
            }
    EXPECT_EQ(filelist::CompareKeyNoCaseAsc(filelist::textKey("abc", 1), filelist::textKey("ABC", 2)), 0);
    // The trail byte 'A' of 0x83 0x41 is not folded.
    EXPECT_NE(filelist::CompareKeyNoCaseAsc(filelist::textKey("\x83" "A", 1), filelist::textKey("\x83" "a", 2)), 0);
    // Compared by their low 32 bits alone, these would be 0xFFFFFFFF and 0 and come out the other
    // way round.
    EXPECT_LT(filelist::CompareKeyAsc(filelist::numberKey(0xFFFFFFFFull, 1), filelist::numberKey(0x100000000ull, 2)), 0);
}

// The order is the comparator's own, equal keys in their first order,
// also where the first eight bytes tie or fold differently: a run of
// double-byte characters with trail bytes in A to Z, names that differ
// only after eight bytes or only in case, numbers that share their high
// bytes.
TEST(SortKeys, SortedOrderIsTheComparatorsStableOrder) {
    const std::string texts[] = {"abcdefgh1", "ABCDEFGH2", "abcdefgh", "abcdefgh1", "\x83" "A\x83" "B\x83" "C\x83" "Dx",
                                 "\x83" "a\x83" "b\x83" "c\x83" "dx", "\x83" "A\x83" "B\x83" "C\x83" "Dy", "",
                                 "Zz", "zz", "abc", "ABC", std::string(300, 'q'), std::string(260, 'q'),
                                 "\xE0" "Aa", "\xE0" "aA"};
    std::vector<SortRecord> byText, byNumber;
    for (std::size_t i = 0; i < std::size(texts); ++i) byText.push_back(filelist::textKey(texts[i], static_cast<int>(i)));
    // The first value returns at position 3, so a stable order keeps 0 before 3 in both
    // directions: ascending 5, 2, 6, 0, 3, 1, 4 and descending 4, 1, 0, 3, 6, 2, 5.
    for (std::uint64_t v : {0x0102030405060708ull, 0x0102030405060709ull, 0x01ull, 0x0102030405060708ull,
                            0xFFFFFFFFFFFFFFFFull, 0ull, 0x0102030400000000ull})
        byNumber.push_back(filelist::numberKey(v, static_cast<int>(byNumber.size())));
    using Compare = int (*)(const SortRecord&, const SortRecord&);
    for (Compare cmp : {filelist::CompareKeyAsc, filelist::CompareKeyDesc, filelist::CompareKeyNoCaseAsc,
                        filelist::CompareKeyNoCaseDesc})
        for (const std::vector<SortRecord>* records : {&byText, &byNumber}) {
            std::vector<std::uint32_t> expected(records->size());
            for (std::uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
            // Positions are sorted instead of records, to match what sortedOrder() returns; the
            // records stay in place for the next comparator.
            std::stable_sort(expected.begin(), expected.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return cmp((*records)[a], (*records)[b]) < 0; });
            EXPECT_EQ(filelist::sortedOrder(*records, cmp), expected);
        }
}

}  // namespace
