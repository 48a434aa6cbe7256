// RTF written by the control reads back to the same text, character
// formats, paragraph formats and pictures, and writing that again gives
// the same bytes.
#include "rich_edit_test_support.h"

#include "platform/twips.h"
#include "platform/ui/rich_edit_format_map.h"
#include "platform/ui/rich_edit_picture.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using platform::ui::CRichEditCtrl;
using test::sjis;
namespace re = platform::ui::rich_edit;

// Writes RTF from one control, reads it into a second and compares the two by position, then
// checks that the second writes the same bytes again. buildDocument sets up the source: text
// first, then character runs found by selectWord, then one paragraph format per line, and pictures
// last, since they shift the text behind them. encodeImage supplies a small image with unequal
// sides and one odd pixel, so that swapped dimensions or a flipped picture would change it. The
// remaining tests cover values at the integer limits and the control words the writer puts out.
QByteArray encodeImage(const char* format) {
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 250));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Selects the first match from the start of the text and does not ask for whole words, so the
// order of the words in the document matters: "up" is found as itself only because it stands
// before "sup". A failed assertion leaves this helper but not the test that called it.
void selectWord(CRichEditCtrl& ctrl, const std::string& word) {
    FINDTEXTEX ft;
    ft.chrg = {0, -1};
    ft.lpstrText = word.c_str();
    ASSERT_GE(ctrl.FindText(FR_DOWN | FR_MATCHCASE, ft), 0) << word;
    ctrl.SetSel(ft.chrgText);
}

// The goal of 150 by 90 twips is twice what 5 by 3 pixels measure at 96 dpi (75 by 45), so a goal
// size lost on the way and worked out again from the pixels would show.
void insertPictureRtf(CRichEditCtrl& ctrl, long at, const char* blip, const QByteArray& data) {
    ctrl.SetSel(at, at);
    test::streamIn(ctrl, SF_RTF | SFF_SELECTION,
                   std::string("{\\rtf1{\\pict\\") + blip + "\\picwgoal150\\pichgoal90 " + data.toHex().toStdString() + "}}");
}

// A document with every feature the writer promises.
void buildDocument(CRichEditCtrl& ctrl) {
    ctrl.SetWindowText("plain bold italic under strike big red back up down sup sub " + sjis("日本語") +
                       " latin\x0bsoft\r\n"
                       "second\ttab\r\nthird\r\nfourth\r\nfifth\r\nsixth [] [] []");
    struct Run {
        const char* word;
        DWORD mask;
        void (*fill)(CHARFORMAT2&);
    };
    const Run runs[] = {
        {"bold", CFM_BOLD, [](CHARFORMAT2& f) { f.dwEffects = CFE_BOLD; }},
        {"italic", CFM_ITALIC, [](CHARFORMAT2& f) { f.dwEffects = CFE_ITALIC; }},
        {"under", CFM_UNDERLINE, [](CHARFORMAT2& f) { f.dwEffects = CFE_UNDERLINE; }},
        {"strike", CFM_STRIKEOUT, [](CHARFORMAT2& f) { f.dwEffects = CFE_STRIKEOUT; }},
        {"big", CFM_SIZE, [](CHARFORMAT2& f) { f.yHeight = 360; }},
        {"red", CFM_COLOR, [](CHARFORMAT2& f) { f.crTextColor = RGB(255, 0, 0); }},
        {"back", CFM_BACKCOLOR, [](CHARFORMAT2& f) { f.crBackColor = RGB(255, 255, 0); }},
        {"up", CFM_OFFSET, [](CHARFORMAT2& f) { f.yOffset = 60; }},
        {"down", CFM_OFFSET, [](CHARFORMAT2& f) { f.yOffset = -80; }},
        {"sup", CFM_SUPERSCRIPT, [](CHARFORMAT2& f) { f.dwEffects = CFE_SUPERSCRIPT; }},
        {"sub", CFM_SUBSCRIPT, [](CHARFORMAT2& f) { f.dwEffects = CFE_SUBSCRIPT; }},
        {"latin", CFM_FACE | CFM_CHARSET, [](CHARFORMAT2& f) {
             std::strcpy(f.szFaceName, "DejaVu Sans");
             f.bCharSet = 0;
             f.bPitchAndFamily = 0x22;
         }},
    };
    for (const Run& r : runs) {
        selectWord(ctrl, r.word);
        CHARFORMAT2 cf;
        // The mask limits the change to the attributes named in the run, so the word keeps the
        // rest of its format.
        cf.dwMask = r.mask;
        r.fill(cf);
        ctrl.SetSelectionCharFormat(cf);
    }
    selectWord(ctrl, sjis("日本語"));
    CHARFORMAT2 mincho;
    mincho.dwMask = CFM_FACE;
    std::strcpy(mincho.szFaceName, "IPAMincho");
    ctrl.SetSelectionCharFormat(mincho);

    // One paragraph per line spacing rule, each with other attributes too.
    // (A multiple of 1, 1.5 or 2 lines reads back as rule 0, 1 or 2, so
    // rule 5 takes 1.75.)
    long at = 0;
    for (int line = 0; line < 6; ++line) {
        ctrl.SetSel(at, at);
        FINDTEXTEX end;
        end.chrg = {at, -1};
        end.lpstrText = "\r";
        // The next paragraph starts one past the CR found from here. The sixth has no CR, so the
        // search fails and the position is of no use any more, but the loop ends there.
        at = ctrl.FindText(FR_DOWN, end) + 1;
        PARAFORMAT2 pf;
        pf.dwMask = PFM_LINESPACING | PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_ALIGNMENT | PFM_TABSTOPS |
                    PFM_SPACEBEFORE | PFM_SPACEAFTER;
        pf.bLineSpacingRule = static_cast<BYTE>(line);
        // Rules 3 and 4 take twips, while rule 5 counts twentieths of a line, so 35 is 1.75 lines.
        pf.dyLineSpacing = line == 3 ? 400 : line == 4 ? 300 : line == 5 ? 35 : 0;
        pf.dxStartIndent = 100 * line;
        pf.dxOffset = line % 2 ? 200 : -100 * line;
        pf.dxRightIndent = 50 * line;
        pf.wAlignment = static_cast<WORD>(PFA_LEFT + line % 4);
        pf.cTabCount = static_cast<std::int16_t>(line);
        for (int t = 0; t < line; ++t) pf.rgxTabs[t] = 720 * (t + 1) + line;
        pf.dySpaceBefore = 20 * line;
        pf.dySpaceAfter = 10 * line;
        ctrl.SetParaFormat(pf);
    }

    // The end is measured once, before any picture goes in. The pictures are inserted from the
    // last pair of brackets to the first, so the positions still to come do not move.
    long end = ctrl.GetTextLength();
    insertPictureRtf(ctrl, end - 1, "jpegblip", encodeImage("JPEG"));
    insertPictureRtf(ctrl, end - 4, "pngblip", encodeImage("PNG"));
    ctrl.SetSel(end - 7, end - 7);
    QByteArray dib = re::dibFromImage(QImage::fromData(encodeImage("PNG"), "PNG"));
    // The size is passed because a DIB holds zero bytes, at which a plain C string would end.
    ASSERT_TRUE(ctrl.InsertDib(std::string(dib.constData(), static_cast<std::size_t>(dib.size()))));
}

std::optional<re::Picture> pictureAt(CRichEditCtrl& ctrl, long pos) {
    QTextCursor c(ctrl.document());
    // Control positions are converted, as the Qt document may count differently. The step past pos
    // is needed because a cursor reports the format of the character before it.
    c.setPosition(ctrl.toQtPos(pos + 1));
    return re::pictureOf(c.charFormat());
}

TEST(RtfRoundTrip, EveryFeatureReadsBackAsWrittenAndRewritesIdentically) {
    auto a = test::makeRichEdit();
    buildDocument(*a);
    std::string rtf = test::streamOut(*a, SF_RTF);
    auto b = test::makeRichEdit();
    test::streamIn(*b, SF_RTF, rtf);

    // Stops the test if the texts differ, since the loop compares both controls at the same
    // positions.
    ASSERT_EQ(b->GetWindowText(), a->GetWindowText());
    long len = a->GetTextLength();
    int pictures = 0;
    for (long i = 0; i < len; ++i) {
        CHARFORMAT2 fa, fb;
        a->SetSel(i, i + 1);
        b->SetSel(i, i + 1);
        a->GetSelectionCharFormat(fa);
        b->GetSelectionCharFormat(fb);
        EXPECT_EQ(re::charDifference(fa, fb), 0u) << "position " << i << " " << a->GetTextRange(i, i + 1);
        PARAFORMAT2 pa, pb;
        a->GetParaFormat(pa);
        b->GetParaFormat(pb);
        EXPECT_EQ(re::paraDifference(pa, pb), 0u) << "position " << i;
        auto picA = pictureAt(*a, i), picB = pictureAt(*b, i);
        // Must stop the test on a mismatch: the code below reads both pictures after checking only
        // the first.
        ASSERT_EQ(picA.has_value(), picB.has_value()) << i;
        if (!picA) continue;
        ++pictures;
        EXPECT_EQ(picA->kind, picB->kind);
        EXPECT_EQ(picA->data, picB->data);
        EXPECT_EQ(picA->goalWidth, picB->goalWidth);
        EXPECT_EQ(picA->goalHeight, picB->goalHeight);
    }
    // Without this count the test would also pass if the source document had no pictures at all.
    EXPECT_EQ(pictures, 3);
    EXPECT_EQ(test::streamOut(*b, SF_RTF), rtf);
}

TEST(RtfRoundTrip, FormatsAtTheIntLimitsAreClampedAndWrittenWithoutOverflow) {
    constexpr int kMax = platform::twips::kMaxLength;
    constexpr int kMaxFont = platform::twips::kMaxFontHeight;
    for (std::int32_t extreme : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        const int sign = extreme < 0 ? -1 : 1;
        auto ctrl = test::makeRichEdit();
        ctrl->SetWindowText("ab\r\ncd");
        ctrl->SetSel(0, 2);
        PARAFORMAT2 pf;
        pf.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_TABSTOPS | PFM_SPACEBEFORE | PFM_SPACEAFTER |
                    PFM_LINESPACING;
        // The left edge of the later lines is the sum of the first two fields, which would
        // overflow an int if it were added up before clamping.
        pf.dxStartIndent = pf.dxOffset = pf.dxRightIndent = extreme;
        pf.cTabCount = 1;
        pf.rgxTabs[0] = extreme;
        pf.dySpaceBefore = pf.dySpaceAfter = extreme;
        // An exact spacing clamped to 0 would read back as single spacing,
        // as RTF's \\sl0 means.
        pf.dyLineSpacing = std::numeric_limits<std::int32_t>::max();
        pf.bLineSpacingRule = 4;
        ctrl->SetParaFormat(pf);
        CHARFORMAT2 cf;
        cf.dwMask = CFM_SIZE | CFM_OFFSET;
        cf.yHeight = cf.yOffset = extreme;
        ctrl->SetSelectionCharFormat(cf);

        PARAFORMAT2 para;
        ctrl->GetParaFormat(para);
        // The other lines' left edge and the first line's indent from it
        // are each within the range.
        EXPECT_EQ(para.dxStartIndent + para.dxOffset, sign * kMax);
        EXPECT_EQ(para.dxOffset, sign * kMax);
        EXPECT_EQ(para.dxRightIndent, sign * kMax);
        EXPECT_EQ(para.rgxTabs[0], sign * kMax);
        EXPECT_EQ(para.dySpaceBefore, extreme < 0 ? 0 : kMax);
        EXPECT_EQ(para.dyLineSpacing, kMax);
        CHARFORMAT2 chars;
        ctrl->GetSelectionCharFormat(chars);
        // The height has no sign in the result: the smallest int also ends at the largest font
        // size, while the offset below keeps its direction.
        EXPECT_EQ(chars.yHeight, kMaxFont);
        EXPECT_EQ(chars.yOffset, sign * kMaxFont);

        std::string rtf = test::streamOut(*ctrl, SF_RTF);
        auto back = test::makeRichEdit();
        test::streamIn(*back, SF_RTF, rtf);
        back->SetSel(0, 2);
        PARAFORMAT2 paraBack;
        back->GetParaFormat(paraBack);
        EXPECT_EQ(re::paraDifference(para, paraBack), 0u) << rtf;
        CHARFORMAT2 charsBack;
        back->GetSelectionCharFormat(charsBack);
        EXPECT_EQ(re::charDifference(chars, charsBack), 0u) << rtf;
        EXPECT_EQ(test::streamOut(*back, SF_RTF), rtf);
    }
}

TEST(RtfRoundTrip, WriterMarksParagraphsSoftBreaksAndExactSpacingAsForeignReadersScan) {
    auto ctrl = test::makeRichEdit();
    // The literal is split after \x0b because "b" is a hex digit and would otherwise become part
    // of the escape.
    ctrl->SetWindowText("a\x0b" "b\r\nc\r\nd");
    // Position 2 is the "b" behind the soft break. That break does not end the paragraph, so the
    // spacing applies to the first paragraph as a whole.
    ctrl->SetSel(2, 2);
    PARAFORMAT2 pf;
    pf.dwMask = PFM_LINESPACING;
    pf.bLineSpacingRule = 4;
    pf.dyLineSpacing = 280;
    ctrl->SetParaFormat(pf);
    std::string rtf = test::streamOut(*ctrl, SF_RTF);
    std::size_t pars = 0;
    for (std::size_t at = rtf.find("\\par"); at != std::string::npos; at = rtf.find("\\par", at + 1)) {
        // "\pard" begins with "\par" as well and has to be left out of the count. Three paragraphs
        // give two marks, because the last one is not ended.
        if (rtf.compare(at, 5, "\\pard") != 0) ++pars;
    }
    EXPECT_EQ(pars, 2u);
    EXPECT_NE(rtf.find("\\line"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\sl-280"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs20"), std::string::npos);

    // The selection alone, and the text form with CR LF.
    ctrl->SetSel(3, 6);
    EXPECT_EQ(test::streamOut(*ctrl, SF_TEXT | SFF_SELECTION), "\r\nc\r\n");
    auto other = test::makeRichEdit();
    test::streamIn(*other, SF_RTF, test::streamOut(*ctrl, SF_RTF | SFF_SELECTION));
    EXPECT_EQ(other->GetWindowText(), "\rc\r");
}

}  // namespace
