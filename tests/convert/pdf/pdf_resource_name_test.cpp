// Resource names as ids: the producers' prefixes (/F, /TT, /Im, /R, /Fm),
// names refused (colour spaces, graphics states, long names), one- and
// two-character names, and prefixes learned per conversion.
#include "convert/pdf/pdf_resource_name.h"
#include "pdf_fixture.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace convert;
using namespace convert::pdf;

struct Case {
    std::string_view text;
    int id;
    int kind;
    int endPos;  // -1: not checked
};

void expectNames(PdfFonts& fonts, std::initializer_list<Case> cases, int mode = kNameBare, int kindAsked = kNameNone) {
    for (const Case& k : cases) {
        int pos = 0;
        int kind = kindAsked;
        EXPECT_EQ(PdfParseResourceName(fonts, k.text, pos, kind, mode), k.id) << k.text;
        if (k.id != 0) {
            EXPECT_EQ(kind, k.kind) << k.text;
        }
        if (k.endPos >= 0) {
            EXPECT_EQ(pos, k.endPos) << k.text;
        }
    }
}

TEST(PdfResourceNameTest, ProducerPrefixesGiveTheirKindAndNumber) {
    PdfFonts fonts;
    expectNames(fonts, {
        {"F1 12 Tf", 12002, kNameFont, 3},
        {"F12 9 Tf", 12013, kNameFont, 4},
        {"TT3 1 Tf", 13004, kNameTrueType, 4},
        {"Im5 Do", 6, kNameImage, 4},
        {"Image12 Do", 13, kNameImage, -1},
        {"Img7 Do", 8, kNameImage, -1},
        {"R12 1 Tf", 10013, kNameObject, 4},
        {"Fm0 Do", 11001, kNameForm, 4},
        {"  F3 Tf", 12004, kNameFont, 5},     // blanks before the name are skipped
        {"12 Do", 13, kNameImage, 3},          // a name of digits is its number
        {"F1_0 Tf", 12011, kNameFont, -1},     // '_' between digits is skipped
        {"F4+ Tf", 0, 0, -1},                  // a number ended by '+' is no id
        {"Im9999 Do", 0, 0, -1},               // image numbers stop below 10000
        {"Im99999 Do", 99999 % 49152 + 1, kNameImage, -1},  // numbers beyond the object table wrap
    });
}

TEST(PdfResourceNameTest, ColourSpacesStatesAndLongNamesAreRefused) {
    PdfFonts fonts;
    expectNames(fonts, {{"CS0 cs", 0, 0, -1}, {"GS1 gs", 0, 0, -1}, {"gs2 gs", 0, 0, -1}, {"Helv 12 Tf", 0, 0, -1}, {"Pattern12 scn", 0, 0, -1}});
    EXPECT_EQ(fonts.res_prefix[0][0], 0) << "a refused name learns no prefix";
}

TEST(PdfResourceNameTest, OneAndTwoCharacterNamesHaveFixedIds) {
    PdfFonts fonts;
    expectNames(fonts, {
        {"A Tf", 7411, kNameImage, 1},
        {"a Tf", 7436, kNameImage, 1},
        {"Z Tf", 7436, kNameImage, 1},
        {"0 Tf", 7401, kNameImage, 1},
        {"Fm Tf", 7490 + 40 * 16 + 48, kNameImage, 2},
        {"Xa Do", 7490 + 40 * 34 + 36, kNameImage, 2},
    });
}

TEST(PdfResourceNameTest, NewPrefixesAreLearnedUpToEightPerConversion) {
    PdfFonts fonts;
    expectNames(fonts, {
        {"C2_0 1 Tf", 14021, kNameLearned, -1},  // 2_0 reads as 20
        {"C0_1 1 Tf", 14002, kNameLearned, -1},
        {"Xi3 Do", 15004, kNameLearned + 1, -1},
        {"Xi12 Do", 15013, kNameLearned + 1, -1},
        {"C5_0 1 Tf", 14051, kNameLearned, -1},
    });
    EXPECT_EQ(std::string_view(fonts.res_prefix[0].data(), 1), "C");
    EXPECT_EQ(std::string_view(fonts.res_prefix[1].data(), 2), "Xi");
    // The fifth slot's kind is that of /R names, so its ids are theirs.
    expectNames(fonts, {{"Ab1 x", 16002, kNameLearned + 2, -1}, {"Bc1 x", 17002, 8, -1}, {"Cd1 x", 10002, kNameObject, -1},
                        {"De1 x", 19002, 10, -1}, {"Ef1 x", 20002, 11, -1}, {"Fg1 x", 21002, 12, -1}});
    expectNames(fonts, {{"Gh1 x", 0, 0, -1}});  // a ninth prefix: no room
    expectNames(fonts, {{"Ab7 x", 16008, kNameLearned + 2, -1}});  // the learned ones still read
}

TEST(PdfResourceNameTest, SlashedNamesAndObjectNumbersOnRequest) {
    PdfFonts fonts;
    expectNames(fonts, {
        {" /F2 5 0 R", 12003, kNameFont, 5},
        {"    /Im1 4 0 R", 2, kNameImage, -1},
        {">> /F1", 0, 0, -1},                     // '>' first: the dictionary ended
        {"ABCDEFGHIJ/F1", 0, 0, -1},            // no '/' within ten bytes
        {"ABCDEFGHI/F1", 0, 0, -1},             // the eleventh byte from the one before is too far
        {"ABCDEFGH/F1", 12002, kNameFont, -1},
    }, kNameSlashed);
    // Asking for object-number form: image and form names become kind 9,
    // and object and page names are not taken by their rules.
    expectNames(fonts, {{"Im5 ", 10006, kNameObject, -1}, {"R70000 ", 80001, kNameObject, -1}}, kNameBare, kNameFont);
    expectNames(fonts, {{"/R70000 ", 10000 + 70000 % 49152 + 1, kNameObject, -1}}, kNameSlashed, kNameFont);
}

TEST(PdfResourceNameTest, ResourceDictionaryNamesMoveTheReadCursor) {
    struct Case {
        const char* text;
        int mode;
        int id;
        int readPos;  // past the byte that ended the name's number
    } cases[] = {
        {"<</F1 5 0 R/F2 6 0 R>>", kNameFont, 12002, 6},
        {"<</R7 5 0 R>>", kNameFont, 10008, 6},
        {"<</Im3 5 0 R>>", kNameSlashed, 4, 7},
        {"<</R70000 5 0 R>>", kNameFont, 0, 10},  // an id beyond the slots counts as none
        {"<</Helv 5 0 R>>", kNameFont, 0, 3},   // refused: the cursor stays on the name
    };
    for (const Case& k : cases) {
        Conversion c;
        test::loadPdf(c, k.text);
        c.read_pos = -1;
        EXPECT_EQ(PdfReadResourceNameAt(c, 2, k.mode), k.id) << k.text;
        EXPECT_EQ(c.read_pos, k.readPos) << k.text;
    }
}

}  // namespace
