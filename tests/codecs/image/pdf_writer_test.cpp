// The one-page PDF writer: the fields of a 640 × 480 page, the length and
// cross-reference offset of a 10,000-byte JPEG, every cross-reference
// entry pointing at its object's "N 0 obj" line whatever the sizes, the
// JPEG carried unchanged, and the sizes the fixed-width fields cannot hold.
#include "codecs/image/pdf_writer.h"
#include "support/random_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using codecs::image::kPdfMaxJpegBytes;
using codecs::image::kPdfMaxSide;
using codecs::image::onePagePdfBytes;

// Offset of the first JPEG byte. It is the same for every size tested because the numbers in front
// of it sit in padded fields.
constexpr std::size_t kJpegAt = 718;

// The number after "startxref\n".
std::size_t startXref(const std::string& pdf) {
    // Searched from the end, so the same bytes occurring by chance inside the JPEG are not taken
    // for the trailer's.
    const std::size_t at = pdf.rfind("startxref\n");
    // stoul skips the spaces that pad the 8-character field. A missing keyword gives 0, where the
    // callers' check for "xref" then fails.
    return at == std::string::npos ? 0 : std::stoul(pdf.substr(at + 10, 8));
}

TEST(PdfWriter, A640By480PageHasItsSizeInTheMediaBoxTheScaleAndTheImage) {
    const std::string pdf = onePagePdfBytes("JPEG", 640, 480);
    EXPECT_NE(pdf.find("/MediaBox[0 0   640   480]\n"), std::string::npos);
    // PDF draws an image into a unit square, so the cm matrix has to stretch it to the page's
    // size.
    EXPECT_NE(pdf.find("stream\nq\n   640 0 0   480 0 0 cm\n/I0 Do\nQ\n\nendstream"), std::string::npos);
    EXPECT_NE(pdf.find("/Width   640\n/Height   480\n"), std::string::npos);
    // The content stream's stated length 36 is its bytes up to "endstream".
    const std::size_t stream = pdf.find("stream\nq\n") + 7;
    // The empty line after Q counts too: 2 + 24 + 7 + 2 + 1 = 36.
    EXPECT_EQ(pdf.find("endstream", stream) - stream, 36u);
}

TEST(PdfWriter, A10000ByteJpegGivesItsLengthAndTheCrossReferenceOffset) {
    const std::string jpeg = test::randomBytes(10000, 3);
    const std::string pdf = onePagePdfBytes(jpeg, 100, 50);
    // After the JPEG and its 735 bytes of surroundings: table head with entry 0 (30), nine entries
    // of 20, "trailer\n" (8), dictionary and "startxref\n" (48), offset (8), "\n%%EOF\n" (7).
    EXPECT_EQ(pdf.size(), 10000u + 735 + 30 + 180 + 8 + 48 + 8 + 7);
    EXPECT_NE(pdf.find("5 0 obj\n   10000\nendobj\n"), std::string::npos);
    EXPECT_NE(pdf.find("startxref\n   10735\n%%EOF\n"), std::string::npos);
    EXPECT_EQ(pdf.compare(10735, 5, "xref\n"), 0);
    EXPECT_EQ(pdf.substr(kJpegAt, jpeg.size()), jpeg) << "the JPEG goes in unchanged";
    // These 17 bytes end at 718 + 10000 + 17 = 10735, where the table starts.
    EXPECT_EQ(pdf.compare(kJpegAt + jpeg.size(), 17, "endstream\nendobj\n"), 0);
}

TEST(PdfWriter, EveryCrossReferenceEntryIsTheOffsetOfItsObjectLine) {
    struct Case {
        std::size_t jpegBytes;
        int width, height;
    } cases[] = {{1, 1, 1}, {2000, 79, 89}, {123457, kPdfMaxSide, kPdfMaxSide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jpegBytes);
        const std::string pdf = onePagePdfBytes(test::randomBytes(c.jpegBytes, 5), c.width, c.height);
        ASSERT_FALSE(pdf.empty());
        const std::size_t xref = startXref(pdf);
        ASSERT_EQ(pdf.compare(xref, 30, "xref\n0 10\n0000000000 65535 f \n"), 0);
        for (int n = 1; n <= 9; ++n) {
            // Entry 0 ends the 30-byte head, so object 1 is at xref + 30 and object 9 at xref +
            // 190, ending at the trailer's 210.
            const std::string entry = pdf.substr(xref + 30 + 20 * static_cast<std::size_t>(n - 1), 20);
            const std::size_t offset = std::stoul(entry.substr(0, 10));
            EXPECT_EQ(entry.substr(10), " 00000 n \n") << n;
            EXPECT_EQ(pdf.compare(offset, 8, std::to_string(n) + " 0 obj\n"), 0) << n;
            // An offset into the middle of a line would also match the tail of a longer number.
            EXPECT_TRUE(offset == 0 || pdf[offset - 1] == '\n') << n;
        }
        EXPECT_EQ(pdf.compare(xref + 210, 8, "trailer\n"), 0);
    }
}

TEST(PdfWriter, SizesTheFieldsCannotHoldWriteNothing) {
    struct Case {
        std::size_t jpegBytes;
        int width, height;
    } cases[] = {{0, 10, 10},  {10, 0, 10},  {10, 10, 0},  {10, -1, 10},
                 {10, 10, -5}, {10, kPdfMaxSide + 1, 10}, {10, 10, kPdfMaxSide + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jpegBytes << " " << c.width << "x" << c.height);
        EXPECT_TRUE(onePagePdfBytes(std::string(c.jpegBytes, 'j'), c.width, c.height).empty());
    }
    // The largest JPEG fills the offset's eight characters exactly.
    const std::string jpeg(kPdfMaxJpegBytes + 1, 'j');
    // One byte more would put the table at 100000000, nine digits.
    EXPECT_TRUE(onePagePdfBytes(jpeg, 10, 10).empty());
    const std::string largest = onePagePdfBytes(std::string_view(jpeg).substr(0, kPdfMaxJpegBytes), 10, 10);
    // The tail sought is 25 bytes, so starting 40 before the end spares a scan of the whole file.
    // For an empty result the start wraps round to a huge value and find returns npos.
    EXPECT_NE(largest.find("startxref\n99999999\n%%EOF\n", largest.size() - 40), std::string::npos);
}

}  // namespace
