// The compound-file step over real files that LibreOffice made (a Word 97
// document, Excel 97 and Excel 5.0/95 workbooks) and over files made byte
// by byte: the stream table and the gathered streams, the re-typing of
// unknown names, the sheet names, and every broken structure refused with
// the format message and without a hang.
#include "convert/compound/compound_reader.h"

#include "compound_builder.h"

#include "convert/compound/compound_file.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace convert::compound;
using test::CompoundBuilder;

using test::convertFixture;
std::string refusedText() { return res::LoadString(res::kStrUnsupportedOffice); }

// One way to break a sound file: a case of the refusal tables.
struct Case {
    const char* what;
    void (*breakIt)(CompoundBuilder&);
};

// Runs readCompoundFile on a file held in memory and looks at the stream table, the gathered bytes
// and the text. The conversion state lives through a whole test: read() sets the kind, tables and
// input anew but leaves out.pos and the settings alone, so a test with several reads resets
// out.pos where earlier text would matter.
class CompoundReader : public ::testing::Test {
protected:
    static constexpr int kCells = 1000;
    static constexpr int kChars = 20;
    static constexpr int kGrid = 400;

    std::vector<char> buf = std::vector<char>(20000, 'x');
    convert::Conversion c;
    std::string file;

    void SetUp() override {
        c.settings.indata = 512000;
        c.settings.outdata = 10000;
        c.out = {buf.data(), buf.size(), 0};
    }
    // The step over `data` as the entry runs it for `kind`: the store
    // allocated for the kind, the head in in_buf for the kinds the entry
    // does not read whole, the sector count of step 16.
    bool read(const std::string& data, int kind) {
        file = data;
        c.kind = c.doc_kind = kind;
        const convert::TableSizes sizes = convert::workingTableSizes(kind, kCells, kChars, kGrid);
        EXPECT_EQ(convert::allocateCellStore(c.cells, sizes, kChars, kGrid, c.tableMemoryLimit), convert::TableFailure::None);
        // The kinds from PowerPoint to Excel get just the first 2000 bytes here, so anything
        // further can reach in_buf only through the reader callback.
        const bool headOnly = kind >= convert::kKindPowerPoint && kind <= convert::kKindExcel;
        c.in_buf = headOnly ? data.substr(0, 2000) : data;
        c.read_size = static_cast<int>(data.size());
        c.readLimit = std::min<std::int64_t>(c.settings.indata, static_cast<std::int64_t>(data.size()));
        // The division drops a partial last sector and counts the header as one: a builder with 11
        // sectors makes 12 * 512 = 6144 bytes, which gives 12.
        c.cfb.sector_count = c.read_size / kSectorBytes;
        // Behaves like a file read: nothing at or past the end, and a short count across it. With
        // 6144 bytes, a request for 512 at 6000 returns 144.
        const FileReader reader = [this](std::int64_t pos, char* dst, std::size_t n) {
            if (pos < 0 || static_cast<std::size_t>(pos) >= file.size()) return std::size_t{0};
            const std::size_t count = std::min(n, file.size() - static_cast<std::size_t>(pos));
            std::memcpy(dst, file.data() + pos, count);
            return count;
        };
        // True means the conversion goes on, which for an unknown kind also covers a file that
        // could not be read as a compound file; the tests therefore check the text or the kind as
        // well.
        return readCompoundFile(c, reader, static_cast<std::int64_t>(data.size()));
    }
    // The row table doubles as the stream table: an entry is a stream's offset in in_buf, and 0
    // means that it was not gathered.
    int pos(int entry) const { return c.cells.cell_row[static_cast<std::size_t>(entry)]; }
    std::string text() const { return std::string(buf.data(), c.out.pos); }
    std::string gathered(int entry, std::size_t n) const { return c.in_buf.substr(static_cast<std::size_t>(pos(entry)), n); }
    // Each case's break of `sound` is refused with the format message.
    template <std::size_t N>
    void expectEachRefused(const CompoundBuilder& sound, const Case (&cases)[N]) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            CompoundBuilder b = sound;
            k.breakIt(b);
            c.out.pos = 0;
            EXPECT_FALSE(read(b.bytes, convert::kKindExcel));
            EXPECT_EQ(text(), refusedText());
        }
    }
    std::string sheetName(int n) const { return c.cells.sheet_names[static_cast<std::size_t>(n)].data(); }
};

TEST_F(CompoundReader, AWorkbookStreamIsGatheredFromOffset512) {
    const std::string xls = convertFixture("excel/mixed97.xls");
    ASSERT_TRUE(read(xls, convert::kKindExcel)) << text();
    EXPECT_EQ(c.out.pos, 0u);
    EXPECT_EQ(pos(kMainStream), 512);
    EXPECT_EQ(gathered(kMainStream, 39091), xls.substr(CompoundBuilder::at(2), 39091)) << "its chain runs from sector 2";
    EXPECT_TRUE(c.cfb.fatCopied);
    EXPECT_EQ(c.cfb.rootStart, 80);
    EXPECT_FALSE(c.data_cut);
    EXPECT_EQ(pos(kDocSummary), 0) << "a summary in the mini stream is not used";
    EXPECT_GT(pos(kSheetNameBlock), pos(kMainStream)) << "the tail block is gathered after the workbook";
}

TEST_F(CompoundReader, AWordDocumentNotFirstInTheDirectoryIsStillTheMainStream) {
    const std::string doc = convertFixture("compound/word97.doc");
    ASSERT_TRUE(read(doc, convert::kKindWord)) << text();
    EXPECT_EQ(pos(kMainStream), 512);
    EXPECT_EQ(gathered(kMainStream, 20527), doc.substr(CompoundBuilder::at(7), 20527));
    EXPECT_EQ(gathered(kMainStream, 2), "\xEC\xA5") << "the Word header";
    // 20527 bytes need 41 sectors, since 40 hold 20480, so the copy is rounded up and the next one
    // starts at 512 + 20992 = 21504.
    EXPECT_EQ(pos(kTable1), 512 + 41 * 512) << "1Table follows the 41 sectors of WordDocument";
    std::string container;
    for (const std::uint32_t sector : {3, 4, 5, 6, 48}) container += doc.substr(CompoundBuilder::at(sector), 512);
    EXPECT_EQ(gathered(kTable1, 1651), container.substr(3 * 64, 1651)) << "from mini sector 3 of the root's container on";
    EXPECT_EQ(pos(kTable0), 0);
    EXPECT_EQ(pos(kDataStream), 0);
    EXPECT_EQ(c.cfb.dataSector, -1);
    EXPECT_FALSE(c.cfb.rootNameMark);
}

TEST_F(CompoundReader, SheetNamesComeFromTheSheetRecords) {
    // The older format stores the names in Shift-JIS; the 97 one in their
    // 16-bit form, which is converted.
    for (const char* workbook : {"excel/mixed95.xls", "excel/mixed97.xls"}) {
        SCOPED_TRACE(workbook);
        ASSERT_TRUE(read(convertFixture(workbook), convert::kKindExcel)) << text();
        EXPECT_EQ(sheetName(0), "\x94\x84\x8F\xE3");          // 売上 in CP932
        EXPECT_EQ(sheetName(1), "\x88\xEA\x97\x97\x95\x5C");  // 一覧表
        EXPECT_EQ(sheetName(2), "");
    }
    ASSERT_TRUE(read(convertFixture("excel/plain97.xls"), convert::kKindExcel)) << text();
    EXPECT_EQ(sheetName(0), "plain") << "a workbook in the mini stream, its name in the 8-bit form";
}

// A workbook with its summary in the big sectors: 4096 bytes holding the
// sheet names as a vector of strings.
CompoundBuilder summaryWorkbook(const std::string& vectorBytes) {
    // Sectors 2 to 9 hold the workbook and 10 to 17 the summary, each exactly 8 * 512 = 4096
    // bytes, the size at which a stream belongs in the big sectors and not the mini stream.
    CompoundBuilder b(20);
    std::string workbook(4096, '\0');
    workbook.replace(0, 4, "\x09\x08\x10\x00", 4);
    b.stream(1, "Workbook", {2, 3, 4, 5, 6, 7, 8, 9}, workbook);
    std::string summary(4096, '\0');
    summary.replace(0, 2, "\xFE\xFF");
    // The rest of the summary is zero apart from its first two bytes, so no offset in it leads to
    // byte 100; the reader has to find the vector by its own bytes.
    summary.replace(100, vectorBytes.size(), vectorBytes);
    // The literal is split after \x05, as the D that follows is a hex digit and would become part
    // of the escape.
    b.stream(2, "\x05" "DocumentSummaryInformation", {10, 11, 12, 13, 14, 15, 16, 17}, summary);
    return b;
}

TEST_F(CompoundReader, SheetNamesComeFromTheSummaryWhenItHasThem) {
    // Little-endian 32-bit fields: the mark 0x101E and the count 2, then for each name a length
    // that includes its zero, and its bytes. That makes 8 + 4 + 6 + 4 + 4 = 26.
    const std::string names("\x1E\x10\x00\x00\x02\x00\x00\x00" "\x06\x00\x00\x00" "Sales\0" "\x04\x00\x00\x00" "\x88\xEA\x97\0", 26);
    ASSERT_TRUE(read(summaryWorkbook(names).bytes, convert::kKindExcel)) << text();
    EXPECT_EQ(pos(kDocSummary), 512 + 8 * 512);
    EXPECT_EQ(gathered(kDocSummary, 2), "\xFE\xFF");
    EXPECT_EQ(pos(kSheetNameBlock), 0);
    EXPECT_EQ(sheetName(0), "Sales");
    EXPECT_EQ(sheetName(1), "\x88\xEA\x97");
    // The length field says 64, but 40 letters and a zero follow. The expected 31 letters come
    // from the slot of 32 bytes, whatever the field claims.
    const std::string longName = std::string("\x1E\x10\x00\x00\x01\x00\x00\x00\x40\x00\x00\x00", 12) + std::string(40, 'n') + std::string(1, '\0');
    ASSERT_TRUE(read(summaryWorkbook(longName).bytes, convert::kKindExcel));
    EXPECT_EQ(sheetName(0), std::string(31, 'n')) << "a name keeps its zero within 32 bytes";
}

TEST_F(CompoundReader, SheetNamesComeFromTheTailBlockWhenTheSummaryIsSmall) {
    CompoundBuilder b(20);
    std::string workbook(4096, '\0');
    workbook.replace(0, 4, "\x09\x08\x10\x00", 4);
    b.stream(1, "Workbook", {2, 3, 4, 5, 6, 7, 8, 9}, workbook);
    b.entry(2, "\x05" "DocumentSummaryInformation", 1, 116);  // in the mini stream
    const std::string names("\x1E\x10\x00\x00\x01\x00\x00\x00" "\x05\x00\x00\x00" "Tail\0", 17);
    // Sector 18 is marked free and belongs to no stream, so only a search of the file itself can
    // find the names there.
    b.bytes.replace(CompoundBuilder::at(18) + 40, names.size(), names);
    ASSERT_TRUE(read(b.bytes, convert::kKindExcel)) << text();
    EXPECT_EQ(pos(kDocSummary), 0);
    EXPECT_EQ(gathered(kSheetNameBlock, 512), b.bytes.substr(CompoundBuilder::at(18), 512)) << "the sector holding the vector";
    EXPECT_EQ(sheetName(0), "Tail");
}

// Every byte of the header, the FAT and the directory of a real workbook
// flipped or zeroed, and the file cut at every sector: the reader reads
// it or refuses it, and never writes past its text.
TEST_F(CompoundReader, DamagedWorkbooksAreReadOrRefused) {
    const std::string xls = convertFixture("excel/plain97.xls");
    const std::string refused = refusedText();
    const auto check = [&](const std::string& data, const std::string& what) {
        c.out.pos = 0;
        std::fill(buf.begin(), buf.end(), 'x');
        const bool goesOn = read(data, convert::kKindExcel);
        EXPECT_EQ(text(), goesOn ? "" : refused) << what;
        // An untouched x behind an empty text shows that nothing was written at its start; a
        // refusal must end its message with a zero there.
        EXPECT_EQ(buf[c.out.pos], goesOn ? 'x' : '\0') << what;
    };
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < 512; ++i) places.insert(places.end(), {i, CompoundBuilder::at(0) + i, CompoundBuilder::at(9) + i, CompoundBuilder::at(10) + i});
    for (const std::size_t at : places) {
        std::string flipped = xls, zeroed = xls;
        flipped[at] = static_cast<char>(~flipped[at]);
        zeroed[at] = 0;
        check(flipped, "flipped " + std::to_string(at));
        check(zeroed, "zeroed " + std::to_string(at));
    }
    for (std::size_t size = 0; size < xls.size(); size += 512) check(xls.substr(0, size), "cut at " + std::to_string(size));
}

// A file whose directory names `names` from entry 1 on, each a small
// stream of one sector.
std::string directoryOf(const std::vector<std::string>& names) {
    CompoundBuilder b(12);
    // A directory sector holds four entries of 128 bytes and the root takes one, so a fourth name
    // needs sector 2. The directory list must grow before stream() places an entry there.
    if (names.size() > 3) {
        b.directory.push_back(2);
        b.chain({1, 2});
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto sector = static_cast<std::uint32_t>(5 + i);
        b.stream(static_cast<int>(i) + 1, names[i], {sector}, std::string(512, static_cast<char>('a' + i)));
    }
    return b.bytes;
}

TEST_F(CompoundReader, AnUnknownKindIsTypedByItsStreamNames) {
    struct Case {
        std::vector<std::string> names;
        int kind;
    };
    const Case cases[] = {
        {{"Workbook"}, convert::kKindExcel},
        {{"Book"}, convert::kKindExcel},
        {{"WordDocument"}, convert::kKindWord},
        {{"PowerPoint Document"}, convert::kKindPowerPoint},
        {{"Pictures", "Current User"}, convert::kKindPowerPoint},
        {{"Current User", "Pictures"}, convert::kKindUnknown},  // Pictures counts only as entry 1
        {{"WordDocument", "Data", "Workbook"}, convert::kKindExcel},  // each test over all entries first
        {{"\x01" "CompObj", "Data", "1Table", "Workbook"}, convert::kKindExcel},  // the entry after the first sector
        {{"Data"}, convert::kKindUnknown},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.names.back());
        c.out.pos = 0;
        EXPECT_TRUE(read(directoryOf(k.names), convert::kKindUnknown));
        EXPECT_EQ(c.kind, k.kind);
        EXPECT_EQ(c.doc_kind, k.kind);
        EXPECT_EQ(c.out.pos, 0u) << "nothing written";
        if (k.kind == convert::kKindUnknown) continue;
        EXPECT_EQ(c.cells.planeSize, kCells + 90) << "the store grows to a document's";
        EXPECT_EQ(c.cells.gridSize, kGrid);
        EXPECT_EQ(pos(kMainStream), 512);
    }
}

TEST_F(CompoundReader, AnUnknownKindThatCannotBeTypedKeepsItsText) {
    std::string broken = directoryOf({"Workbook"});
    broken[0x1E] = 12;
    // Stands for text that an earlier step has already written; the reader must leave both the
    // byte and the position alone.
    buf[0] = 'p';
    c.out.pos = 1;
    EXPECT_TRUE(read(broken, convert::kKindUnknown));
    EXPECT_EQ(c.kind, convert::kKindUnknown);
    EXPECT_EQ(text(), "p") << "the plain copy stays";
}

TEST_F(CompoundReader, WithoutMemoryToGrowTheStoreTheTextSaysWhichTable) {
    const std::string book = directoryOf({"Workbook"});
    // Typing the file raises the 291 to kCells + 90 = 1090 and the 10 to kGrid = 400; the other
    // two parts stay the same.
    const std::size_t small = 30 * 291 + 26 * 10 + kCells + 5 * kCells * sizeof(int);  // the store for an unknown kind
    // A spare 1000 bytes are too few for the first growth, 30 * (1090 - 291) = 23970.
    c.tableMemoryLimit = small + 1000;
    EXPECT_FALSE(read(book, convert::kKindUnknown));
    EXPECT_EQ(text(), convert::memoryText(6));
    // Now the first growth fits, but the second needs 26 * 390 = 10140 with 1000 to spare. The
    // position is not reset, so the new message must replace the old one.
    c.tableMemoryLimit = small - 30 * 291 + 30 * (kCells + 90) + 1000;
    EXPECT_FALSE(read(book, convert::kKindUnknown));
    EXPECT_EQ(text(), convert::memoryText(7));
    // Exactly the final size is enough, so the limit is inclusive and the old tables are not
    // counted beside the new ones.
    c.tableMemoryLimit = small - 30 * 291 - 26 * 10 + 30 * (kCells + 90) + 26 * kGrid;
    EXPECT_TRUE(read(book, convert::kKindUnknown)) << text();
}

TEST_F(CompoundReader, AFileWithoutFatSectorsIsReadInFileOrder) {
    CompoundBuilder b(12);
    b.stream(1, "Workbook", {3, 4, 5, 6, 7, 8, 9, 10, 11}, std::string(512 * 9, 'w'));
    // This turns the first FAT location from 0 into 0x00FF0000, far outside the file, so no FAT
    // sector is left to read.
    b.bytes[0x4E] = '\xFF';
    // Read from sector 0, this mark would end the workbook after its fourth sector, 6; the file
    // order carries on to 11.
    b.link(6, CompoundBuilder::kEnd);
    ASSERT_TRUE(read(b.bytes, convert::kKindExcel)) << text();
    EXPECT_EQ(c.cfb.fat_copy[7], 8u);
    EXPECT_EQ(gathered(kMainStream, 512 * 9), std::string(512 * 9, 'w')) << "the end mark in sector 0 is not read";
}

TEST_F(CompoundReader, FatSectorsListedPastTheHeaderAreCopied) {
    CompoundBuilder b(12);
    b.stream(1, "Workbook", {8}, std::string(512, 'w'));
    for (int i = 1; i < 109; ++i) b.put32(0x4C + 4 * static_cast<std::size_t>(i), 0);  // sector 0 over and over
    // The header has room for 109 locations; the list goes on in sector 3. Its first entry makes
    // sector 5 the 110th FAT sector, whose values start at 109 * 128 = 13952 in the copy. The last
    // entry of a list sector, at 0x1FC, names the next one.
    b.put32(0x44, 3);
    b.put32(CompoundBuilder::at(3), 5);
    b.put32(CompoundBuilder::at(3) + 4, CompoundBuilder::kFree);
    b.put32(CompoundBuilder::at(3) + 0x1FC, CompoundBuilder::kEnd);
    for (std::size_t j = 0; j < 128; ++j) b.put32(CompoundBuilder::at(5) + 4 * j, 0x1234);
    ASSERT_TRUE(read(b.bytes, convert::kKindExcel)) << text();
    EXPECT_EQ(c.cfb.fat_copy[109 * 128 + 5], 0x1234u);
    EXPECT_EQ(c.cfb.fat_copy[110 * 128], 0u) << "the list ended at the free mark";
}

TEST_F(CompoundReader, BrokenFilesAreRefusedWithTheFormatMessage) {
    const Case cases[] = {
        {"4096-byte sectors", [](CompoundBuilder& b) { b.put16(0x1E, 12); }},
        {"a directory past the end", [](CompoundBuilder& b) { b.put32(0x30, 200); }},
        {"no root entry", [](CompoundBuilder& b) { b.bytes[CompoundBuilder::at(1)] = 'X'; }},
        {"a main stream past the end", [](CompoundBuilder& b) { b.put32(b.entryAt(1) + 0x74, 300); }},
        {"a chain that loops", [](CompoundBuilder& b) { b.link(9, 8); }},
        {"a chain that loops at the file's start", [](CompoundBuilder& b) {
             b.put32(b.entryAt(1) + 0x74, 2);
             b.link(2, 3);
             b.link(3, 2);
         }},
        {"a chain past the end", [](CompoundBuilder& b) { b.link(9, 60); }},
        {"a chain into the last sector's end", [](CompoundBuilder& b) { b.link(9, 12); }},
        {"a directory chain that loops", [](CompoundBuilder& b) { b.link(1, 1); }},
        {"a directory chain past the end", [](CompoundBuilder& b) { b.link(1, 90); }},
        {"a tree with a cycle", [](CompoundBuilder& b) { b.tree(2, 1, CompoundBuilder::kFree, CompoundBuilder::kFree); }},
        {"a tree back to the root", [](CompoundBuilder& b) { b.tree(1, CompoundBuilder::kFree, CompoundBuilder::kFree, 0); }},
        {"a size larger than the file", [](CompoundBuilder& b) { b.put32(b.entryAt(1) + 0x78, 10000000); }},
        {"a FAT list that loops", [](CompoundBuilder& b) {
             for (int i = 1; i < 109; ++i) b.put32(0x4C + 4 * static_cast<std::size_t>(i), 0);
             b.put32(0x44, 4);
             // The 127 entries name sector 0 because a free mark would end the list before its
             // last entry leads back to sector 4.
             for (std::size_t j = 0; j < 127; ++j) b.put32(CompoundBuilder::at(4) + 4 * j, 0);
             b.put32(CompoundBuilder::at(4) + 0x1FC, 4);
         }},
    };
    // Sectors 0 to 10 make a file of 6144 bytes, and sector 11 would start right at its end, so
    // the targets 12, 60, 90, 200 and 300 are all outside it.
    CompoundBuilder sound(11);
    // These streams are far below 4096 bytes, yet lie in big sectors: the header names no mini
    // FAT, and the reader then gathers small streams from there as well.
    sound.stream(1, "Workbook", {8, 9, 10}, std::string(1536, 'w'));
    sound.stream(2, "1Table", {6}, std::string(512, 't'));
    expectEachRefused(sound, cases);
    EXPECT_TRUE(read(sound.bytes, convert::kKindExcel)) << "the same file unbroken: " << text();
    EXPECT_EQ(gathered(kMainStream, 1536), std::string(1536, 'w'));
    EXPECT_EQ(gathered(kTable1, 512), std::string(512, 't'));
}

// A file with a mini stream in sectors 5 and 6 (mini FAT in sector 4):
// a small workbook over mini sectors 3, 1 and 2 and a small 1Table in
// mini sector 9, beside a Pictures stream in the big sectors.
CompoundBuilder fileWithMiniStreams() {
    CompoundBuilder b(15);
    // This must come before miniStream(), which uses the container and mini FAT set here. Two
    // sectors give 1024 / 64 = 16 mini sectors, 0 to 15.
    b.miniStreamIn(4, {5, 6});
    // The chain starts at the highest of its three numbers, so the letters come out as a, b, c
    // only if the links are followed.
    b.miniStream(1, "Workbook", {3, 1, 2}, std::string(64, 'a') + std::string(64, 'b') + std::string(50, 'c'));
    // Mini sector 9 is in the second container sector: 9 / 8 = 1 picks sector 6, and 9 % 8 = 1
    // puts the data 64 bytes into it.
    b.miniStream(2, "1Table", {9}, std::string(40, 't'));
    b.stream(3, "Pictures", {7, 8, 9, 10, 11, 12, 13, 14}, std::string(4096, 'p'));
    return b;
}

TEST_F(CompoundReader, SmallStreamsAreGatheredFromTheMiniStream) {
    ASSERT_TRUE(read(fileWithMiniStreams().bytes, convert::kKindExcel)) << text();
    EXPECT_EQ(pos(kMainStream), 512);
    EXPECT_EQ(gathered(kMainStream, 178), std::string(64, 'a') + std::string(64, 'b') + std::string(50, 'c'));
    EXPECT_EQ(pos(kTable1), 1024) << "a mini stream's copy fills a whole sector";
    EXPECT_EQ(gathered(kTable1, 40), std::string(40, 't'));
    EXPECT_EQ(pos(kPictures), 1536);
    EXPECT_EQ(gathered(kPictures, 4096), std::string(4096, 'p')) << "a stream of 4096 bytes is in the big sectors";

    // LibreOffice's small workbook: mini sectors 0 to 35, from the start
    // of the container in sectors 3 to 8.
    const std::string xls = convertFixture("excel/plain97.xls");
    ASSERT_TRUE(read(xls, convert::kKindExcel)) << text();
    EXPECT_EQ(pos(kMainStream), 512);
    EXPECT_EQ(gathered(kMainStream, 2295), xls.substr(CompoundBuilder::at(3), 2295));
}

TEST_F(CompoundReader, BrokenMiniStreamsAreRefusedWithTheFormatMessage) {
    const Case cases[] = {
        {"a mini chain that loops", [](CompoundBuilder& b) { b.miniLink(2, 3); }},
        {"a mini chain past the container", [](CompoundBuilder& b) { b.miniLink(2, 16); }},
        {"a mini stream starting past the container", [](CompoundBuilder& b) { b.put32(b.entryAt(1) + 0x74, 40); }},
        {"a mini FAT chain that loops", [](CompoundBuilder& b) {
             // The count of three makes the reader go on after sector 4, whose link leads back to
             // itself.
             b.put32(0x40, 3);
             b.link(4, 4);
         }},
        {"a mini FAT past the end", [](CompoundBuilder& b) { b.put32(0x3C, 70); }},
        {"a container chain past the end", [](CompoundBuilder& b) { b.link(5, 70); }},
    };
    expectEachRefused(fileWithMiniStreams(), cases);
}

TEST_F(CompoundReader, TheReadLimitEndsTheGatheringAndSaysSo) {
    CompoundBuilder b(30);
    std::vector<std::uint32_t> sectors;
    for (std::uint32_t s = 8; s < 30; ++s) sectors.push_back(s);
    b.stream(1, "Workbook", sectors, std::string(22 * 512, 'w'));
    b.stream(2, "1Table", {6}, std::string(512, 't'));
    // The gathered copy starts at 512, so this limit of 2560 bytes leaves room for four of the
    // workbook's 22 sectors. A cut is reported in data_cut and is no refusal.
    c.settings.indata = 5 * 512;
    ASSERT_TRUE(read(b.bytes, convert::kKindExcel)) << text();
    EXPECT_TRUE(c.data_cut);
    EXPECT_EQ(pos(kTable1), 5 * 512) << "the next stream starts where the limit cut the first";
}

TEST_F(CompoundReader, AWordFileSaysWhenItsFirstSectorHoldsTheRootEntry) {
    CompoundBuilder b(12);
    // Swaps the usual places: the directory goes to sector 0 and the FAT to sector 1. The
    // directory list has to follow, or entry() would write into the FAT.
    b.put32(0x30, 0);
    b.put32(0x4C, 1);
    b.directory = {0};
    b.bytes.replace(CompoundBuilder::at(1), 512, 512, '\0');
    for (std::uint32_t s = 0; s < 128; ++s) b.put32(CompoundBuilder::at(1) + 4 * s, CompoundBuilder::kFree);
    b.put32(CompoundBuilder::at(1), CompoundBuilder::kEnd);
    b.put32(CompoundBuilder::at(1) + 4, CompoundBuilder::kFatSector);
    b.entry(0, "Root Entry", CompoundBuilder::kEnd, 0, 5);
    // The builder's FAT helpers write sector 0; this file's FAT is sector 1.
    b.put32(CompoundBuilder::at(1) + 4 * 8, CompoundBuilder::kEnd);
    // entry() is used alone because stream() would also write a FAT link in sector 0, into the
    // root entry.
    b.entry(1, "WordDocument", 8, 512);
    ASSERT_TRUE(read(b.bytes, convert::kKindWord)) << text();
    EXPECT_TRUE(c.cfb.rootNameMark);
    EXPECT_EQ(pos(kMainStream), 512);
}

TEST_F(CompoundReader, AMailMessageKeepsTheFileImage) {
    CompoundBuilder b(12);
    b.put32(b.entryAt(0) + 0x74, 4);
    b.stream(1, "__substg1.0_0037001F", {6}, std::string(512, 's'));
    ASSERT_TRUE(read(b.bytes, convert::kKindMail)) << text();
    // For a mail message the positions are offsets in the file itself: sector 4 starts at 5 * 512
    // = 2560 and the directory at 1024.
    EXPECT_EQ(pos(kMainStream), CompoundBuilder::at(4)) << "the mini-stream container";
    EXPECT_EQ(pos(kDataStream), CompoundBuilder::at(1)) << "the directory";
    EXPECT_EQ(c.in_buf.substr(CompoundBuilder::at(6), 512), std::string(512, 's'));
}

}  // namespace
