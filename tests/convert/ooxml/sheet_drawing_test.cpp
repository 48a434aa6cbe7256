// Pictures and text boxes of xlsx worksheets as drawing cells: a picture
// labelled with its media file in the grid where it lies, a text box with
// the reference of its anchor below the sheet's rows, shapes that link to
// a legacy VML picture, and the drawing found without relationships.

#include "xlsx_package.h"

#include <gtest/gtest.h>

namespace {

using test::namedSheets;
using test::sheetOf;
using test::XlsxEntry;

class XlsxDrawings : public test::XlsxPackage {
protected:
    XlsxEntry drawingCell(int j) const { return entry(c.cells.cellCapacity() + j); }
    int slotOf(int j) const { return c.cells.cell_slot[static_cast<std::size_t>(c.cells.cellCapacity() + j)]; }

    // Sheet 1 with one row and the drawing `anchors` related to it.
    std::map<std::string, std::string> withDrawing(const std::string& anchors) {
        auto parts = namedSheets(1);
        parts["xl/worksheets/sheet1.xml"] =
            "<worksheet><cols><col min=\"2\" max=\"2\" width=\"18\"/></cols><sheetData><row r=\"1\"><c><v>1</v></c></row></sheetData></worksheet>";
        parts["xl/worksheets/_rels/sheet1.xml.rels"] =
            "<Relationships><Relationship Id=\"rId1\" Target=\"../drawings/drawing1.xml\"/>"
            "<Relationship Id=\"rId2\" Target=\"../drawings/vmlDrawing1.vml\"/></Relationships>";
        parts["xl/drawings/_rels/drawing1.xml.rels"] = "<Relationships><Relationship Id=\"rId1\" Target=\"../media/image1.png\"/></Relationships>";
        parts["xl/drawings/drawing1.xml"] = "<xdr:wsDr>" + anchors + "</xdr:wsDr>";
        return parts;
    }
};

std::string anchor(int col1, int row1, int col2, int row2, const std::string& body) {
    const auto corner = [](const char* name, int col, int row) {
        return std::string("<xdr:") + name + "><xdr:col>" + std::to_string(col) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
               std::to_string(row) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:" + name + ">";
    };
    return "<xdr:twoCellAnchor>" + corner("from", col1, row1) + corner("to", col2, row2) + body + "<xdr:clientData/></xdr:twoCellAnchor>";
}

const std::string kPicture = "<xdr:pic><xdr:blipFill><a:blip r:embed=\"rId1\"></a:blip></xdr:blipFill></xdr:pic>";

std::string textBox(const std::string& paragraphs) { return "<xdr:sp><xdr:txBody>" + paragraphs + "</xdr:txBody></xdr:sp>"; }

TEST_F(XlsxDrawings, APictureIsPlacedInTheMiddleOfItsAnchorWithItsLabelPaddedToItsColumn) {
    ASSERT_EQ(read(withDrawing(anchor(1, 0, 3, 2, kPicture))), 1);
    // Column B is 18 wide: 18 + 2, and a tenth more, 22 characters.
    EXPECT_EQ(drawingCell(0), (XlsxEntry{0, 1, 2, "[image1.png]" + std::string(10, ' '), 1022}));
    EXPECT_EQ(slotOf(0), 1);
}

TEST_F(XlsxDrawings, WithTheColumnWidthModeSetAPictureHasAnEmptyText) {
    c.settings.col_width = 1;
    ASSERT_EQ(read(withDrawing(anchor(1, 0, 3, 2, kPicture))), 1);
    EXPECT_EQ(drawingCell(0), (XlsxEntry{0, 1, 2, "", 1000}));
}

TEST_F(XlsxDrawings, TextBoxesShowTheirAnchorAndGoBelowTheSheet) {
    const std::string first = textBox("<a:p><a:r><a:t>ab</a:t></a:r><a:r><a:t>cd</a:t></a:r></a:p><a:p><a:r><a:t>e&amp;f</a:t></a:r></a:p>");
    const std::string second = textBox("<a:p><a:r><a:t>x</a:t></a:r></a:p>");
    ASSERT_EQ(read(withDrawing(anchor(1, 2, 3, 4, first) + anchor(0, 0, 2, 1, second))), 2);
    // The sheet's last row rises to the first box's anchor row (2): the
    // boxes follow it, one row apart, in column A.
    const std::string blanks(8, ' ');
    EXPECT_EQ(drawingCell(0), (XlsxEntry{0, 4, 0, "(B03): ab" + blanks + "cd\v" + blanks + "e&f", 1000 + 9 + 8 + 2 + 1 + 8 + 3}));
    EXPECT_EQ(drawingCell(1), (XlsxEntry{0, 5, 0, "(A01): x", 1008}));
}

TEST_F(XlsxDrawings, AShapeLinkedToAVmlPictureCarriesItsName) {
    auto parts = withDrawing(anchor(0, 0, 2, 2, "<xdr:sp><a:extLst><a:ext uri=\"{63B3BB69}\"><a14:compatExt spid=\"_x0000_s1025\"/></a:ext></a:extLst></xdr:sp>") +
                             anchor(4, 0, 6, 2, "<xdr:sp><a:extLst><a:ext uri=\"{63B3BB69}\"><a14:compatExt spid=\"_x0000_s1026\"/></a:ext></a:extLst></xdr:sp>"));
    parts["xl/drawings/_rels/vmlDrawing1.vml.rels"] = "<Relationships><Relationship Id=\"rId3\" Target=\"../media/image2.emf\"/></Relationships>";
    parts["xl/drawings/vmlDrawing1.vml"] = "<xml><v:shape id=\"_x0000_s1025\" type=\"#_x0000_t75\"><v:imagedata o:relid=\"rId3\" o:title=\"\"/></v:shape></xml>";
    ASSERT_EQ(read(parts), 2);
    EXPECT_EQ(drawingCell(0).text.substr(0, 12), "[image2.emf]");
    EXPECT_EQ(drawingCell(0).col, 1);
    EXPECT_EQ(drawingCell(1).text.substr(0, 7), "[Image]");
}

TEST_F(XlsxDrawings, WithoutSheetRelationshipsSheetNDrawsDrawingN) {
    auto parts = withDrawing(anchor(2, 3, 2, 5, kPicture));
    parts.erase("xl/worksheets/_rels/sheet1.xml.rels");
    ASSERT_EQ(read(parts), 1);
    EXPECT_EQ(drawingCell(0).row, 4);
    EXPECT_EQ(drawingCell(0).col, 2);
}

// An absolute anchor counts the sheet's column widths (8 characters of
// 76,000 EMU each here) and rows of 171,000 EMU.
TEST_F(XlsxDrawings, AnAbsoluteAnchorFindsItsCellFromTheColumnWidths) {
    auto parts = withDrawing("<xdr:absoluteAnchor><xdr:pos x=\"1216000\" y=\"513000\"/><xdr:ext cx=\"1\" cy=\"1\"/>" + kPicture +
                             "</xdr:absoluteAnchor>");
    parts["xl/worksheets/sheet1.xml"] = sheetOf("<row><c><v>1</v></c></row>");
    ASSERT_EQ(read(parts), 1);
    EXPECT_EQ(drawingCell(0).col, 2);
    EXPECT_EQ(drawingCell(0).row, 3);
}

// A picture in a group lies where its offset falls in the group's child
// space, spread over the group's columns and rows, plus half its extent.
TEST_F(XlsxDrawings, APictureInAGroupIsPlacedByItsChildOffset) {
    const std::string group =
        "<xdr:grpSp><xdr:grpSpPr><a:xfrm><a:off x=\"10\" y=\"10\"/><a:ext cx=\"400\" cy=\"1000\"/><a:chOff x=\"0\" y=\"0\"/>"
        "<a:chExt cx=\"400\" cy=\"1100\"/></a:xfrm></xdr:grpSpPr>"
        "<xdr:pic><xdr:blipFill><a:blip r:embed=\"rId1\"></a:blip></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"200\" y=\"500\"/>"
        "<a:ext cx=\"160\" cy=\"200\"/></a:xfrm></xdr:spPr></xdr:pic></xdr:grpSp>";
    ASSERT_EQ(read(withDrawing(anchor(0, 0, 4, 10, group))), 1);
    // 80 child units a column (400 over 5), 100 a row (1100 over 11).
    EXPECT_EQ(drawingCell(0).col, 200 / 80 + 160 / 80 / 2);
    EXPECT_EQ(drawingCell(0).row, 500 / 100 + 200 / 100 / 2);
    EXPECT_EQ(drawingCell(0).text.substr(0, 12), "[image1.png]");
}

// Through the object merge and the sheet output the labels stand in their rows.
TEST_F(XlsxDrawings, TheMergedDrawingsShowInTheSheetTable) {
    c.in_path = package(withDrawing(anchor(1, 0, 3, 2, kPicture) + anchor(0, 0, 2, 1, textBox("<a:p><a:r><a:t>note</a:t></a:r></a:p>"))));
    c.settings.outdata = 60000;
    convert::ooxml::convertXlsx(c);
    convert::sheet::writeSheetOutput(c);
    const std::string text(out.data(), c.out.pos);
    const std::size_t picture = text.find("[image1.png]");
    const std::size_t box = text.find("(A01): note");
    ASSERT_NE(picture, std::string::npos) << text;
    ASSERT_NE(box, std::string::npos) << text;
    EXPECT_LT(picture, box);
}

}  // namespace
