// Presentation packages built here part by part (zipped by python's
// zipfile) through the converter: where slides, shapes, placeholders,
// pictures and tables land on the character pages, and what a broken
// package gives.
#include "convert/ooxml/presentation_to_text.h"

#include "codecs/archive/zip_error.h"
#include "codecs/archive/one_entry_zip.h"
#include "platform/host_path.h"
#include "support/temp_dir.h"
#include "support/zip_oracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Kind = test::OracleEntry::Kind;
// A row of the page is 130 characters and CR LF, 132 bytes, so row r starts at byte 132 * r. at()
// and the size checks rest on rows of equal length.
constexpr std::size_t kRow = 132;

// Offsets and extents are EMU. With the vertical rules off, the expected places follow from 80,000
// EMU to a column and 400,000 to a row, plus one row for the page heading: x 800000 is column 10,
// y 1200000 is row 3 + 1 = 4.
std::string frame(int x, int y, int cx, int cy) {
    return "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" + std::to_string(cx) +
           "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm>";
}

std::string paragraph(const std::string& text, const std::string& properties = "") {
    return "<a:p>" + properties + "<a:r><a:rPr lang=\"ja-JP\"/><a:t>" + text + "</a:t></a:r></a:p>";
}

// An empty `geometry` leaves p:spPr empty: the shape then has no frame of its own and gets its
// place from the placeholder, or from the default box if that is empty too.
std::string shape(const std::string& geometry, const std::string& paragraphs, const std::string& placeholder = "") {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"T\"/><p:cNvSpPr/><p:nvPr>" + placeholder + "</p:nvPr></p:nvSpPr><p:spPr>" +
           geometry + "</p:spPr><p:txBody><a:bodyPr/>" + paragraphs + "</p:txBody></p:sp>";
}

std::string slide(const std::string& shapes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:sld><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/>"
           "</p:nvGrpSpPr><p:grpSpPr>" + frame(0, 0, 0, 0) + "</p:grpSpPr>" + shapes + "</p:spTree></p:cSld></p:sld>";
}

// The grid has two columns of 1600000 EMU, 20 characters each, so a row should hold two cells. The
// frame puts the table's first line on row 800000 / 400000 + 1 = 3.
std::string tableFrame(const std::vector<std::vector<std::string>>& rows) {
    std::string t = "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"Table\"/></p:nvGraphicFramePr>"
                    "<p:xfrm><a:off x=\"1000000\" y=\"800000\"/><a:ext cx=\"3200000\" cy=\"1000000\"/></p:xfrm>"
                    "<a:graphic><a:graphicData><a:tbl><a:tblGrid><a:gridCol w=\"1600000\"/><a:gridCol w=\"1600000\"/></a:tblGrid>";
    for (const auto& row : rows) {
        t += "<a:tr h=\"370840\">";
        for (const std::string& cell : row) t += "<a:tc><a:txBody><a:bodyPr/>" + paragraph(cell) + "</a:txBody></a:tc>";
        t += "</a:tr>";
    }
    return t + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

class PresentationToText : public ::testing::Test {
protected:
    test::TempDir dir;
    // Filled with 'x' so that the zero found behind the text must have been written by the
    // converter. c.out keeps a pointer into the buffer, so it must not be resized after SetUp.
    std::vector<char> buf = std::vector<char>(2000000, 'x');
    convert::Conversion c;

    void SetUp() override {
        // The parts are unpacked below prog_dir; with the temporary directory there, convertFile
        // can look for leftovers under TMP/XLSX.
        c.settings.prog_dir = platform::toSystemPath(dir.path());
        c.out = {buf.data(), buf.size(), 0};
    }
    std::string convert(const std::vector<test::OracleEntry>& entries) {
        EXPECT_TRUE(test::writeOracleZip(dir / "p.pptx", entries));
        return convertFile(platform::toSystemPath(dir / "p.pptx"));
    }
    std::string convertFile(const std::string& path) {
        // c.out is not reset here between calls. The second conversion of the page test still
        // gives 31 rows, so each conversion has to start at the head of the buffer again.
        const int length = convert::ooxml::ConvertPptxToText(c, path);
        EXPECT_EQ(length, c.out_pos());
        EXPECT_EQ(buf[static_cast<std::size_t>(length)], 0);
        EXPECT_FALSE(std::filesystem::exists(dir / "TMP/XLSX")) << "the unpacked parts are removed";
        return std::string(buf.data(), static_cast<std::size_t>(length));
    }
    // The text of the slide page starting at `pageRow`, at row and column.
    static std::string at(const std::string& text, std::size_t row, std::size_t column, std::size_t n) {
        const std::size_t from = row * kRow + column;
        // A row past the end gives an empty string, so the comparison fails with a message where
        // substr would throw. Columns are bytes: a Japanese character takes two.
        return from < text.size() ? text.substr(from, n) : std::string();
    }
};

test::OracleEntry part(const std::string& name, const std::string& data) { return {Kind::deflated, name, data}; }

TEST_F(PresentationToText, EachSlideIsAPageOfAtLeast30RowsUpToTheFirstMissingNumber) {
    const std::string empty = slide("");
    const std::string closing = std::string(100, '=') + std::string(30, ' ') + "\r\n";
    const std::string three = convert({part("ppt/slides/slide1.xml", empty), part("ppt/slides/slide2.xml", empty),
                                       part("ppt/slides/slide3.xml", empty)});
    ASSERT_EQ(three.size(), 91 * kRow);
    for (int k = 0; k < 3; ++k) {
        // A one-digit number has two blanks before it, and 45 + 6 + 1 + 48 make the 100 characters
        // of the rule; "page 199" in the next test has one blank.
        const std::string rule = std::string(45, '=') + "page  " + std::to_string(k + 1) + std::string(48, '=');
        EXPECT_EQ(at(three, static_cast<std::size_t>(30 * k), 0, 100), rule);
    }
    EXPECT_EQ(at(three, 90, 0, kRow), closing);
    EXPECT_EQ(at(three, 1, 0, kRow), std::string(130, ' ') + "\r\n");

    const std::string gap = convert({part("ppt/slides/slide1.xml", empty), part("ppt/slides/slide3.xml", slide(shape(frame(0, 0, 0, 0), paragraph("three"))))});
    EXPECT_EQ(gap.size(), 31 * kRow);
    EXPECT_EQ(gap.find("three"), std::string::npos);

    // A readable package without slides still gives the closing rule, unlike a broken one, which
    // gives no text at all.
    EXPECT_EQ(convert({part("docProps/app.xml", "<Properties/>")}), closing);
}

TEST_F(PresentationToText, ASlideNumbered200OrMoreIsNeverRead) {
    std::vector<test::OracleEntry> entries;
    // The numbers run without a gap, so the end after 199 comes from the limit and not from a
    // missing slide. Each text carries its slide's number to show which were read.
    for (int k = 1; k <= 200; ++k) entries.push_back(part("ppt/slides/slide" + std::to_string(k) + ".xml", slide(shape("", paragraph("s" + std::to_string(k))))));
    const std::string text = convert(entries);
    EXPECT_NE(text.find("page 199"), std::string::npos);
    EXPECT_NE(text.find("s199"), std::string::npos);
    EXPECT_EQ(text.find("page 200"), std::string::npos);
    EXPECT_EQ(text.find("s200"), std::string::npos);
}

TEST_F(PresentationToText, ShapesLandWhereTheirFramesAndPlaceholdersPutThem) {
    // Written out by hand because slide() makes a p:sld root. The package has no relationships
    // part, so the layout has to be applied without one.
    const std::string layout = "<p:sldLayout><p:cSld><p:spTree>" +
                               shape(frame(800000, 1200000, 8000000, 2400000), "", "<p:ph type=\"ctrTitle\"/>") +
                               "</p:spTree></p:cSld></p:sldLayout>";
    // The title has only its placeholder type to go by: centred in the layout's box it starts at
    // column 10 + (100 - 4) / 2 = 58, two rows down the box, on row 6.
    const std::string shapes = shape("", paragraph("ABCD"), "<p:ph type=\"ctrTitle\"/>") +
                               shape(frame(4000000, 8000000, 4000000, 400000), paragraph("right", "<a:pPr algn=\"r\"/>")) +
                               shape("", paragraph(std::string(120, 'a')));
    const std::string text = convert({part("ppt/slides/slide1.xml", slide(shapes)), part("ppt/slideLayouts/slideLayout1.xml", layout)});
    // The centred title: box column 10, row 4, 100 wide and 6 high.
    EXPECT_EQ(at(text, 6, 58, 4), "ABCD") << text;
    // Right-aligned in a box from column 50, 50 wide: the line ends at
    // column 98, two before the box's edge.
    EXPECT_EQ(at(text, 21, 94, 6), "right ") << text;
    EXPECT_EQ(at(text, 22, 50, 1), " ") << "the line's end stays on its row";
    // No frame and no placeholder: column 12, row 3, 100 wide, so the
    // line breaks after column 110.
    EXPECT_EQ(at(text, 3, 11, 101), " " + std::string(99, 'a') + " ") << text;
    EXPECT_EQ(at(text, 4, 11, 23), " " + std::string(21, 'a') + " ") << text;
}

TEST_F(PresentationToText, PlaceholdersWithoutTheirOwnFramesTakeTheMastersBoxes) {
    const std::string master = "<p:sldMaster><p:cSld><p:spTree>" +
                               shape(frame(400000, 400000, 8000000, 800000), "", "<p:ph type=\"title\"/>") +
                               shape(frame(1600000, 2400000, 6400000, 4000000), "", "<p:ph type=\"body\" idx=\"1\"/>") +
                               "</p:spTree></p:cSld></p:sldMaster>";
    const std::string shapes = shape("", paragraph("Title"), "<p:ph type=\"title\"/>") + shape("", paragraph("first") + paragraph("second"), "<p:ph idx=\"1\"/>");
    const std::string text = convert({part("ppt/slides/slide1.xml", slide(shapes)), part("ppt/slideMasters/slideMaster1.xml", master)});
    // The title centred in its box (column 5, row 2, 100 wide, 2 high).
    EXPECT_EQ(at(text, 2, 52, 5), "Title") << text;
    // The untyped placeholder in the body's box: column 20, row 7.
    EXPECT_EQ(at(text, 7, 20, 5), "first") << text;
    EXPECT_EQ(at(text, 8, 20, 6), "second") << text;
}

TEST_F(PresentationToText, VerticalRulesDrawTheSameSlideInFinerUnits) {
    const std::vector<test::OracleEntry> entries = {part("ppt/slides/slide1.xml", slide(shape(frame(900000, 2200000, 1800000, 2200000), paragraph("box"))))};
    const std::string coarse = convert(entries);
    EXPECT_EQ(at(coarse, 6, 11, 3), "box") << coarse;
    c.settings.vrule = true;
    const std::string fine = convert(entries);
    EXPECT_EQ(at(fine, 11, 12, 3), "box") << fine;
}

TEST_F(PresentationToText, APictureShowsAsItsMediaNameCentredInABoxAtLeast15Wide) {
    // The label comes from the Target of rId2, not from the name in p:cNvPr. rId1 stands first in
    // the list, so taking the first relationship would fail.
    const std::string picture = "<p:pic><p:nvPicPr><p:cNvPr id=\"5\" name=\"写真\"/></p:nvPicPr><p:blipFill><a:blip r:embed=\"rId2\"/>"
                                "</p:blipFill><p:spPr>" + frame(4000000, 2000000, 800000, 400000) + "</p:spPr></p:pic>";
    const std::string rels = "<Relationships><Relationship Id=\"rId1\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
                             "<Relationship Id=\"rId2\" Type=\"image\" Target=\"../media/image2.png\"/></Relationships>";
    const std::string text = convert({part("ppt/slides/slide1.xml", slide(picture)), part("ppt/slides/_rels/slide1.xml.rels", rels),
                                      {Kind::stored, "ppt/media/image2.png", "\x89PNG"}});
    // 800000 EMU is 10 columns, widened to 15; the 12 characters of the label start (15 - 12) / 2
    // = 1 column in, at 51.
    EXPECT_EQ(at(text, 6, 50, 14), " [image2.png] ") << text;
}

TEST_F(PresentationToText, TableCellsStartAtTheirColumnsAndALongCellPushesTheNextRowDown) {
    const std::string text = convert({part("ppt/slides/slide1.xml", slide(tableFrame({{"A1", "B1"}, {std::string(40, 'x'), "B2"}, {"A3", "B3"}})))});
    EXPECT_EQ(at(text, 3, 10, 2), "A1") << text;
    EXPECT_EQ(at(text, 3, 32, 2), "B1") << text;
    // The 40 letters fill two lines of 20, on rows 4 and 5. B2 stays on the first of them, and the
    // third table row starts on row 6, below the longer cell.
    EXPECT_EQ(at(text, 4, 10, 21), std::string(20, 'x') + " ") << text;
    EXPECT_EQ(at(text, 5, 10, 21), std::string(20, 'x') + " ") << text;
    EXPECT_EQ(at(text, 4, 32, 2), "B2") << text;
    EXPECT_EQ(at(text, 6, 10, 2), "A3") << text;
    EXPECT_EQ(at(text, 6, 32, 2), "B3") << text;
}

TEST_F(PresentationToText, TextKeepsItsEntitiesAndJapaneseCharacters) {
    const std::string text = convert({part("ppt/slides/slide1.xml", slide(shape("", paragraph("&lt;a&amp;b&gt; &quot;c&quot; \xE5\xA3\xB2\xE4\xB8\x8A"))))});
    // The part is UTF-8 and the page Shift JIS: the six bytes of the two characters come out as
    // four, which with the ten before them make the 14 compared.
    EXPECT_EQ(at(text, 3, 12, 14), "<a&b> \"c\" \x94\x84\x8F\xE3") << text;
}

TEST_F(PresentationToText, ABrokenPackageGivesNoTextAndDeepNestingNoHang) {
    EXPECT_EQ(convertFile(platform::toSystemPath(dir / "missing.pptx")), "");
    std::vector<std::string> status;
    c.showStatus = [&](std::string_view text) { status.emplace_back(text); };
    // This starts with the signature of a zip entry but has no directory. showStatus was set after
    // the call with the missing file, so `status` holds just this package's message.
    test::writeHostFile(dir / "bad.pptx", "PK\x03\x04 damaged");
    EXPECT_EQ(convertFile(platform::toSystemPath(dir / "bad.pptx")), "");
    EXPECT_EQ(status, std::vector<std::string>{codecs::archive::kErrNoDirectory}) << "the codec's code on the status line";
    // 100,000 nested elements of the kinds the walk counts; python's
    // arguments cannot carry the part, so our own writer stores it.
    std::string deep;
    for (int k = 0; k < 20000; ++k) deep += "<p:grpSp><a:p><a:tbl><a:tr><a:tc>";
    const codecs::archive::ZipArchive zip = codecs::archive::writeStoredZip("ppt/slides/slide1.xml", slide(deep + shape("", paragraph("end"))), 0);
    ASSERT_EQ(zip.error, "");
    test::writeHostFile(dir / "deep.pptx", zip.bytes);
    const std::string text = convertFile(platform::toSystemPath(dir / "deep.pptx"));
    // Guards the subtraction below, which would wrap on a shorter text. The test asks for the page
    // heading and the closing rule and leaves open whether "end" is shown.
    ASSERT_GE(text.size(), kRow);
    EXPECT_NE(text.find("page  1"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - kRow, 100), std::string(100, '='));
}

}  // namespace
