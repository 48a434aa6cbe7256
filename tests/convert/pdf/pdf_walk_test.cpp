// The page walk through the converter row: pages in page-tree order, each
// page's contents in /Contents order after its resources, the separator
// line before each page from the second on, and the notes for a file
// without text, a full grid and a stop asked for by the user.
#include "pdf_fixture.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::contentStream;
using test::pdfOf;

class PdfWalkTest : public test::PdfPagesFixture {};

// Objects 1 to 3 of every file: the catalog, the page tree with these
// kids and a font.
std::vector<std::string> head(const std::string& kids) {
    return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [" + kids + "] /Count 2 >>",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
}
std::string page(const std::string& contents) {
    return "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> /Contents " + contents + " >>";
}
std::string words(const std::string& text, int y = 700) {
    return contentStream("BT /F1 12 Tf 72 " + std::to_string(y) + " Td (" + text + ") Tj ET");
}
// The words of the text in their order, a separator line as its page mark.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \r\n", at)) != std::string::npos) {
        const std::size_t end = text.find_first_of(" \r\n", at);
        std::string token = text.substr(at, end - at);
        if (token.starts_with("--P")) token = token.substr(2, 3);
        out.push_back(token);
        at = end;
    }
    return out;
}

TEST_F(PdfWalkTest, PagesComeInPageTreeOrderWithASeparatorBeforeEachFromTheSecond) {
    struct Case {
        std::string kids;
        std::vector<std::string> words;
    } cases[] = {
        {"4 0 R 6 0 R", {"one", "P02", "two"}},
        {"8 0 R 6 0 R 4 0 R", {"three", "P02", "two", "P03", "one"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> objects = head(k.kids);
        for (const char* w : {"one", "two", "three"}) {
            objects.push_back(page(std::to_string(objects.size() + 2) + " 0 R"));
            objects.push_back(words(w));
        }
        EXPECT_EQ(tokens(pagesOf(pdfOf(objects))), k.words) << k.kids;
    }
}

TEST_F(PdfWalkTest, TheLineOfATwoPageFileHasItsCellsAndTheSeparatorItsLayout) {
    std::vector<std::string> objects = head("4 0 R 6 0 R");
    objects.insert(objects.end(), {page("5 0 R"), words("Hello"), page("7 0 R"), words("World")});
    const std::string text = pagesOf(pdfOf(objects));
    const std::string separator = " --P02" + std::string(124, '-') + " \r\n";
    // 72 points is column 72 x 100 / 448 = 16; the line ends one cell on.
    EXPECT_EQ(text, std::string(16, ' ') + "Hello \r\n" + separator + std::string(16, ' ') + "World \r\n");
    EXPECT_EQ(gridRow(200).substr(15), "Hello");
    EXPECT_EQ(gridRow(500).substr(15), "World");
}

TEST_F(PdfWalkTest, ContentsAreReadInListOrderAndThroughAnArrayObject) {
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::string> extra;
    } cases[] = {
        {"array", "[6 0 R 5 0 R]", {}},
        {"array object", "7 0 R", {"[6 0 R 5 0 R]"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> objects = head("4 0 R");
        objects.insert(objects.end(), {page(k.contents), words("second"), words("first")});
        objects.insert(objects.end(), k.extra.begin(), k.extra.end());
        // Both draw at the same place: what comes second finds the cells
        // taken and goes on to the right of the first.
        EXPECT_EQ(tokens(pagesOf(pdfOf(objects))), (std::vector<std::string>{"firstsecond"})) << k.what;
    }
}

TEST_F(PdfWalkTest, APagesResourcesAreReadBeforeItsContentsWhereverTheyStand) {
    // A font whose ToUnicode table maps code 0041 to あ (82A0): without
    // it the same string would be CID 65.
    const std::string font = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /ToUnicode 6 0 R >>";
    const std::string cmap = contentStream("begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                           "1 beginbfchar <0041> <3042> endbfchar endcmap");
    for (const std::string& order : {std::string("/Contents 5 0 R /Resources << /Font << /F1 3 0 R >> >>"),
                                     std::string("/Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R")}) {
        const std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [4 0 R] >>", font,
                                                  "<< /Type /Page /Parent 2 0 R " + order + " >>",
                                                  contentStream("BT /F1 12 Tf 72 700 Td <0041> Tj ET"), cmap};
        pagesOf(pdfOf(objects));
        EXPECT_EQ(gridRow(200), std::string(15, ' ') + "\x82\xA0") << order;
    }
}

TEST_F(PdfWalkTest, AFileWithoutTextGivesTheNoTextNote) {
    const std::string note = res::LoadString(res::kStrPdfNoText);
    std::vector<std::string> empty = head("4 0 R");
    empty.insert(empty.end(), {page("5 0 R"), contentStream("0 0 m 100 100 l S")});
    EXPECT_EQ(pagesOf(pdfOf(empty)), note);
    EXPECT_EQ(pagesOf(pdfOf({"<< /Type /Catalog >>"})), note);
}

std::vector<std::string> manyPages(int count) {
    std::string kids;
    for (int i = 0; i < count; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
    std::vector<std::string> objects = head(kids);
    for (int i = 0; i < count; ++i) {
        objects.push_back(page(std::to_string(5 + 2 * i) + " 0 R"));
        objects.push_back(words("page" + std::to_string(i + 1)));
    }
    return objects;
}

TEST_F(PdfWalkTest, AFullGridEndsTheTextWithTheOverflowNoteAndThePageCount) {
    std::string status;
    c.showStatus = [&](std::string_view s) { status = s; };
    // 3,000 rows hold ten pages of 300.
    const std::string text = pagesOf(pdfOf(manyPages(15)), 3000);
    const std::vector<std::string> found = tokens(text);
    EXPECT_NE(std::find(found.begin(), found.end(), "page9"), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), "page12"), found.end());
    EXPECT_TRUE(text.ends_with(res::LoadString(res::kStrSheetStoreOverflow))) << text.substr(text.size() - 80);
    EXPECT_TRUE(status.starts_with("Page No. = ")) << status;
    EXPECT_TRUE(status.ends_with("  continued")) << status;
}

TEST_F(PdfWalkTest, EscConfirmedDuringAPageKeepsThePagesBefore) {
    int polls = 0;
    c.escPressed = [&] { return ++polls == 10; };
    const std::vector<std::string> found = tokens(pagesOf(pdfOf(manyPages(20))));
    EXPECT_EQ(found.size(), 9u * 2 - 1);
    EXPECT_EQ(found.back(), "page9");
}

TEST_F(PdfWalkTest, PagesFromTheSecondOnShowTheirNumberInTheStatusPane) {
    std::vector<std::string> shown;
    c.showStatus = [&](std::string_view s) { shown.emplace_back(s); };
    pagesOf(pdfOf(manyPages(3)));
    EXPECT_EQ(shown, (std::vector<std::string>{"    2 page    (Push ESC to stop)", "    3 page    (Push ESC to stop)"}));
}

}  // namespace
