// The picture keys of the page walk, the colour space and palette of an
// asked picture, and the label a picture gets in the text.
#include "convert/pdf/pdf_colour_space.h"
#include "convert/pdf/pdf_image_keys.h"
#include "convert/pdf/pdf_image_label.h"
#include "convert/pdf/pdf_streams.h"
#include "pdf_fixture.h"
#include "support/deflate_oracle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::pdf::PdfImageKey;
using convert::pdf::PdfImageKeyStep;
using convert::pdf::PdfImageLabel;

// Checks how a picture in a PDF is recognised, coloured and named, one function at a time. Labels
// are computed from plain numbers. Dictionary keys are fed to the key functions by hand, and what
// they note is read from the image and stream state of a Conversion. The colour space tests build
// a small file in memory, let PdfPrepare locate its objects, put the read position inside the key
// and then call the rule, which answers through the read position, the palette and the colour
// mark.
TEST(PdfImageLabelTest, TurnsMirrorsAndTheDataFormNameTheLabel) {
    struct Case {
        int orient, rotation, longForm, filter;
        const char* label;
    } cases[] = {
        {0, 0, 0, convert::kPdfFilterDct, "[Im12]JPG"},
        {0, 0, 1, convert::kPdfFilterDct, "[Image12]JPG"},
        {2, 90, 1, convert::kPdfFilterDct, "[Imf12]JPG"},         // mirrored, page turned once
        {1, 0, 0, convert::kPdfFilterFlateDct, "[Img12]JPG"},     // mirrored and upside down
        {0, 270, 0, convert::kPdfFilterCcitt, "[Imd12]TIF"},
        {0, -90, 0, convert::kPdfFilterJpx, "[Imd12]JPX"},        // a quarter back is three on
        {5, 90, 1, convert::kPdfFilterJbig2, "[Image12]JBIG2"},   // three turns and one make none
        {6, 85, 0, convert::kPdfFilterLzwDone, "[Imc12]LZW"},     // 85 degrees count as a quarter
        {9, 0, 0, convert::kPdfFilterFlate, "[Im12]"},            // an unknown code is upright
        {0, 400, 0, convert::kPdfFilterRawImage, "[Im12]"},       // a rotation out of range is none
    };
    for (const Case& k : cases) EXPECT_EQ(PdfImageLabel(12, k.orient, k.rotation, k.longForm, k.filter), k.label) << k.label;
}

// Runs the picture keys over every "/" of `text`, the filter keys first as
// the walk does.
struct Keys {
    convert::Conversion c;
    std::vector<PdfImageKeyStep> steps;
    explicit Keys(const std::string& text, int kClass = 0) {
        test::loadPdf(c, text);
        c.pdf.image.kClass = kClass;
        for (int at = 0; at < c.read_size; ++at) {
            // The slash test comes first, so neither reader is called elsewhere. A name that
            // PdfNoteFilter takes is not offered to PdfImageKey. The loop moves on by one byte
            // whatever the readers do to read_pos, so names inside values and nested dictionaries
            // are tried too.
            if (text[static_cast<std::size_t>(at)] != '/' || convert::pdf::PdfNoteFilter(c, at)) continue;
            const PdfImageKeyStep step = PdfImageKey(c, at);
            if (step != PdfImageKeyStep::notAKey) steps.push_back(step);
        }
    }
};

TEST(PdfImageKeysTest, SizeSampleFormAndColourMarksAreNoted) {
    // The colour marks overwrite each other in reading order: [ 1 0 ] alone gives the inverted
    // mark, and the later /DeviceCMYK replaces it. /Colors is found although it sits in the nested
    // /DecodeParms.
    Keys k("<< /Type /XObject /Subtype /Image /width 640 /Height 480 /BitsPerComponent 4 "
           "/DecodeParms << /Colors 3 /Predictor 15 >> /Decode [ 1 0 ] /ColorSpace /DeviceCMYK >>");
    const convert::PdfImageState& image = k.c.pdf.image;
    EXPECT_EQ(image.width, 640) << "the first letter in either case";
    EXPECT_EQ(image.height, 480);
    EXPECT_EQ(image.bits, 4);
    EXPECT_EQ(image.colours, 3);
    EXPECT_EQ(image.jpeg_cmyk, convert::kPdfColourCmyk) << "the CMYK space named after the Decode array";
    EXPECT_EQ(Keys("/Decode [1 0]").c.pdf.image.jpeg_cmyk, convert::kPdfColourInverted);
    EXPECT_EQ(Keys("/Decode [0 1]").c.pdf.image.jpeg_cmyk, convert::kPdfColourPlain);
    EXPECT_EQ(Keys("/Decode [1 0] /BlackIs1 true").c.pdf.image.jpeg_cmyk, convert::kPdfColourPlain);
    EXPECT_EQ(Keys("/Widths [250 333]").c.pdf.image.width, -1) << "a font's widths are an array";
    EXPECT_EQ(Keys("/ColorSpace /DeviceRGB").c.pdf.image.jpeg_cmyk, convert::kPdfColourPlain);
}

TEST(PdfImageKeysTest, FiltersAndFaxParametersGiveTheFilterCodeAndKClass) {
    struct Case {
        const char* text;
        // /K -1 gives class 4 and /EndOfBlock false adds ten, hence 14. A fax filter without /K
        // turns 0 into 3 but leaves a class that is already 14 alone.
        int kClassBefore, filter, kClass;
    } cases[] = {
        {"/Filter /DCTDecode", 0, convert::kPdfFilterDct, 0},
        {"/Filter [/FlateDecode /DCTDecode]", 0, convert::kPdfFilterFlateDct, 0},
        {"/Filter /JPXDecode", 0, convert::kPdfFilterJpx, 0},
        {"/Filter /JBIG2Decode", 0, convert::kPdfFilterJbig2, 0},
        {"/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 1728 >>", 0, convert::kPdfFilterCcitt, 4},
        {"/Filter /CCITTFaxDecode /DecodeParms << /K -1 /EndOfBlock false >>", 0, convert::kPdfFilterCcitt, 14},
        {"/Filter /CCITTFaxDecode /DecodeParms << /EndOfBlock true /K -1 >>", 0, convert::kPdfFilterCcitt, 4},
        {"/Filter /CCITTFaxDecode", 0, convert::kPdfFilterCcitt, 3},
        {"/Filter /CCITTFaxDecode", 14, convert::kPdfFilterCcitt, 14},  // the last picture's class stays
    };
    for (const Case& t : cases) {
        Keys k(t.text, t.kClassBefore);
        EXPECT_EQ(k.c.pdf.stream.filter, t.filter) << t.text;
        EXPECT_EQ(k.c.pdf.image.kClass, t.kClass) << t.text;
    }
}

TEST(PdfImageKeysTest, ColourSpacesThatMayNameAProfileOrPaletteAreEntered) {
    const std::string text = "/ColorSpace [/Indexed /DeviceRGB 255 7 0 R] /DeviceGray /ICCBased 9 0 R";
    convert::Conversion c;
    test::loadPdf(c, text);
    const auto keyAt = [&](std::string_view key) {
        const int at = static_cast<int>(text.find(key));
        // Braces evaluate their members from left to right, so read_pos is taken after PdfImageKey
        // has moved it. Parentheses would leave that order open.
        return std::pair{PdfImageKey(c, at), c.read_pos - at};
    };
    // Seven bytes from the slash is the final letter of the eight-byte name, where a bracket now
    // stands and reading goes on. The other three names are passed whole: 10, 11 and 9 are their
    // full lengths.
    EXPECT_EQ(keyAt("/Indexed"), std::pair(PdfImageKeyStep::followRefs, 7));
    EXPECT_EQ(c.in_buf.substr(13, 10), "/Indexe[ /") << "the rest of the space is entered as an array";
    EXPECT_EQ(keyAt("/DeviceRGB"), std::pair(PdfImageKeyStep::followRefs, 10));
    EXPECT_EQ(keyAt("/DeviceGray"), std::pair(PdfImageKeyStep::followGrey, 11));
    EXPECT_EQ(keyAt("/ICCBased"), std::pair(PdfImageKeyStep::followRefs, 9));
}

TEST(PdfImageKeysTest, OnlyAnImageSubtypeOfTenByTenMayGetALabel) {
    convert::Conversion c;
    test::loadPdf(c, "/Subtype /Image /ProcSet [/ImageB /ImageC]");
    // Ten by ten is the smallest size that passes; the same name with a height of 9 is turned down
    // below.
    c.pdf.image.width = c.pdf.image.height = 10;
    c.jump_target = 3;
    EXPECT_TRUE(convert::pdf::PdfImageSubtype(c, 9, 3, 2));
    EXPECT_EQ(c.pdf.stream.filter, convert::kPdfFilterRawImage) << "no filter named yet";
    EXPECT_EQ(c.pdf.image.jumpDepth, 2) << "the asked picture is met at this depth";
    EXPECT_FALSE(convert::pdf::PdfImageSubtype(c, 25, 3, 5));
    EXPECT_EQ(c.pdf.image.jumpDepth, 2) << "ImageB is a procedure set's name";
    c.pdf.stream.filter = convert::kPdfFilterDct;
    c.pdf.image.height = 9;
    EXPECT_FALSE(convert::pdf::PdfImageSubtype(c, 9, 4, 1));
    EXPECT_EQ(c.pdf.stream.filter, convert::kPdfFilterDct);
}

// A file of objects for the colour-space rule: the lookup streams, the
// colour spaces as objects of their own, and image dictionaries naming
// them, each object text given as it follows "n 0 obj ".
class PdfColourSpace : public test::PdfFixture {
protected:
    void SetUp() override {
        PdfFixture::SetUp();
        // 256 entries of three bytes make 768. The channels run differently, so a swapped channel
        // or a shift by one byte would show in the comparison: entry 2 is 2, 253, 1.
        for (int i = 0; i < 256; ++i) lookup += {static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2)};
        const std::optional<std::string> deflated = test::zlibDeflate(dir.path(), lookup);
        ASSERT_TRUE(deflated);
        grey16 = std::string(48, '\x40');
        // Object 2 claims a /Length of 1, yet its whole lookup is expected back, so the reader
        // must not rely on that entry. Object 8 holds grey16 as ASCII85 text and 9 holds the
        // lookup unpacked.
        objects = {
            {2, "<< /Length 1 /Filter /FlateDecode >>\nstream\n\x78\x9C" + *deflated + "\nendstream"},
            {3, "[/Indexed /DeviceRGB 255 2 0 R]"},
            {5, "<< /N 3 >>\nstream\nprofile\nendstream"},
            {6, "[/Indexed 5 0 R 255 2 0 R]"},
            {7, "[/Indexed /DeviceGray 15 8 0 R]"},
            {8, "<< /Filter /ASCII85Decode >>\r\nstream\r\n"
                "5X7S\"5X7S\"5X7S\"5X7S\"5X7S\"5X7S\"5X7S\"5X7S\"5X7S\"5X7S\"5X7S\"5X7S\"~>\nendstream"},
            {9, "<< /Length 768 >>\nstream\n" + lookup + "\nendstream"},
        };
    }
    // The rule at the "o" of "ColorSpace" in `value`'s dictionary, the
    // picture asked for or not; the read position after it.
    int rule(const std::string& value, bool asked = true) {
        std::string file = "%PDF-1.4\n";
        for (const auto& [n, text] : objects) file += std::to_string(n) + " 0 obj " + text + "\nendobj\n";
        const std::size_t at = file.size();
        file += "20 0 obj << /ColorSpace " + value + " /Width 16 >>\nendobj\n";
        test::loadPdf(c, file);
        EXPECT_EQ(convert::pdf::PdfPrepare(c), convert::pdf::PdfStart::walk);
        c.jump_target = asked ? 20 : 0;
        // A value no lookup here produces: if it is still 99 afterwards, the rule has not touched
        // the palette length.
        c.pdf.image.paletteLength = 99;
        c.read_pos = static_cast<int>(file.find("orSpace", at));
        convert::pdf::PdfColourSpaceRule(c);
        // Counted from the C of the key. The value begins at 11, after the ten letters and a
        // blank.
        return c.read_pos - static_cast<int>(file.find("ColorSpace", at));
    }
    // The count is passed explicitly because the palette holds zero bytes, which would end a C
    // string.
    std::string palette(std::size_t n) const {
        return std::string(reinterpret_cast<const char*>(c.pdf.image.palette.data()), n);
    }
    test::TempDir dir;
    std::string lookup, grey16;
    std::vector<std::pair<int, std::string>> objects;
};

TEST_F(PdfColourSpace, AnIndexedSpaceGivesItsLookupAsThePalette) {
    for (const char* value : {"[/Indexed /DeviceRGB 255 2 0 R]", "3 0 R", "6 0 R", "[/Indexed /DeviceRGB 255 9 0 R]"}) {
        rule(value);
        // The length noted is not the byte count: the same 768 bytes give 766 through a filter and
        // 767 when stored raw. Comparing with a std::string compares the text and not the
        // pointers.
        EXPECT_EQ(c.pdf.image.paletteLength, value == std::string("[/Indexed /DeviceRGB 255 9 0 R]") ? 767 : 766) << value;
        EXPECT_EQ(palette(768), lookup) << value;
    }
    rule("7 0 R");
    EXPECT_EQ(c.pdf.image.paletteLength, 46) << "16 grey entries in ASCII85";
    // The lookup fills entries 0 to 15 with 48 bytes. Entry 16 keeps the ramp's value, 16 in each
    // channel, so an index past the lookup still has a colour.
    EXPECT_EQ(palette(51), grey16 + "\x10\x10\x10") << "then the grey ramp";
}

TEST_F(PdfColourSpace, DeviceSpacesGiveTheRampOrTheCmykMarkAndNoPalette) {
    rule("/DeviceGray");
    EXPECT_EQ(c.pdf.image.paletteLength, 0);
    EXPECT_EQ(c.pdf.image.palette, convert::pdfGreyRamp());
    EXPECT_EQ(c.pdf.image.jpeg_cmyk, convert::kPdfColourPlain);
    EXPECT_EQ(rule("/DeviceCMYK"), 21) << "past the name";
    EXPECT_EQ(c.pdf.image.jpeg_cmyk, convert::kPdfColourCmyk);
    rule("[/ICCBased 5 0 R]");
    EXPECT_EQ(c.pdf.image.paletteLength, 0);
}

TEST_F(PdfColourSpace, WithoutARequestAnInlineDictionaryIsSkipped) {
    // The dictionary is 42 characters long and begins at 11, so 53 is the place right after its
    // closing brackets.
    EXPECT_EQ(rule("<< /CS0 [/Indexed /DeviceRGB 255 2 0 R] >>", false), 53);
    EXPECT_EQ(c.pdf.image.paletteLength, 99) << "nothing read";
    // 9 is the last letter of the key: the rule leaves the name itself unread.
    EXPECT_EQ(rule("/DeviceRGB", false), 9);
}

}  // namespace
