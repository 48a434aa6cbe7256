// Positions, text in and out, selection and the modified flag of the
// rich-edit control, on the real widget.
#include "rich_edit_test_support.h"

#include "platform/encoding.h"
#include "platform/ui/rich_edit_formats.h"
#include "platform/ui/rich_edit_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using platform::ui::CRichEditCtrl;
using test::sjis;

// "a", "あ" (two bytes), a paragraph end, U+20BB7 (a surrogate pair CP932
// cannot hold) and "b".
const std::string kMixedRtf =
    "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 IPAGothic;}}"
    "\\f0 a\\'82\\'a0\\par \\u-10174?\\u-8265?b}";

TEST(RichEditPositions, DoubleByteParagraphEndAndSurrogatePairCountOneEach) {
    auto ctrl = test::makeRichEdit();
    test::streamIn(*ctrl, SF_RTF, kMixedRtf);
    // The positions are "a" 0, the double-byte character 1, the paragraph end 2, the pair 3 and
    // "b" 4. Counted in CP932 bytes or in UTF-16 units the text would be 6 long.
    EXPECT_EQ(ctrl->GetTextLength(), 5);
    EXPECT_EQ(ctrl->GetWindowText(), "a" + sjis("あ") + "\r?b");
    EXPECT_EQ(ctrl->GetTextRange(1, 2), sjis("あ"));
    EXPECT_EQ(ctrl->GetTextRange(2, 3), "\r");
    EXPECT_EQ(ctrl->GetTextRange(3, 4), "?");
    EXPECT_EQ(ctrl->GetTextRange(4, 5), "b");
    EXPECT_EQ(ctrl->LineFromChar(4), 1);
    // Positions 3 and 4 must be two places on the same line, so neither may map into the middle of
    // the pair.
    EXPECT_GT(ctrl->PosFromChar(4).x, ctrl->PosFromChar(3).x);
    EXPECT_EQ(ctrl->PosFromChar(4).y, ctrl->PosFromChar(3).y);
}

TEST(RichEditPositions, EditsBeforeAndOfASurrogatePairKeepTheMapping) {
    auto ctrl = test::makeRichEdit();
    test::streamIn(*ctrl, SF_RTF, kMixedRtf);
    ctrl->SetSel(0, 0);
    ctrl->ReplaceSel("xy", TRUE);
    EXPECT_EQ(ctrl->GetTextLength(), 7);
    // Two characters in front move the pair from 3 to 5 and "b" from 4 to 6.
    EXPECT_EQ(ctrl->GetTextRange(5, 6), "?");
    EXPECT_EQ(ctrl->GetTextRange(6, 7), "b");
    ctrl->SetSel(5, 6);
    EXPECT_EQ(ctrl->GetSelText(), "?");
    // Both halves of the pair have to go together; if one stayed behind, the length would not be 6
    // with "b" right after the paragraph end.
    ctrl->ReplaceSel("", TRUE);
    EXPECT_EQ(ctrl->GetTextLength(), 6);
    EXPECT_EQ(ctrl->GetWindowText(), "xya" + sjis("あ") + "\rb");
    // Undo changes the document without a call that names positions, and the mapping has to follow
    // that as well.
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetTextLength(), 7);
    EXPECT_EQ(ctrl->GetTextRange(6, 7), "b");
}

TEST(RichEditText, LineEndsOfTextSetBecomeOneParagraphEndEach) {
    struct Case {
        std::string in;
        std::string out;
        long length;
    };
    // A CR LF pair, a lone LF and a lone CR each count as one position and read back as CR: the
    // fourth text is a, CR, CR, b, CR, so 5. 0x0B is kept, and a zero byte ends the text.
    const Case cases[] = {
        {"a\r\nb", "a\rb", 3},
        {"a\nb", "a\rb", 3},
        {"a\rb", "a\rb", 3},
        {"a\r\n\r\nb\r\n", "a\r\rb\r", 5},
        {"a\x0b" "b", "a\x0b" "b", 3},
        {std::string("ab\0cd", 5), "ab", 2},
        {"", "", 0},
    };
    auto ctrl = test::makeRichEdit();
    for (const Case& c : cases) {
        // The old text is there so that the empty case shows that setting "" really clears the
        // control.
        ctrl->SetWindowText("old text");
        ctrl->SetWindowText(c.in);
        EXPECT_EQ(ctrl->GetWindowText(), c.out) << c.out;
        EXPECT_EQ(ctrl->GetTextLength(), c.length) << c.out;
        EXPECT_EQ(ctrl->GetTextLengthBytes(), static_cast<long>(c.out.size()));
    }
}

// The control's text out is the converter's answer for every character
// of the basic plane, alone and among others, whether CP932 holds it or
// not (then "?"), with U+2029 and U+2028 as CR and 0x0B.
TEST(RichEditText, TextOutIsTheConvertersForEveryCharacter) {
    platform::ui::rich_edit::SjisEncoder encoder;
    // The counter is wider than 16 bits, since a char16_t would wrap at 0xFFFF and the loop would
    // not end. Surrogate halves are no characters by themselves, and the two separators are left
    // out because the encoder gives them a meaning of their own, tested below.
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        if ((u >= 0xD800 && u <= 0xDFFF) || u == 0x2028 || u == 0x2029) continue;
        const std::u16string one(1, static_cast<char16_t>(u));
        ASSERT_EQ(encoder.encode(QString(QChar(static_cast<char16_t>(u)))), platform::utf16ToSjis(one)) << std::hex << u;
    }
    // Holds look-alikes such as the wave dash and the fullwidth tilde, on which CP932 tables are
    // known to differ, so a different table would show here.
    const std::u16string mixed = u"a\u3042\uFF5E\u301C\u2225\uFF0D\u00A5\u2116\u2160\uFF71\\~";
    const QString text = QString::fromStdU16String(mixed);
    EXPECT_EQ(encoder.encode(text), platform::utf16ToSjis(mixed));
    // The separators stand between ordinary text, so a conversion done in runs must resume
    // correctly after each.
    EXPECT_EQ(encoder.encode(text + QChar(QChar::ParagraphSeparator) + text + QChar(QChar::LineSeparator) + QChar(0x4E00)),
              platform::utf16ToSjis(mixed) + "\r" + platform::utf16ToSjis(mixed) + "\x0b" + platform::utf16ToSjis(u"\u4E00"));
    EXPECT_EQ(encoder.encode(QString::fromStdU16String(u"\u3042\U00020BB7b")), platform::utf16ToSjis(u"\u3042\U00020BB7b"));
}

TEST(RichEditSelection, SpecialRangesAndClamping) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("hello\r\nworld");
    CHARRANGE cr;
    // 0 to -1 selects everything: 5 + 1 + 5 = 11 positions, with the paragraph end counted once.
    ctrl->SetSel(0, -1);
    ctrl->GetSel(cr);
    EXPECT_EQ(cr.cpMin, 0);
    EXPECT_EQ(cr.cpMax, 11);
    // An end beyond the text is cut back to its length, 11.
    ctrl->SetSel(3, 500);
    ctrl->GetSel(cr);
    EXPECT_EQ(cr.cpMin, 3);
    EXPECT_EQ(cr.cpMax, 11);
    EXPECT_EQ(ctrl->GetSelText(), "lo\rworld");
    // A start of -1 leaves nothing selected; only the emptiness is checked, not where the caret
    // stands.
    ctrl->SetSel(-1, 0);
    ctrl->GetSel(cr);
    EXPECT_EQ(cr.cpMin, cr.cpMax);
    // Ends given in reverse are reported in order, as 2 to 7.
    ctrl->SetSel(7, 2);
    ctrl->GetSel(cr);
    EXPECT_EQ(cr.cpMin, 2);
    EXPECT_EQ(cr.cpMax, 7);
}

TEST(RichEditText, ReplaceSelTakesTheFormatOfTheInsertionPoint) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("ab");
    CHARFORMAT2 bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    ctrl->SetSel(1, 2);
    ctrl->SetSelectionCharFormat(bold);
    // The caret stands right after the bold "b", and inserted text takes the format from there.
    ctrl->SetSel(2, 2);
    ctrl->ReplaceSel("c\r\nd", TRUE);
    EXPECT_EQ(ctrl->GetWindowText(), "abc\rd");
    CHARFORMAT2 cf;
    // "c", the paragraph end and "d" are positions 2 to 4.
    ctrl->SetSel(2, 5);
    ctrl->GetSelectionCharFormat(cf);
    // For a selection the mask names the attributes that are the same throughout, so this says
    // that all three positions agree on bold and the next line that they have it.
    EXPECT_TRUE(cf.dwMask & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
}

TEST(RichEditModify, EveryProgrammaticContentOrFormatChangeSetsTheFlag) {
    CHARFORMAT2 italic;
    italic.dwMask = CFM_ITALIC;
    italic.dwEffects = CFE_ITALIC;
    PARAFORMAT2 indent;
    indent.dwMask = PFM_STARTINDENT;
    indent.dxStartIndent = 300;
    // The names only label failures. ReplaceSel is called with FALSE, so the flag must be set also
    // for a change made without undo.
    const std::pair<const char*, std::function<void(CRichEditCtrl&)>> changes[] = {
        {"SetWindowText", [](CRichEditCtrl& c) { c.SetWindowText("new"); }},
        {"ReplaceSel", [](CRichEditCtrl& c) { c.SetSel(1, 2); c.ReplaceSel("x", FALSE); }},
        {"char format", [&](CRichEditCtrl& c) { c.SetSel(0, 2); c.SetSelectionCharFormat(italic); }},
        {"para format", [&](CRichEditCtrl& c) { c.SetSel(0, 0); c.SetParaFormat(indent); }},
        {"stream in", [](CRichEditCtrl& c) { test::streamIn(c, SF_RTF, "{\\rtf1 x}"); }},
        {"typing", [](CRichEditCtrl& c) { c.SendChars("z"); }},
    };
    auto ctrl = test::makeRichEdit();
    for (const auto& [name, change] : changes) {
        ctrl->SetWindowText("abc");
        // Setting the text raises the flag itself, so it is cleared only afterwards.
        ctrl->SetModify(FALSE);
        ctrl->SetSel(0, 2);
        (void)ctrl->GetSelText();
        // Selecting and reading must leave the flag down; otherwise the check after the change
        // would pass without the change having done anything.
        EXPECT_FALSE(ctrl->GetModify()) << name << ": reading set the flag";
        change(*ctrl);
        EXPECT_TRUE(ctrl->GetModify()) << name;
    }
}

}  // namespace
