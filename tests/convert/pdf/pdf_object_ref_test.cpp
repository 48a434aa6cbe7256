// The number readers of the PDF road on the texts they meet: references
// read forward, backward and behind an object header, key values, the
// decimal reader and the MediaBox of the object scan.
#include "convert/pdf/pdf_object_ref.h"
#include "convert/pdf/pdf_object_scan.h"
#include "pdf_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace convert::pdf;

TEST(PdfObjectRefTest, ReferencesInEachDirection) {
    struct Case {
        const char* text;
        int pos;
        int mode;
        int number;
        int readPosAfter;  // -1: unchanged
    } cases[] = {
        {"/Parent 12 0 R /Kids", 0, kRefForward, 12, 14},
        {"/Kids [3 0 R]", 0, kRefForward, kRefArray, -1},
        {"<< /Type /Page", 0, kRefForward, kRefDictionary, 2},
        {"/Type /Pages", 0, kRefForward, 0, -1},         // a name first: no reference
        {"/Root\r\n 7 0 R", 5, kRefForward, 7, 13},      // line ends between the key and the number
        {"[3 0 R 5 0 R]", 11, kRefBackward, 5, 6},       // read_pos before the number found
        {"12 0 obj", 4, kRefAtEnd, 12, -1},
        {"12 0 obj", 4, kRefStrictEnd, 12, -1},
        {"x-3 0 obj", 5, kRefAtEnd, 3, -1},              // a sign is no digit of a reference
        {"123456 0 obj", 8, kRefAtEnd, -1, -1},          // beyond 99,999
        {"/Width 640 /Height", 5, kRefValue, 640, -1},
        {"/Rotate -90", 6, kRefValue, -90, -1},
        {"/W 5", 99, kRefForward, 0, -1},                // outside the file
    };
    for (const Case& k : cases) {
        convert::Conversion c;
        test::loadPdf(c, k.text);
        c.read_pos = -1;
        EXPECT_EQ(PdfReadObjectRef(c, k.pos, k.mode), k.number) << k.text;
        EXPECT_EQ(c.read_pos, k.readPosAfter) << k.text;
    }
}

TEST(PdfObjectRefTest, ReferenceListsFromAnArrayOrAlone) {
    struct Case {
        const char* text;
        std::vector<int> refs;
    } cases[] = {
        {" [4 0 R 6 0 R 10 0 R]", {4, 6, 10}},
        {"\r\n9 0 R /Resources", {9}},
        {" << 2 0 R >>", {2}},
    };
    for (const Case& k : cases) {
        convert::Conversion c;
        test::loadPdf(c, k.text);
        std::vector<int> out(2000, -1);
        EXPECT_EQ(PdfReadObjectRefList(c, out.data()), k.refs[0]) << k.text;
        ASSERT_EQ(out[0], static_cast<int>(k.refs.size())) << k.text;
        EXPECT_EQ(std::vector<int>(out.begin() + 1, out.begin() + 1 + out[0]), k.refs) << k.text;
    }
}

TEST(PdfObjectRefTest, DecimalsScaledByAHundred) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"-0.5", -50}, {".25", 25}, {".5", 50}, {".x", 0},   {"1.5", 150},       {"12.34", 1234},
        {"123.4", 12340}, {"1234", 123400}, {"1234.5", 123400}, {"12345", 1234000}, {"1234567", 1234000},
        {"a", 0},      {"", 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PdfParseFixed100(k.text, 0, static_cast<int>(std::strlen(k.text))), k.value) << k.text;
}

TEST(PdfObjectRefTest, MediaBoxGivesThePageSizeInHundredthsOfAPoint) {
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {
        {"/MediaBox [0 0 612 792]", 61300, 79300},
        // The decimals count as a number: 28 is the fourth, out of range.
        {"/MediaBox [0 0 595.28 841.89]", 59628, 84500},
        {"/MediaBox 5 0 R", 120000, 84500},
        {"/MediaBox [0 0 50 50]", 120000, 84500},  // too small to be a page
    };
    for (const Case& k : cases) {
        convert::Conversion c;
        test::loadPdf(c, k.text);
        PdfReadMediaBox(c, 0);
        EXPECT_EQ(c.pdf.page_width, k.width) << k.text;
        EXPECT_EQ(c.pdf.page_height, k.height) << k.text;
    }
}

}  // namespace
