// Character and paragraph formats of the rich-edit control: the selection
// report with mixed attributes, exact read-back of what was set, and
// formats set on an empty control carried into the text set next.
#include "rich_edit_test_support.h"

#include "platform/ui/rich_edit_format_map.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::ui::CRichEditCtrl;

// Sets character and paragraph formats on a rich-edit control and reads them back through the
// selection. The mask a read returns is the key to these tests: a set bit means that the whole
// selection agrees on that attribute, a cleared one that it is mixed. Most tests follow the same
// path: set the text, select, apply a record whose dwMask names the fields that count, select
// again, then compare both the mask and the values. In positions, a paragraph end counts as one
// character although the text is given with CR LF.
CHARFORMAT2 faceFormat(const char* face) {
    CHARFORMAT2 cf;
    cf.dwMask = CFM_FACE;
    // Copies at most LF_FACESIZE - 1 characters, which leaves the last element for the terminating
    // null.
    std::strncpy(cf.szFaceName, face, LF_FACESIZE - 1);
    return cf;
}

// One attribute of the mixed-selection test. `bit` is used three ways: as the mask of the format
// that is set, as the only difference expected from unformatted text, and as the only bit expected
// to clear when the selection is mixed.
struct AttributeCase {
    const char* name;
    DWORD bit;
    CHARFORMAT2 format;  // sets only `bit`, to a value other than the default
    bool (*readsBack)(const CHARFORMAT2&);
};

// Sets the mask first and leaves the value to `fill`. `readsBack` is a plain function pointer, so
// the lambdas passed for it cannot capture anything.
template <typename Fill>
AttributeCase attribute(const char* name, DWORD bit, Fill fill, bool (*readsBack)(const CHARFORMAT2&)) {
    CHARFORMAT2 cf;
    cf.dwMask = bit;
    fill(cf);
    return {name, bit, cf, readsBack};
}

// Each value must differ from the control's default, or the difference check would find nothing.
// Heights and offsets are in twips, 20 to the point, so 360 is 18 points and -120 is 6 points
// below the baseline. The two colour cases also require the automatic-colour effect to be off,
// since that flag would override the colour.
std::vector<AttributeCase> attributeCases() {
    return {
        attribute("bold", CFM_BOLD, [](CHARFORMAT2& cf) { cf.dwEffects = CFE_BOLD; },
                  [](const CHARFORMAT2& cf) { return (cf.dwEffects & CFE_BOLD) != 0; }),
        attribute("italic", CFM_ITALIC, [](CHARFORMAT2& cf) { cf.dwEffects = CFE_ITALIC; },
                  [](const CHARFORMAT2& cf) { return (cf.dwEffects & CFE_ITALIC) != 0; }),
        attribute("underline", CFM_UNDERLINE, [](CHARFORMAT2& cf) { cf.dwEffects = CFE_UNDERLINE; },
                  [](const CHARFORMAT2& cf) { return (cf.dwEffects & CFE_UNDERLINE) != 0; }),
        attribute("strike-out", CFM_STRIKEOUT, [](CHARFORMAT2& cf) { cf.dwEffects = CFE_STRIKEOUT; },
                  [](const CHARFORMAT2& cf) { return (cf.dwEffects & CFE_STRIKEOUT) != 0; }),
        attribute("size", CFM_SIZE, [](CHARFORMAT2& cf) { cf.yHeight = 360; },
                  [](const CHARFORMAT2& cf) { return cf.yHeight == 360; }),
        attribute("colour", CFM_COLOR, [](CHARFORMAT2& cf) { cf.crTextColor = RGB(200, 10, 20); },
                  [](const CHARFORMAT2& cf) { return cf.crTextColor == RGB(200, 10, 20) && !(cf.dwEffects & CFE_AUTOCOLOR); }),
        attribute("face", CFM_FACE, [](CHARFORMAT2& cf) { std::strcpy(cf.szFaceName, "IPAMincho"); },
                  [](const CHARFORMAT2& cf) { return std::strcmp(cf.szFaceName, "IPAMincho") == 0; }),
        attribute("offset", CFM_OFFSET, [](CHARFORMAT2& cf) { cf.yOffset = -120; },
                  [](const CHARFORMAT2& cf) { return cf.yOffset == -120; }),
        attribute("charset", CFM_CHARSET, [](CHARFORMAT2& cf) { cf.bCharSet = 0; cf.bPitchAndFamily = 0x22; },
                  [](const CHARFORMAT2& cf) { return cf.bCharSet == 0 && cf.bPitchAndFamily == 0x22; }),
        attribute("background", CFM_BACKCOLOR, [](CHARFORMAT2& cf) { cf.crBackColor = RGB(0, 255, 255); },
                  [](const CHARFORMAT2& cf) { return cf.crBackColor == RGB(0, 255, 255) && !(cf.dwEffects & CFE_AUTOBACKCOLOR); }),
        attribute("superscript", CFM_SUPERSCRIPT, [](CHARFORMAT2& cf) { cf.dwEffects = CFE_SUPERSCRIPT; },
                  [](const CHARFORMAT2& cf) { return (cf.dwEffects & CFE_SUPERSCRIPT) != 0; }),
    };
}

TEST(RichEditCharFormat, MixedAttributeClearsOnlyItsBitAndSetValueReadsBackExactly) {
    auto ctrl = test::makeRichEdit();
    for (const AttributeCase& c : attributeCases()) {
        ctrl->SetWindowText("ab");
        // Only the "a" is formatted; the "b" keeps the defaults and serves as the comparison.
        ctrl->SetSel(0, 1);
        ctrl->SetSelectionCharFormat(c.format);

        CHARFORMAT2 one;
        // A single character cannot be mixed, so every bit has to be set.
        EXPECT_EQ(ctrl->GetSelectionCharFormat(one), platform::ui::rich_edit::kCharMaskAll) << c.name;
        EXPECT_TRUE(c.readsBack(one)) << c.name;
        CHARFORMAT2 defaults;
        ctrl->SetSel(1, 2);
        ctrl->GetSelectionCharFormat(defaults);
        // Equality with the one bit shows that setting this attribute disturbed none of the
        // others.
        EXPECT_EQ(platform::ui::rich_edit::charDifference(one, defaults), c.bit) << c.name;

        CHARFORMAT2 mixed;
        ctrl->SetSel(0, 2);
        DWORD mask = ctrl->GetSelectionCharFormat(mixed);
        EXPECT_EQ(mask, platform::ui::rich_edit::kCharMaskAll & ~c.bit) << c.name;
        EXPECT_EQ(std::strncmp(mixed.szFaceName, "??", 2) == 0, c.bit == CFM_FACE) << c.name << " " << mixed.szFaceName;
    }
}

TEST(RichEditCharFormat, NegativeHeightCountsAsItsAbsoluteAndShortRecordKeepsItsSize) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("ab");
    ctrl->SetSel(0, 2);
    CHARFORMAT cf;
    cf.dwMask = CFM_SIZE | CFM_BOLD;
    // The sign is dropped on the way in, so -280 reads back as 280 twips, which is 14 points.
    cf.yHeight = -280;
    cf.dwEffects = CFE_BOLD;
    ctrl->SetSelectionCharFormat(cf);
    CHARFORMAT back;
    DWORD mask = ctrl->GetSelectionCharFormat(back);
    // The smaller record must keep its own size: one filled as a CHARFORMAT2 would be written past
    // its end.
    EXPECT_EQ(back.cbSize, sizeof(CHARFORMAT));
    EXPECT_EQ(back.yHeight, 280);
    EXPECT_TRUE(back.dwEffects & CFE_BOLD);
    EXPECT_FALSE(mask & CFM_BACKCOLOR) << "a CHARFORMAT has no background";
}

TEST(RichEditCharFormat, EmptySelectionReportsAndSetsTheInsertionFormat) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("ab");
    ctrl->SetSel(0, 1);
    ctrl->SetSelectionCharFormat(faceFormat("IPAMincho"));
    // The caret stands between the "a" in IPAMincho and the "b" in the default face, so the answer
    // shows which neighbour counts.
    ctrl->SetSel(1, 1);
    CHARFORMAT2 cf;
    ctrl->GetSelectionCharFormat(cf);
    EXPECT_STREQ(cf.szFaceName, "IPAMincho") << "the character before the caret";

    CHARFORMAT2 big;
    big.dwMask = CFM_SIZE;
    big.yHeight = 480;
    ctrl->SetSel(2, 2);
    // With nothing selected, the format is kept for the text typed next: the "c" lands at 2 to 3
    // and takes the 480 twips, which is 24 points.
    ctrl->SetSelectionCharFormat(big);
    ctrl->SendChars("c");
    ctrl->SetSel(2, 3);
    ctrl->GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.yHeight, 480);
}

TEST(RichEditCharFormat, FormatsSetOnAnEmptyControlCarryIntoTextSetNext) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("");
    CHARFORMAT2 cf = faceFormat("IPAMincho");
    // Adds to the CFM_FACE bit that faceFormat has set; a plain assignment would lose the face.
    cf.dwMask |= CFM_SIZE | CFM_BOLD;
    cf.yHeight = 320;
    cf.dwEffects = CFE_BOLD;
    ctrl->SetSelectionCharFormat(cf);
    PARAFORMAT2 pf;
    pf.dwMask = PFM_STARTINDENT | PFM_TABSTOPS;
    pf.dxStartIndent = 300;
    // Only the first cTabCount entries of rgxTabs count, so it has to match the stops filled in
    // below.
    pf.cTabCount = 2;
    pf.rgxTabs[0] = 1000;
    pf.rgxTabs[1] = 2500;
    ctrl->SetParaFormat(pf);

    // The first round replaces the text through SetWindowText and the second by streaming. The
    // formats are not set again in between, so they also have to outlast the first round's text.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) ctrl->SetWindowText("abc\r\ndef");
        else test::streamIn(*ctrl, SF_TEXT, "abc\r\ndef");
        // Selects the "e": "abc" takes 0 to 2, the paragraph end 3 and "def" 4 to 6. Looking in
        // the second paragraph shows that the format did not stop at the first.
        ctrl->SetSel(5, 6);
        CHARFORMAT2 got;
        EXPECT_EQ(ctrl->GetSelectionCharFormat(got), platform::ui::rich_edit::kCharMaskAll);
        EXPECT_STREQ(got.szFaceName, "IPAMincho");
        EXPECT_EQ(got.yHeight, 320);
        EXPECT_TRUE(got.dwEffects & CFE_BOLD);
        ctrl->SetSel(0, 7);
        PARAFORMAT2 para;
        EXPECT_TRUE(ctrl->GetParaFormat(para) & PFM_STARTINDENT);
        EXPECT_EQ(para.dxStartIndent, 300);
        ASSERT_EQ(para.cTabCount, 2);
        EXPECT_EQ(para.rgxTabs[1], 2500);
    }
}

TEST(RichEditCharFormat, AllScopeReachesEveryCharacter) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("abc\r\ndef");
    ctrl->SetSel(0, 1);
    ctrl->SetSelectionCharFormat(faceFormat("IPAMincho"));
    // SCF_ALL goes past the selection, which still covers only the first character. That character
    // had a face of its own, so the set CFM_FACE bit below shows that it was replaced too.
    ctrl->SetCharFormat(faceFormat("IPAPGothic"), SCF_ALL);
    ctrl->SetSel(0, -1);
    CHARFORMAT2 cf;
    EXPECT_TRUE(ctrl->GetSelectionCharFormat(cf) & CFM_FACE);
    EXPECT_STREQ(cf.szFaceName, "IPAPGothic");
}

TEST(RichEditParaFormat, EveryFieldReadsBackAndMixedParagraphsClearTheirBits) {
    struct Spacing {
        BYTE rule;
        int dy;
    };
    // Rules 0 to 2 are single, one-and-a-half and double spacing and need no dy. Rules 3 (at
    // least) and 4 (exactly) take twips, and rule 5 takes twentieths of a line, so 30 is one and a
    // half lines.
    const Spacing rules[] = {{0, 0}, {1, 0}, {2, 0}, {3, 400}, {4, 25}, {5, 30}};
    auto ctrl = test::makeRichEdit();
    for (const Spacing& s : rules) {
        ctrl->SetWindowText("one\r\ntwo\r\nthree");
        // Position 5 lies inside "two", which starts at 4, so that paragraph is only partly
        // selected but must be formatted whole. "three" stays untouched for the mixed check below.
        ctrl->SetSel(0, 5);
        PARAFORMAT2 pf;
        pf.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_LINESPACING |
                    PFM_SPACEBEFORE | PFM_SPACEAFTER;
        pf.dxStartIndent = 400;
        pf.dxRightIndent = 150;
        // Later lines are placed relative to the first, so a negative offset makes a hanging
        // indent: the first line starts at 400 and the rest at 200.
        pf.dxOffset = -200;
        pf.wAlignment = PFA_CENTER;
        pf.cTabCount = 1;
        pf.rgxTabs[0] = 1440;
        pf.bLineSpacingRule = s.rule;
        pf.dyLineSpacing = s.dy;
        pf.dySpaceBefore = 60;
        pf.dySpaceAfter = 90;
        ctrl->SetParaFormat(pf);

        // A caret inside "two", beyond the end of the range that was formatted.
        ctrl->SetSel(6, 6);
        PARAFORMAT2 got;
        EXPECT_EQ(ctrl->GetParaFormat(got), platform::ui::rich_edit::kParaMaskAll);
        EXPECT_EQ(got.dxStartIndent, 400);
        EXPECT_EQ(got.dxRightIndent, 150);
        EXPECT_EQ(got.dxOffset, -200);
        EXPECT_EQ(got.wAlignment, PFA_CENTER);
        EXPECT_EQ(got.rgxTabs[0], 1440);
        EXPECT_EQ(got.bLineSpacingRule, s.rule);
        EXPECT_EQ(got.dyLineSpacing, s.dy);
        EXPECT_EQ(got.dySpaceBefore, 60);
        EXPECT_EQ(got.dySpaceAfter, 90);

        ctrl->SetSel(0, -1);
        DWORD mask = ctrl->GetParaFormat(got);
        EXPECT_FALSE(mask & PFM_STARTINDENT);
        EXPECT_FALSE(mask & PFM_ALIGNMENT);
        // The untouched third paragraph has single spacing, so the whole text agrees on its
        // spacing only in the round that set rule 0.
        EXPECT_EQ(static_cast<bool>(mask & PFM_LINESPACING), s.rule == 0) << int(s.rule);
    }
}

TEST(RichEditParaFormat, ExactSpacingBelowTheTextHeightMakesThinLines) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("a\r\nb\r\nc");
    // The exact line's slot is the distance from the line before to the
    // line after it, less one normal line.
    int normal = ctrl->PosFromChar(4).y - ctrl->PosFromChar(2).y;
    int twoLines = ctrl->PosFromChar(4).y - ctrl->PosFromChar(0).y;
    // Covers the "b" alone: "a" is at 0, "b" at 2 and "c" at 4, with the paragraph ends between
    // them.
    ctrl->SetSel(2, 3);
    PARAFORMAT2 pf;
    pf.dwMask = PFM_LINESPACING;
    pf.bLineSpacingRule = 4;
    pf.dyLineSpacing = 30;  // 2 px
    ctrl->SetParaFormat(pf);
    // twoLines - normal is the height of the first line, which did not change; what remains is the
    // slot of "b". With lines of 20 px, a "c" that now stands 22 px below "a" gives 22 - (40 - 20)
    // = 2.
    int thin = ctrl->PosFromChar(4).y - ctrl->PosFromChar(0).y - (twoLines - normal);
    EXPECT_LT(thin, normal);
    // Leaves one pixel for rounding above the 2 px that were asked for.
    EXPECT_LE(thin, 3) << normal;
}

}  // namespace
