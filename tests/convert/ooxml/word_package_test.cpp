// Word-processing packages through the conversion entry: LibreOffice's
// .docx of a Japanese report (tests/data/convert/ooxml, made by
// make_word_document.py there) against its own text export, and broken
// packages that must give a text or none, never a crash or a part left in
// the work folder.
//
// The export leaves out the text frame's text and the nested table's
// number, and has no picture label: those are checked apart and taken out
// before the texts are compared.
#include "convert/conversion_fixture.h"
#include "support/test_paths.h"

#include "codecs/archive/one_entry_zip.h"
#include "platform/encoding.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/text_similarity.h"
#include "support/zip_oracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Kind = test::OracleEntry::Kind;

// Reads in binary, so the archive's bytes and the export's line ends come through unchanged. A
// file that cannot be opened gives an empty string, which shows up later as a failed comparison.
std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/ooxml/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A package holding `body` as its body alone, stored.
std::string bodyOnly(const std::string& body) { return codecs::archive::writeStoredZip("word/document.xml", body, 0).bytes; }

class WordPackage : public test::ConversionFixture {
protected:
    // The program folder is a subfolder of the test's own, so the work folder lies two levels
    // below it and a path climbing out still lands where the test can look.
    void SetUp() override {
        ConversionFixture::SetUp();
        std::filesystem::create_directory(files / "prog");
        c.settings.prog_dir = platform::toSystemPath(files / "prog");
    }
    std::string workFolder() const { return files / "prog/TMP/XLSX"; }
    // The converter writes Shift_JIS. The result is turned to UTF-8 here so that it compares with
    // the Japanese literals and the export. convertPackage returns the bytes as they are, since
    // its callers look for ASCII alone.
    std::string convertReport() { return platform::sjisToUtf8(convertFile("report.docx", readDataFile("report.docx"), convert::kKindDocx)); }
    std::string convertPackage(const std::vector<test::OracleEntry>& entries) {
        EXPECT_TRUE(test::writeOracleZip(files / "p.docx", entries));
        return convertFile("p.docx", convert::kKindDocx);
    }
};

// The pieces are taken out before scoring. " [Table1]" goes before "[Table1]", as the shorter one
// is contained in it, and the frame's sentence goes in two parts because a row end splits it after
// its first character.
TEST_F(WordPackage, GivesTheTextOfItsWritersTextExport) {
    std::string ours = convertReport();
    // The frame's text follows its anchor paragraph's, wrapped at the
    // frame's width.
    for (const char* part : {"[image1.png]", " [Table1]", "[Table1]", "囲", "み記事：利用者の声「もっと本数を増やしてほしい」"})
        ours = test::takeOut(ours, part);
    // The score allows for small differences of layout. It is also recorded as a test property, so
    // a slow drift can be seen while the test still passes.
    const double score = convert_test::textSimilarity(ours, readDataFile("report.docx.txt"));
    EXPECT_GE(score, 0.98) << ours;
    RecordProperty("similarity", std::to_string(score));
    EXPECT_FALSE(std::filesystem::exists(workFolder())) << "the unpacked parts are removed";
}

TEST_F(WordPackage, LaysItsTablesOutInColumnsAndItsNestedTableAfterTheDocument) {
    const std::string ours = convertReport();
    EXPECT_EQ(c.read_size, c.out_pos());
    // Both rows show the same step of 35 columns: 路線 takes 4 and 31 blanks follow, ﾆｭｰﾀｳﾝ線 takes 6
    // half-width and one double-width character, 8 in all, and 27 blanks follow.
    EXPECT_NE(ours.find("  路線" + std::string(31, ' ') + "平日" + std::string(31, ' ') + "休日"), std::string::npos) << ours;
    EXPECT_NE(ours.find("  ﾆｭｰﾀｳﾝ線" + std::string(27, ' ') + "2,100人"), std::string::npos);
    EXPECT_NE(ours.find("[image1.png]"), std::string::npos);
    // The mark in the cell has a blank before it and the heading starts a line, so the two
    // searches cannot find the same place. A missing mark or end fails the order checks too,
    // because npos is larger than any position.
    const std::size_t cellMark = ours.find(" [Table1]");
    const std::size_t end = ours.find("以上。");
    const std::size_t heading = ours.find("\n[Table1]");
    ASSERT_NE(heading, std::string::npos) << ours;
    EXPECT_LT(cellMark, end);
    EXPECT_LT(end, heading);
    EXPECT_NE(ours.find("系統", heading), std::string::npos);
    EXPECT_NE(ours.find("12便", heading), std::string::npos);
}

TEST_F(WordPackage, WithTheRuleSwitchItsTablesAreFramed) {
    c.settings.vrule = true;
    const std::string ours = convertReport();
    // The edge has no joint between its corners. Its 105 dashes equal three of the 35-column steps
    // of the unframed table.
    EXPECT_NE(ours.find("+" + std::string(105, '-') + "+"), std::string::npos) << ours;
    EXPECT_NE(ours.find("| 路線"), std::string::npos);
}

TEST_F(WordPackage, BrokenPackagesGiveATextOrNoneAndLeaveNothingBehind) {
    const std::string body = "<w:document><w:body><w:p><w:r><w:t>kept</w:t></w:r></w:p></w:body></w:document>";
    // The readable paragraph stands before 100000 paragraph and table tags that are opened in turn
    // and never closed. A reader that called itself for each level could run out of stack here.
    std::string deep = "<w:document><w:body><w:p><w:r><w:t>deep</w:t></w:r></w:p>";
    for (int i = 0; i < 100000; ++i) deep += i % 2 ? "<w:tbl>" : "<w:p>";
    const std::string report = readDataFile("report.docx");
    const struct {
        const char* name;
        std::vector<test::OracleEntry> entries;
        // When empty, the text is not checked: the case then asks that the conversion returns and
        // the work folder is gone.
        std::string shown;
    } cases[] = {
        {"no body", {{Kind::deflated, "word/styles.xml", "<w:styles/>"}}, ""},
        {"a body only", {{Kind::deflated, "word/document.xml", body}}, "kept"},
        {"an entry leading outside", {{Kind::stored, "../../outside.xml", "x"}, {Kind::deflated, "word/document.xml", body}}, ""},
        {"media without relationships", {{Kind::stored, "word/media/image1.png", "png"}, {Kind::deflated, "word/document.xml", body}}, "kept"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string text = convertPackage(k.entries);
        if (!k.shown.empty()) {
            EXPECT_NE(text.find(k.shown), std::string::npos) << text;
        }
        EXPECT_FALSE(std::filesystem::exists(workFolder()));
    }
    // Too large for the oracle's arguments: one stored entry of our own.
    EXPECT_NE(convertFile("deep.docx", bodyOnly(deep), convert::kKindDocx).find("deep"), std::string::npos);
    // Two levels up from the work folder is the program folder; two levels up from its parent is
    // the test's folder. Both are checked.
    EXPECT_FALSE(std::filesystem::exists(files / "outside.xml"));
    EXPECT_FALSE(std::filesystem::exists(files / "prog/outside.xml"));
    // Half the file has lost the directory at the archive's end. Whatever comes back must not be
    // the package's raw bytes, which would show the PK signature.
    EXPECT_EQ(convertFile("cut.docx", report.substr(0, report.size() / 2), convert::kKindDocx).find("PK"), std::string::npos);
    std::string status;
    c.showStatus = [&](std::string_view text) { status = text; };
    EXPECT_EQ(convertFile("zeros.docx", std::string(3000, '\0'), convert::kKindDocx), "");
    EXPECT_FALSE(status.empty()) << "what stopped the unpacking goes to the status line";
    EXPECT_FALSE(std::filesystem::exists(workFolder()));
}

TEST_F(WordPackage, ATextLargerThanTheBufferEnlargesItOrSaysThereIsNoMemory) {
    std::string body = "<w:document><w:body>";
    // The rows alone, without line ends, take 50 + 540 + 6300 + 16000 = 22890 bytes, so they
    // cannot fit in the 20000 given below.
    for (int i = 0; i < 3000; ++i) body += "<w:p><w:r><w:t>row " + std::to_string(i) + "</w:t></w:r></w:p>";
    const std::string package = bodyOnly(body + "</w:body></w:document>");
    buf.assign(20000, 'x');
    c.out = {buf.data(), buf.size(), 0};
    EXPECT_EQ(convertFile("long.docx", package, convert::kKindDocx), res::LoadString(res::kStrMemory) + " 022");
    // Resizing can move the buffer, so the pointer and the capacity are both set again. The write
    // position is left alone, which keeps what has been written so far.
    c.growOutput = [this](std::size_t bytes) {
        buf.resize(bytes, 'x');
        c.out.buf = buf.data();
        c.out.cap = buf.size();
        return true;
    };
    const std::string text = platform::sjisToUtf8(convertFile("long.docx", package, convert::kKindDocx));
    EXPECT_GT(text.size(), 20000u);
    // The last row shows that the text was carried on to its end after the buffer grew.
    EXPECT_NE(text.find("row 2999"), std::string::npos);
}

}  // namespace
