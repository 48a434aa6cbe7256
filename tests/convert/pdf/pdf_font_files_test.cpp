// Fonts of real files: LibreOffice's export (TrueType and Type1 subsets
// with ToUnicode), the same text rewritten by cairo (Type0 CID fonts
// with Identity-H, WinAnsi fonts with ToUnicode), and a Japanese text
// whose fonts lie in an object stream. Each font's facts and
// table are checked against qpdf's view of its CMap (fonts*.cmaps), and
// the tables together must hold every character pdftotext reads.
#include "convert/pdf/pdf_font.h"
#include "convert/pdf/pdf_font_keys.h"
#include "pdf_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace convert;
using namespace convert::pdf;

struct CmapEntry {
    int code;
    bool oneByte;
    int value;
};

struct FontRef {
    int object = 0;
    std::string subtype, encoding;
    int toUnicode = 0;
    std::vector<CmapEntry> entries;
};

std::vector<FontRef> readFonts(const std::string& name) {
    std::vector<FontRef> fonts;
    std::istringstream in(test::pdfDataFile(name));
    std::string word;
    while (in >> word) {
        if (word == "font") {
            fonts.emplace_back();
            in >> fonts.back().object >> fonts.back().subtype >> fonts.back().encoding >> fonts.back().toUnicode;
            continue;
        }
        std::string value;
        in >> value;
        const bool oneByte = word.back() == '+';
        fonts.back().entries.push_back({std::stoi(word, nullptr, 16), oneByte, std::stoi(value, nullptr, 16)});
    }
    return fonts;
}

// The code points of UTF-8 text, blanks left out.
std::set<int> charactersOf(const std::string& utf8) {
    std::set<int> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        int cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k) cp = cp << 6 | (utf8[i + static_cast<std::size_t>(k)] & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        if (cp > 0x20 && cp != 0x3000) out.insert(cp);
    }
    return out;
}

// What a selection gives for each kind of font: a ToUnicode stream read
// into uni_map, Type1 and WinAnsi fonts marked as such, and the
// single-byte mark of a LastChar kept only where no WinAnsi name came
// first.
struct Expected {
    std::string subtype, encoding;
    int flags;
    int fontMode;
    int fontSimple;
} const kExpected[] = {
    {"Type0", "/Identity-H", 0, kFontHasTable | kFontTableBuilt, 0},
    {"TrueType", "-", kObjSingleByte, kFontHasTable | kFontTableBuilt, kObjSingleByte},
    {"Type1", "-", kObjSingleByte | kObjType1 | kObjType1Cmap, kFontHasTable | kFontTableBuilt | kFontType1Cmap, kObjSingleByte},
    {"TrueType", "/WinAnsiEncoding", kObjToUnicodeOnly, kFontHasTable | kFontTableBuilt | kFontType1Cmap, 0},
    {"Type1", "/WinAnsiEncoding", kObjToUnicodeOnly, kFontHasTable | kFontTableBuilt | kFontType1Cmap, 0},
};

class PdfFontFilesTest : public test::PdfFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(PdfFontFilesTest, EachFontSelectsItsToUnicodeTable) {
    const std::string name = GetParam();
    test::loadPdf(c, test::pdfDataFile(name + ".pdf"));
    ASSERT_EQ(PdfPrepare(c), PdfStart::walk);
    const std::vector<FontRef> fonts = readFonts(name + ".cmaps");
    ASSERT_GE(fonts.size(), 2u);
    std::set<int> mapped;
    for (const FontRef& f : fonts) {
        SCOPED_TRACE(name + " font " + std::to_string(f.object));
        const Expected* want = nullptr;
        for (const Expected& e : kExpected) {
            if (e.subtype == f.subtype && e.encoding == f.encoding) want = &e;
        }
        ASSERT_NE(want, nullptr) << f.subtype << " " << f.encoding;
        EXPECT_EQ(c.pdf.obj_flags[static_cast<std::size_t>(f.object)], want->flags);
        EXPECT_EQ(c.pdf.obj_aux[static_cast<std::size_t>(f.object)], f.toUnicode);

        c.pdf.fonts.slot_obj[12002] = f.object;
        PdfSelectFont(c, 12002, false);
        EXPECT_EQ(c.pdf.fonts.current.font_mode, want->fontMode);
        EXPECT_EQ(c.pdf.fonts.current.font_simple, want->fontSimple);
        EXPECT_FALSE(c.pdf.fonts.current.font_vertical);
        EXPECT_EQ(c.pdf.fonts.last_built, f.toUnicode);
        for (const CmapEntry& e : f.entries) {
            EXPECT_EQ(c.pdf.fonts.uni_map[static_cast<std::size_t>(e.code)], e.value) << "code " << e.code;
            if (e.oneByte) {
                EXPECT_EQ(c.pdf.fonts.uni_map[static_cast<std::size_t>(e.code + kPdfOneByteRange)], e.value) << "code " << e.code;
            }
        }
        for (int code = 0; code < kPdfOneByteRange; ++code) mapped.insert(c.pdf.fonts.uni_map[static_cast<std::size_t>(code)]);
    }
    for (int ch : charactersOf(test::pdfDataFile(name + ".txt"))) EXPECT_TRUE(mapped.count(ch)) << name << " U+" << std::hex << ch;
}

INSTANTIATE_TEST_SUITE_P(LibreOfficeCairoAndObjectStreams, PdfFontFilesTest, ::testing::Values("fonts", "fonts_cid", "ja_objstm"));

}  // namespace
