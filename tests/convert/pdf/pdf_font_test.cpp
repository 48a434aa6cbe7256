// Fonts from byte strings: the font facts the object scan records, the
// font a name selects with its code table built once per companion, the
// /Differences names, and the folding of single-byte codes.
#include "convert/pdf/pdf_cmap.h"
#include "convert/pdf/pdf_font.h"
#include "convert/pdf/pdf_font_keys.h"
#include "pdf_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace convert;
using namespace convert::pdf;

// A file of numbered objects (no cross-reference table: the scan finds
// the objects by their headers).
std::string objects(std::initializer_list<std::string> bodies) {
    std::string file = "%PDF-1.4\n";
    int n = 1;
    // Numbers run from 1 in list order, so a body's place in the list is the number that
    // references such as 9 0 R, and the lookups flags(n) and companion(n), must use.
    for (const std::string& body : bodies) file += std::to_string(n++) + " 0 obj\n" + body + "\nendobj\n";
    return file + "%%EOF\n";
}

// Call prepare first: the object scan inside PdfPrepare fills the per-object arrays that flags and
// companion read. The state that font and map read changes only later, when a font is selected or
// its table is built.
class PdfFontTest : public test::PdfFixture {
protected:
    void prepare(const std::string& file) {
        test::loadPdf(c, file);
        // ASSERT_EQ needs a function returning void, and a failure leaves this helper only, not
        // the test that called it.
        ASSERT_EQ(PdfPrepare(c), PdfStart::walk);
    }
    int flags(int n) const { return c.pdf.obj_flags[static_cast<std::size_t>(n)]; }
    // The object number recorded beside a font: its ToUnicode stream, or the encoding object where
    // the font has /Encoding 8 0 R instead, and 0 where it names neither.
    int companion(int n) const { return c.pdf.obj_aux[static_cast<std::size_t>(n)]; }
    // The table is indexed by character code. Codes written with two hex digits are stored a
    // second time at kPdfOneByteRange + code, so both places can be asked for here.
    std::uint16_t map(int code) const { return c.pdf.fonts.uni_map[static_cast<std::size_t>(code)]; }
    const PdfCurrentFont& font() const { return c.pdf.fonts.current; }
};

TEST_F(PdfFontTest, TheObjectScanRecordsEachFontsFacts) {
    // Companions are recorded by number alone: object 10 is not in this file, and 8 and 9 are
    // themselves fonts, yet the scan must still note them.
    prepare(objects({
        "<</Type/Font/Subtype/Type0/BaseFont/A/Encoding/Identity-V/DescendantFonts[2 0 R]/ToUnicode 9 0 R>>",
        "<</Type/Font/Subtype/Type0/Encoding/Identity-H/ToUnicode 9 0 R>>",
        "<</Type/Font/Subtype/Type1/BaseFont/Times-Roman/FirstChar 32/LastChar 126/Encoding 8 0 R>>",
        "<</Type/Font/Subtype/TrueType/LastChar 30/ToUnicode 10 0 R>>",
        "<</Type/Font/Subtype/Type0/Encoding/UniJIS-UCS2-H>>",
        "<</Type/Font/Subtype/Type0/Encoding /90ms-RKSJ-V>>",
        "<</Type/Font/Subtype/TrueType/Encoding/WinAnsiEncoding/LastChar 255/ToUnicode 10 0 R>>",
        "<</Type/Font/Subtype/Type1/ToUnicode 10 0 R>>",
        "<</Type/Font/Subtype/Type1C/LastChar 300>>",
    }));
    struct Want {
        int object;
        int flags;
        int companion;
    } wants[] = {
        {1, kObjVertical, 9},
        {2, 0, 9},
        {3, kObjType1 | kObjEncodingDict, 8},     // LastChar 126 sets 0x80, inside 0x8F
        {4, kObjSingleByte, 10},
        {5, kObjUnicodeJapanese, 0},
        {6, kObjVertical, 0},                      // an Encoding name with J-V
        {7, kObjToUnicodeOnly, 10},                // ToUnicode after a WinAnsi encoding: the word is reset
        {8, kObjType1 | kObjType1Cmap, 10},
        {9, 0, 0},                                 // /Type1C is not /Type1, LastChar beyond 255
    };
    // The flags are compared as a whole word, so a stray extra bit fails just as a missing one
    // does.
    for (const Want& w : wants) {
        EXPECT_EQ(flags(w.object), w.flags) << w.object;
        EXPECT_EQ(companion(w.object), w.companion) << w.object;
    }
}

TEST_F(PdfFontTest, SelectionSetsTheFontStateAndBuildsItsTableOnce) {
    // The sources have four digits, so they are two-byte codes. With the codespace range before
    // it, <0003> <0041> also fills the codes below 3 by counting down: 2 gets 0x40, 1 gets 0x3F
    // and 0 gets 0x3E.
    const std::string cmap = "/CIDInit /ProcSet findresource begin\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\n"
                             "endcodespacerange\n2 beginbfchar\n<0003> <0041>\n<0010> <65E5>\nendbfchar\nendcmap\n";
    prepare(objects({
        "<</Type/Font/Subtype/Type0/Encoding/Identity-V/ToUnicode 3 0 R>>",
        "<</Type/Font/Subtype/TrueType/LastChar 30/ToUnicode 4 0 R>>",
        "<</Length " + std::to_string(cmap.size()) + ">>\nstream\n" + cmap + "\nendstream",
        "<</Length 40>>\nstream\nbeginbfrange\n<20> <7E> <0020>\nendbfrange\nendstream",
        "<</Type/Font/Subtype/Type0/Encoding/UniJIS-UCS2-H>>",
        "<</Type/Font/Subtype/TrueType/ToUnicode 99 0 R>>",
    }));
    // The slots are filled by hand in place of a page's font resources. Slot 12002 holds object
    // number 1, whose companion is stream object 3; slot 12003 holds object 2 with companion 4.
    c.pdf.fonts.slot_obj[12002] = 1;  // /F1
    c.pdf.fonts.slot_obj[12003] = 2;  // /F2
    c.pdf.fonts.slot_obj[12004] = 5;  // /F3
    c.pdf.fonts.slot_obj[12005] = 6;  // /F4

    PdfSelectFont(c, 12002, false);
    EXPECT_EQ(font().font_mode, kFontHasTable | kFontTableBuilt);
    EXPECT_TRUE(font().font_vertical);
    EXPECT_EQ(font().font_simple, 0);
    EXPECT_EQ(c.pdf.fonts.last_built, 3);
    EXPECT_EQ(map(3), 0x41);
    EXPECT_EQ(map(0), 0x3E) << "codes below a bfchar source are filled after a codespace range";
    EXPECT_EQ(map(0x10), 0x65E5);

    // The range <20> <7E> <0020> maps each code to itself: 0x41 lies 0x21 above the start, and
    // 0x20 + 0x21 is 0x41 again.
    PdfSelectFont(c, 12003, false);
    EXPECT_EQ(font().font_mode, kFontHasTable | kFontTableBuilt);
    EXPECT_FALSE(font().font_vertical);
    EXPECT_EQ(font().font_simple, kObjSingleByte);
    EXPECT_EQ(c.pdf.fonts.last_built, 4);
    EXPECT_EQ(map(0x41), 0x41);
    EXPECT_EQ(map(kPdfOneByteRange + 0x41), 0x41) << "one-byte range sources are stored again at 3840 + code";
    EXPECT_EQ(map(0x10), 0) << "the new table replaces the old one";

    // Reading stream 4 again would put 0x41 back in place of the 7, so the mark also shows further
    // down whether a table was restored or rebuilt.
    c.pdf.fonts.uni_map[0x41] = 7;  // a mark: selecting the same companion again must not rebuild
    PdfSelectFont(c, 12003, false);
    EXPECT_EQ(map(0x41), 7);

    // This font has no companion, so its mode is the Unicode-keyed bit alone. Going back to 12003
    // then checks that the mode is set afresh and not added to the old bits.
    PdfSelectFont(c, 12004, false);
    EXPECT_EQ(font().font_mode, kFontUnicodeJapanese);
    PdfSelectFont(c, 12003, false);
    EXPECT_EQ(font().font_mode, kFontHasTable | kFontTableBuilt) << "no bit of the Unicode-keyed mode stays";
    PdfSelectFont(c, 12004, false);

    // Companion 99 cannot be read, so last_built must fall to 0. If it kept 4, the next selection
    // of 12003 would take whatever lies in uni_map for its own table.
    PdfSelectFont(c, 12005, false);  // a ToUnicode object the file lacks
    EXPECT_EQ(font().font_mode & kFontTableBuilt, 0);
    EXPECT_EQ(c.pdf.fonts.last_built, 0) << "uni_map holds no font's table";
    PdfSelectFont(c, 12003, false);
    EXPECT_EQ(map(0x41), 7) << "the table put aside comes back without being read again";
    // Font 1 gets its own table back: 0x10 is mapped again, and the 7 left at 0x41 belongs to the
    // other font's table and must not show through.
    PdfSelectFont(c, 12002, false);
    EXPECT_EQ(map(0x10), 0x65E5);
    EXPECT_EQ(map(0x41), 0);

    PdfSelectFont(c, 12010, true);  // no slot and "gs" after the name: no font
    EXPECT_EQ(font().font_mode, 0);
    PdfSelectFont(c, 10006, false);  // no slot: the id less one names the object
    EXPECT_EQ(font().font_mode, 0) << "object 10005 is not a font of the file";
}

TEST_F(PdfFontTest, ACidFontWithoutToUnicodeIsReadThroughTheCidTable) {
    prepare(objects({
        "<</Type/Font/Subtype/Type0/BaseFont/MS-Mincho/Encoding/Identity-H/DescendantFonts[2 0 R]>>",
        "<</Type/Font/Subtype/CIDFontType0/CIDSystemInfo<</Registry(Adobe)/Ordering(Japan1)/Supplement 2>>>>",
    }));
    // The font has neither a ToUnicode stream nor an encoding object, so no table is built and the
    // mode stays 0. Its codes are turned into Shift-JIS by PdfCidToSjis instead.
    c.pdf.fonts.slot_obj[12002] = 1;
    PdfSelectFont(c, 12002, false);
    EXPECT_EQ(font().font_mode, 0) << "no code table: the strings' codes are CIDs";
    EXPECT_EQ(font().font_simple, 0);
    struct Case {
        int cid;
        unsigned char hi, lo;
    } cases[] = {{34, 'A', 0}, {1125, 0x88, 0x9F}, {633, 0x81, 0x40}};
    // Both bytes are passed in and overwritten. CID 1125 is 0x0465, so hi 0x04 and lo 0x65 go in
    // and 0x88 0x9F comes out. A single-byte character such as CID 34 comes back in hi with lo set
    // to 0.
    for (const Case& k : cases) {
        unsigned char hi = static_cast<unsigned char>(k.cid >> 8), lo = static_cast<unsigned char>(k.cid);
        PdfCidToSjis(c, hi, lo);
        EXPECT_EQ(hi, k.hi) << k.cid;
        EXPECT_EQ(lo, k.lo) << k.cid;
    }
}

TEST_F(PdfFontTest, FontsTakingTurnsKeepTheirOwnTables) {
    // More fonts than tables are kept, each mapping codes 1 and 2 to
    // characters of its own, the odd ones also code 3.
    constexpr int kFonts = static_cast<int>(kPdfKeptTables) + 4;
    std::vector<std::string> bodies;
    // Fonts take the object numbers 1 to kFonts and their streams the next kFonts numbers, so font
    // i + 1 refers to object kFonts + 1 + i.
    for (int i = 0; i < kFonts; ++i) bodies.push_back("<</Type/Font/Subtype/Type0/ToUnicode " + std::to_string(kFonts + 1 + i) + " 0 R>>");
    for (int i = 0; i < kFonts; ++i) {
        char cmap[120];
        std::snprintf(cmap, sizeof cmap, "beginbfchar <0001> <%04X> <0002> <%04X>%s endbfchar", 0x4E00 + i, 0x5E00 + i, i % 2 ? " <0003> <0033>" : "");
        bodies.push_back("<</Length " + std::to_string(std::strlen(cmap)) + ">>\nstream\n" + cmap + "\nendstream");
    }
    // The file is put together here because objects() takes an initializer list, which cannot be
    // filled in a loop.
    std::string file = "%PDF-1.4\n";
    for (int i = 0; i < 2 * kFonts; ++i) file += std::to_string(i + 1) + " 0 obj\n" + bodies[static_cast<std::size_t>(i)] + "\nendobj\n";
    prepare(file);
    for (int i = 0; i < kFonts; ++i) c.pdf.fonts.slot_obj[static_cast<std::size_t>(12002 + i)] = i + 1;
    for (int round = 0; round < 3; ++round) {
        // A few fonts change places first, few enough to be served from kept tables. The full
        // sweep below then uses four fonts more than are kept, so tables have to be dropped and
        // read again in the following rounds.
        for (int i : {0, 1, 0, 2, 1}) {
            PdfSelectFont(c, 12002 + i, false);
            EXPECT_EQ(map(1), 0x4E00 + i) << "font " << i;
        }
        for (int i = 0; i < kFonts; ++i) {
            PdfSelectFont(c, 12002 + i, false);
            ASSERT_EQ(font().font_mode & kFontTableBuilt, kFontTableBuilt);
            EXPECT_EQ(map(1), 0x4E00 + i) << "font " << i << " round " << round;
            EXPECT_EQ(map(2), 0x5E00 + i) << "font " << i << " round " << round;
            // Code 3 is mapped by the odd fonts only, so an even font selected after an odd one
            // shows any entry left over from the table before it.
            EXPECT_EQ(map(3), i % 2 ? 0x33 : 0) << "font " << i << " round " << round;
        }
    }
    // The number of kept tables stays bounded however many fonts the file has.
    EXPECT_LE(c.pdf.fonts.kept.size(), kPdfKeptTables);
}

TEST_F(PdfFontTest, DifferencesNamesGiveTheirCharacters) {
    // A name without a known character, such as Aring, still uses up its code: 8 reads 0 and x
    // lands on 9. In the second row b lands on 3, so the name passed over takes codes 1 and 2.
    // Codes 65 and 32 read as themselves where the array gives them nothing.
    struct Case {
        std::string array;
        std::vector<std::pair<int, int>> codes;  // code, character
    } cases[] = {
        {"[1/a/b/space]", {{1, 'a'}, {2, 'b'}, {3, ' '}, {4, 0}, {65, 65}}},
        {"[1/a /b]", {{1, 0}, {2, 0}, {3, 'b'}}},  // a name followed by a blank is not taken
        {"[ 1/parenleft/parenright/bracketleft/bracketright/braceleft/braceright/quotedbl/quoteright/yen]",
         {{1, '('}, {2, ')'}, {3, '['}, {4, ']'}, {5, '{'}, {6, '}'}, {7, '"'}, {8, '\''}, {9, 0x5C}}},
        {"[1/asciicircum/asciitilde/endash/emdash/hyphen/zero/nine/Aring/x]", {{1, '^'}, {2, '~'}, {3, '-'}, {4, '-'}, {5, '-'}, {6, '0'}, {7, '9'}, {8, 0}, {9, 'x'}}},
        {"[32/a]", {{32, 32}, {1, 0}}},  // an array from another code is not read
    };
    for (const Case& k : cases) {
        prepare(objects({"<</Type/Font/Subtype/Type1/Encoding 2 0 R>>", "<</Type/Encoding/Differences" + k.array + ">>"}));
        // The slot is set after each prepare, so the test does not depend on what loading a new
        // file keeps. A table counts as built even for the array starting at 32, which is not
        // read.
        c.pdf.fonts.slot_obj[12002] = 1;
        PdfSelectFont(c, 12002, false);
        EXPECT_EQ(font().font_mode & kFontTableBuilt, kFontTableBuilt) << k.array;
        for (auto [code, ch] : k.codes) EXPECT_EQ(map(code), ch) << k.array << " code " << code;
    }
}

// Gives two upper-case digits a byte and no end mark; the caller adds the '>' that ends ASCIIHex
// data.
std::string hexOf(std::string_view text) {
    std::string out;
    for (unsigned char b : text) {
        out += "0123456789ABCDEF"[b >> 4];
        out += "0123456789ABCDEF"[b & 15];
    }
    return out;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(PdfFontTest, ToUnicodeBlocksStoreTheirCodesUpToTheirEnds) {
    // The result is 1 once a source code below 32768 was read, even if the values stay 0 as with
    // <FFFF>. In the first row 0x22 is two above the start, so it gets 0x41 + 2 = 0x43. In the row
    // of six repeated ranges the two last ranges would change code 0 to 0x42 and code 1 to 0x43;
    // the old values show they were not reached.
    struct Case {
        std::string keys;  // of the stream's dictionary
        std::string data;
        int result;
        std::vector<std::pair<int, int>> codes;  // code, value
    } cases[] = {
        {"", "beginbfrange\n<20> <22> <0041>\nendbfrange", 1,
         {{0x20, 0x41}, {0x22, 0x43}, {kPdfOneByteRange + 0x21, 0x42}, {0x23, 0}}},
        {"", "beginbfrange\n<0010> <0012> [<3042> <3044> <00660069>]\n<0020> <0021> <0061>\nendbfrange", 1,
         {{0x10, 0x3042}, {0x11, 0x3044}, {0x12, 0x0066}, {0x20, 0x61}, {0x21, 0x62}, {kPdfOneByteRange + 0x10, 0}}},
        // the one-byte mark of a block's first range holds for the rest of the block
        {"", "beginbfrange <05> <05> <0031> <0100> <0100> <0032> endbfrange", 1, {{kPdfOneByteRange + 0x100, 0x32}}},
        {"", "beginbfrange <0001> <0002> <FFFF> endbfrange", 1, {{1, 0}, {2, 0}}},
        // a source of 32768 or more ends the block; later blocks are read
        {"", "beginbfchar <0001> <0041> <8000> <0042> <0003> <0043> endbfchar beginbfchar <0004> <0044> endbfchar", 1,
         {{1, 0x41}, {3, 0}, {4, 0x44}}},
        {"", "1 begincodespacerange <0000> <FFFF> endcodespacerange beginbfchar <0003> <0041> endbfchar", 1,
         {{3, 0x41}, {2, 0x40}, {1, 0x3F}, {0, 0x3E}}},
        {"", "beginbfchar <0003> <0041> endbfchar", 1, {{2, 0}}},  // no codespace range: no backfill
        {"", "beginbfchar <9000> <0041> endbfchar", 0, {}},          // no source below 32768
        // ranges that store each code over and over stop being read after
        // four stores per table entry
        {"", "beginbfrange" + repeated("<0000> <7FFF> <0041>\n", 6) + "<0000> <0000> <0042>\n<0001> <0001> <0043> endbfrange", 1,
         {{0, 0x41}, {1, 0x42}}},
        {"/Filter /FlateDecode", "\x78\x9c\xff\xff\xff\xff", 0, {}},  // damaged deflate data
        {"/Filter /ASCIIHexDecode", hexOf("beginbfchar <0005> <3042> endbfchar") + ">", 1, {{5, 0x3042}}},
    };
    for (const Case& k : cases) {
        // The object header is the very first byte of the file, which is why offset 0 is passed
        // below. The keys follow the length without a blank, as each begins with a slash.
        const std::string file = "1 0 obj\n<</Length " + std::to_string(k.data.size()) + k.keys + ">>\nstream\n" + k.data + "\nendstream\nendobj\n";
        test::loadPdf(c, file);
        // The builder is called directly and not through PdfSelectFont, so the test supplies the
        // zeroed table. Without this, codes of the case before would still be there and the
        // expected zeros would fail.
        c.pdf.fonts.uni_map.assign(kPdfUniMapSize, 0);
        EXPECT_EQ(PdfBuildFontEncoding(c, 0, 0), k.result) << k.data;
        for (auto [code, value] : k.codes) EXPECT_EQ(map(code), value) << k.data << " code " << code;
        EXPECT_EQ(PdfBuildFontEncoding(c, c.read_size, 0), 0) << "an offset beyond the file";
    }
}

TEST_F(PdfFontTest, HexCodesOfTwoToFourDigits) {
    // The position ends just behind the '>', as in <20>, which ends at 4. Only a code of exactly
    // two digits followed by its '>' counts as one byte here. In the row of nine blanks the '<' is
    // at index 9, just outside bytes 0 to 8, so the result is -1 and the position does not move.
    struct Case {
        std::string_view text;
        int value;
        int endPos;
        int oneByte;
    } cases[] = {
        {"<20>", 0x20, 4, 1},
        {" <0041> ", 0x41, 7, 0},
        {"<abc>", 0xABC, 5, 0},
        {"<00660069>", 0x0066, 10, 0},     // more than four digits keep the first four
        {"         <20>", -1, 0, 0},        // no '<' among the next nine bytes
        {"<4", 4, 2, 0},                    // the end of the buffer ends the code
    };
    for (const Case& k : cases) {
        int pos = 0;
        int oneByte = 0;
        EXPECT_EQ(PdfParseHexCode(k.text, pos, &oneByte), k.value) << k.text;
        EXPECT_EQ(pos, k.endPos) << k.text;
        EXPECT_EQ(oneByte, k.oneByte) << k.text;
    }
}

TEST(PdfFoldWinAnsiCharTest, SingleByteCodesFoldForDisplay) {
    // The prefix is the character shown before the code's own: 0xA9 becomes '(' and 'C', and 0x0C,
    // a ligature, becomes 'f' and 'i'. For 0xA7 the two together are the Shift-JIS pair 0x81 0x98.
    // A blank means that one character is enough.
    struct Case {
        unsigned char code;
        unsigned char shown;
        unsigned char prefix;
    } cases[] = {
        {0x96, '-', ' '}, {0x93, '"', ' '}, {0x92, '\'', ' '}, {0xA7, 0x98, 0x81}, {0xA9, 'C', '('},
        {0x99, 'T', '('}, {0xB1, 0xB1, ' '}, {0xE9, 0xB7, ' '}, {0x0C, 'i', 'f'}, {0x0E, 'i', 0x0E},
        {0x05, 0x65, ' '}, {'A', 'A', ' '},
    };
    for (const Case& k : cases) {
        // The function overwrites its argument, so it works on a copy and the original code stays
        // for the failure messages. The prefix starts at 0, so an expected blank must have been
        // written by the call.
        unsigned char code = k.code;
        unsigned char prefix = 0;
        PdfFoldWinAnsiChar(code, prefix);
        EXPECT_EQ(code, k.shown) << int(k.code);
        EXPECT_EQ(prefix, k.prefix) << int(k.code);
    }
}

}  // namespace
