// The RTF reader on hostile and foreign input: truncation, repeated
// fragments, stray braces, every byte cut or replaced, and the dialect
// (character sets, \u, destinations, tables).
#include "rich_edit_test_support.h"

#include "platform/twips.h"
#include "platform/ui/rich_edit_picture.h"
#include "platform/ui/rtf_reader.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using platform::ui::CRichEditCtrl;
using test::sjis;

// Feeds RTF strings to the reader by two routes: readAlone runs it on a bare QTextDocument, while
// most tests stream into a rich-edit control and check its text, line and format queries. Inputs
// built on kHeader get font 0 with the Shift-JIS character set, font 1 with a Latin one, and red
// as colour 1. The header leaves its outer group open, so the rest of the input has to close it.
// Streaming without SFF_SELECTION replaces the whole content, which lets a loop reuse one control
// for many inputs.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset128 IPAGothic;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n";

// Plain text of `rtf` as the reader puts it into a document of its own.
QString readAlone(const std::string& rtf) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    platform::ui::rtf::readRtf(rtf, cursor, QTextCharFormat(), true);
    // toRawText keeps the no-break space and the line separator as they are, where toPlainText
    // would turn them into a space and a newline. The "symbols and breaks" case depends on seeing
    // them.
    return doc.toRawText().replace(QChar::ParagraphSeparator, QChar(u'\n'));
}

TEST(RtfReader, InputCutAt205000BytesInsideAControlWordKeepsWhatCameBefore) {
    // Paragraphs of one length, with the header padded so that a "\pard"
    // straddles byte 205,000: the input ends in "\par", which must not act.
    auto paragraph = [](int i) {
        // The number is padded to six digits so that each paragraph has the same length, 38 bytes.
        // The arithmetic below divides by that length.
        char buf[64];
        std::snprintf(buf, sizeof buf, "\\pard\\sl-240\\f0\\fs20 line %06d\\par\r\n", i);
        return std::string(buf);
    };
    const std::size_t cut = 205000;
    std::string padding;
    std::string body;
    // Runs at least 100 bytes past the cut, so the resize below shortens the input and does not
    // extend it with NUL bytes.
    for (int i = 0; body.size() < cut + 100; ++i) body += paragraph(i);
    std::size_t line = paragraph(0).size();
    std::size_t start = kHeader.size() + std::string("{\\*\\generator }").size();
    // Makes a paragraph start exactly four bytes before the cut. The header and the empty
    // generator group take 154 bytes, and (204996 - 154) % 38 is 22, so 22 bytes of padding put a
    // "\pard" at byte 204996.
    padding.assign((cut - 4 - start) % line, 'x');
    std::string rtf = kHeader + "{\\*\\generator " + padding + "}" + body;
    // Guards the arithmetic: if the header or the paragraph text changes so that no "\pard" lies
    // across the cut, the test stops here instead of passing without testing anything.
    ASSERT_EQ(rtf.compare(cut - 4, 5, "\\pard"), 0);
    rtf.resize(cut);
    // The division drops the four bytes of the cut paragraph: (205000 - 154 - 22) / 38 gives 5390
    // whole paragraphs.
    long complete = static_cast<long>((cut - start - padding.size()) / line);

    auto ctrl = test::makeRichEdit();
    // In Win32 a null device with a width of 1 turns word wrap off. The line numbers below equal
    // paragraph numbers only if no paragraph wraps.
    ctrl->SetTargetDevice(nullptr, 1);
    test::streamIn(*ctrl, SF_RTF, rtf, 4096);
    // Each complete paragraph ends in a "\par", which leaves one empty line after the last of
    // them. Had the cut "\par" acted as well, there would be one more.
    EXPECT_EQ(ctrl->GetLineCount(), complete + 1);
    char expectedLast[32];
    std::snprintf(expectedLast, sizeof expectedLast, "line %06ld\r", complete - 1);
    EXPECT_EQ(ctrl->GetLineText(static_cast<int>(complete - 1), 100), expectedLast);
    EXPECT_EQ(ctrl->GetLineText(static_cast<int>(complete), 100), "");
    PARAFORMAT2 pf;
    ctrl->SetSel(0, 0);
    ctrl->GetParaFormat(pf);
    // A negative \sl means exact spacing. It reads back as rule 4 with a positive height, so
    // \sl-240 gives 240.
    EXPECT_EQ(pf.bLineSpacingRule, 4);
    EXPECT_EQ(pf.dyLineSpacing, 240);
}

TEST(RtfReader, RepeatedFragmentsInsertedAtPositionZeroStackUpInFront) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("end");
    const char* bodies[] = {"one ", "two ", "three ", "four "};
    for (const char* body : bodies) {
        // The caret goes back to 0 before each fragment, so the later ones land in front of the
        // earlier ones and "end" stays last.
        ctrl->SetSel(0, 0);
        test::streamIn(*ctrl, SF_RTF | SFF_SELECTION,
                       kHeader + "\\pard\\sl-300\\f1\\fs30 " + body + "\r\n}");
    }
    EXPECT_EQ(ctrl->GetWindowText(), "four three two one end");
    // Covers "four ", the fragment inserted last. \fs counts half points, so \fs30 is 15 points,
    // or 300 twips.
    ctrl->SetSel(0, 5);
    CHARFORMAT2 cf;
    EXPECT_TRUE(ctrl->GetSelectionCharFormat(cf) & CFM_FACE);
    EXPECT_STREQ(cf.szFaceName, "Arial");
    EXPECT_EQ(cf.yHeight, 300);
    EXPECT_EQ(cf.bCharSet, 0);

    // A fragment that ends its paragraphs splits the one it lands in.
    ctrl->SetSel(0, 0);
    test::streamIn(*ctrl, SF_RTF | SFF_SELECTION, kHeader + "\\pard a\\par b\\par\r\n}");
    EXPECT_EQ(ctrl->GetWindowText(), "a\rb\rfour three two one end");
}

TEST(RtfReader, EveryCutAndEveryBraceOrBackslashInPlaceOfAByteReadsSafely) {
    // Packs Shift-JIS escapes, a Unicode escape with its fallback, a nested group, a picture and a
    // table row into one short string, so that the loop below cuts and damages each of these in
    // the middle.
    const std::string rtf = kHeader +
                            "{\\info{\\title t}}\\pard\\li200\\tx720\\sl-300 a\\'82\\'a0\\u12354?{\\b b}\\cf1 c\\line "
                            "d\\tab{\\pict\\pngblip\\picw1\\pich1 89504e47}\\trowd\\cellx900 x\\cell\\row\\par e}";
    auto ctrl = test::makeRichEdit();
    test::streamIn(*ctrl, SF_RTF, rtf);
    long full = ctrl->GetTextLength();
    // The index runs up to and including the size, so the last round reads the uncut text. In that
    // round the replacement below is skipped too, as there is no byte left to replace.
    for (std::size_t i = 0; i <= rtf.size(); ++i) {
        test::streamIn(*ctrl, SF_RTF, rtf.substr(0, i));
        // A cut can leave a construct half read, so its text may be longer than the full one, but
        // by one character at most.
        EXPECT_LE(ctrl->GetTextLength(), full + 1) << "cut at " << i;
        for (char c : {'{', '}', '\\'}) {
            std::string bad = rtf;
            if (i < bad.size()) bad[i] = c;
            // No text is expected of a damaged input: reading it only has to come back without a
            // crash or an endless loop.
            test::streamIn(*ctrl, SF_RTF, bad);
        }
    }
}

TEST(RtfReader, StrayAndMissingBracesAndNulEndTheTextCleanly) {
    auto ctrl = test::makeRichEdit();
    // Text behind the closing brace of the outer group is still read, and groups left open at the
    // end do not cost their text.
    test::streamIn(*ctrl, SF_RTF, "{\\rtf1 a}}}b{{c");
    EXPECT_EQ(ctrl->GetWindowText(), "abc");
    // The length of 13 is passed because the constructor would otherwise stop at the NUL. The
    // reader then has to end the text there itself and leave out "cd".
    test::streamIn(*ctrl, SF_RTF, std::string("{\\rtf1 ab\0cd}", 13));
    EXPECT_EQ(ctrl->GetWindowText(), "ab");
    // Input without the RTF signature is taken as plain text, with its CR LF turned into the
    // control's CR.
    test::streamIn(*ctrl, SF_RTF, "not rtf\r\nat all");
    EXPECT_EQ(ctrl->GetWindowText(), "not rtf\rat all");
}

TEST(RtfReader, DeepNestingBeyondTheLimitStillRestoresFormats) {
    const int depth = 5000;
    std::string rtf = "{\\rtf1 a";
    // Each level sets bold again, so "x" is bold however many levels the reader keeps a format
    // for. "y" comes out plain only if all 5000 closing braces are matched with their openings,
    // including those beyond the limit.
    for (int i = 0; i < depth; ++i) rtf += "{\\b ";
    rtf += "x";
    for (int i = 0; i < depth; ++i) rtf += "}";
    rtf += "y}";
    auto ctrl = test::makeRichEdit();
    test::streamIn(*ctrl, SF_RTF, rtf);
    EXPECT_EQ(ctrl->GetWindowText(), "axy");
    CHARFORMAT2 cf;
    // The text is "axy", so 1 to 2 is the "x" inside the groups and 2 to 3 is the "y" behind them.
    ctrl->SetSel(1, 2);
    ctrl->GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    ctrl->SetSel(2, 3);
    ctrl->GetSelectionCharFormat(cf);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
}

TEST(RtfReader, DialectOfForeignFiles) {
    struct Case {
        const char* name;
        std::string body;  // after the header
        QString text;
    };
    const Case cases[] = {
        {"Shift-JIS escapes", "\\f0 \\'82\\'a0\\'95\\'5c", QString::fromUtf8("あ表")},
        {"raw Shift-JIS bytes", "\\f0 " + sjis("漢字"), QString::fromUtf8("漢字")},
        {"unicode with one fallback", "\\u12354?x", QString::fromUtf8("あx")},
        {"unicode with two fallback bytes", "\\uc2\\u12354\\'82\\'a0x", QString::fromUtf8("あx")},
        {"surrogate pair", "\\u-10174?\\u-8265?", QString::fromUtf8("\xF0\xA0\xAE\xB7")},
        {"latin font", "\\f1 caf\\'e9", QString::fromUtf8("café")},
        {"simplified Chinese", "{\\fonttbl{\\f5\\fcharset134 SimSun;}}\\f5 \\'c4\\'e3", QString::fromUtf8("你")},
        {"traditional Chinese", "{\\fonttbl{\\f5\\fcharset136 MingLiU;}}\\f5 \\'a7\\'41", QString::fromUtf8("你")},
        {"Korean", "{\\fonttbl{\\f5\\fcharset129 Gulim;}}\\f5 \\'c7\\'d1", QString::fromUtf8("한")},
        {"Macintosh", "{\\fonttbl{\\f5\\fcharset77 Geneva;}}\\f5 \\'8e", QString::fromUtf8("é")},
        {"OEM", "{\\fonttbl{\\f5\\fcharset255 Terminal;}}\\f5 \\'82", QString::fromUtf8("é")},
        {"symbols and breaks", "a\\line b\\tab c\\~d\\{\\}\\\\", QString::fromUtf8("a\u2028b\tc\u00a0d{}\\")},
        {"skipped destinations",
         "{\\*\\unknown hidden}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\object{\\*\\objdata 01}{\\result R}}"
         "{\\*\\fldinst HYPERLINK}{\\fldrslt shown}",
         QStringLiteral("shown")},
        {"paragraphs not pard", "a\\pard b\\par c\\par\\pard", QStringLiteral("ab\nc\n")},
        {"table row", "\\trowd\\cellx1000\\cellx2000\\cellx3000 a\\cell b\\cell\\cell\\row z",
         QStringLiteral("a\tb\t\nz")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readAlone(kHeader + c.body + "}"), c.text) << c.name;
    }
}

TEST(RtfReader, HugeLineSpacingLoadsAndTheLineQueriesAnswer) {
    // Stored unclamped, this spacing made the layout run for minutes.
    auto ctrl = test::makeRichEdit();
    test::streamIn(*ctrl, SF_RTF, "{\\rtf1\\sl39999999 a\\par\\par\\par}");
    ASSERT_EQ(ctrl->GetWindowText(), "a\r\r\r");
    EXPECT_EQ(ctrl->GetLineCount(), 4);
    const int starts[] = {0, 2, 3, 4};
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(ctrl->LineIndex(line), starts[line]) << line;
        EXPECT_EQ(ctrl->LineFromChar(starts[line]), line) << line;
        // LineLength takes a character position, not a line number, and leaves out the paragraph
        // break.
        EXPECT_EQ(ctrl->LineLength(starts[line]), line == 0 ? 1 : 0) << line;
    }
    EXPECT_GT(ctrl->PosFromChar(4).y, ctrl->PosFromChar(0).y);
    PARAFORMAT2 pf;
    ctrl->SetSel(0, 0);
    ctrl->GetParaFormat(pf);
    // A positive \sl means "at least" and reads back as rule 3; the height is cut to the largest
    // length.
    EXPECT_EQ(pf.bLineSpacingRule, 3);
    EXPECT_EQ(pf.dyLineSpacing, platform::twips::kMaxLength);
}

// A paragraph, row or picture parameter of the RTF at values no document
// has, and what it reads back as.
struct ClampCase {
    const char* word;
    // Kept as text because some cases, such as 99999999999999999, do not fit an int and must reach
    // the reader as digits.
    const char* value;
    int expected;
};

// The RTF of one case, and the value the control reports for it.
struct ClampedParameter {
    // The two functions belong together: rtf puts the value into a small document, and read gets
    // it back with the sign it had in the RTF, whatever sign the format structure uses.
    std::string (*rtf)(const std::string& word, const std::string& value);
    int (*read)(CRichEditCtrl& ctrl);
};

std::string paragraphWith(const std::string& word, const std::string& value) {
    // The second paragraph lies outside what is read back. For "li" and "720" the result holds
    // "\pard\li720 a\par b".
    return "{\\rtf1\\pard\\" + word + value + " a\\par b}";
}

PARAFORMAT2 firstParagraph(CRichEditCtrl& ctrl) {
    PARAFORMAT2 pf;
    // Moves the control's selection to the start, so a caller that needs its own selection has to
    // set it again afterwards.
    ctrl.SetSel(0, 0);
    ctrl.GetParaFormat(pf);
    return pf;
}

// dxOffset tells how far the later lines stand from the first, the opposite of \fi, so its sign is
// turned: \fi-360 is stored as 360 and compared as -360. \li can be read from dxStartIndent, the
// first line's indent, only because these documents set no \fi.
const std::map<std::string, ClampedParameter> kClampedParameters = {
    {"li", {paragraphWith, [](CRichEditCtrl& c) { return firstParagraph(c).dxStartIndent; }}},
    {"fi", {paragraphWith, [](CRichEditCtrl& c) { return -firstParagraph(c).dxOffset; }}},
    {"ri", {paragraphWith, [](CRichEditCtrl& c) { return firstParagraph(c).dxRightIndent; }}},
    {"sb", {paragraphWith, [](CRichEditCtrl& c) { return firstParagraph(c).dySpaceBefore; }}},
    {"sa", {paragraphWith, [](CRichEditCtrl& c) { return firstParagraph(c).dySpaceAfter; }}},
    {"sl", {paragraphWith, [](CRichEditCtrl& c) {
         PARAFORMAT2 pf = firstParagraph(c);
         // Rule 4 holds the height of a negative \sl as a positive number, so the sign is put back
         // to compare it with the RTF.
         return pf.bLineSpacingRule == 4 ? -pf.dyLineSpacing : pf.dyLineSpacing;
     }}},
    {"tx", {paragraphWith, [](CRichEditCtrl& c) { return firstParagraph(c).rgxTabs[0]; }}},
    {"cellx",
     {[](const std::string&, const std::string& value) {
          // The second cell is needed because the right edge of a row's last cell gives no tab
          // stop. With \cellx9000 behind it, the edge under test is an inner one.
          return "{\\rtf1\\trowd\\cellx" + value + "\\cellx9000 a\\cell b\\cell\\row}";
      },
      [](CRichEditCtrl& c) { return firstParagraph(c).rgxTabs[0]; }}},
};

TEST(RtfReader, ParagraphAndRowSizesAreClampedToTwentyTwoInches) {
    constexpr int kMax = platform::twips::kMaxLength;
    // Indents, tab stops, cell edges and line spacing are held between -kMax and kMax, while the
    // space before and after a paragraph goes no lower than 0. The ordinary values, such as 720
    // for "li", show that sizes within the range pass unchanged.
    const ClampCase cases[] = {
        {"li", "39999999", kMax}, {"li", "-39999999", -kMax}, {"li", "2147483647", kMax},
        {"li", "-2147483648", -kMax}, {"li", "99999999999999999", kMax}, {"li", "720", 720},
        {"fi", "2147483647", kMax}, {"fi", "-2147483648", -kMax}, {"fi", "-360", -360},
        {"ri", "2147483647", kMax}, {"ri", "-2147483648", -kMax},
        {"sb", "2147483647", kMax}, {"sb", "-2147483648", 0}, {"sb", "-100", 0}, {"sb", "120", 120},
        {"sa", "39999999", kMax}, {"sa", "-39999999", 0},
        {"sl", "39999999", kMax}, {"sl", "-2147483648", -kMax}, {"sl", "-280", -280},
        {"tx", "2147483647", kMax}, {"tx", "-2147483648", -kMax}, {"tx", "1440", 1440},
        {"cellx", "2147483647", kMax}, {"cellx", "-2147483648", -kMax}, {"cellx", "1000", 1000},
    };
    auto ctrl = test::makeRichEdit();
    for (const ClampCase& c : cases) {
        const ClampedParameter& parameter = kClampedParameters.at(c.word);
        test::streamIn(*ctrl, SF_RTF, parameter.rtf(c.word, c.value));
        EXPECT_EQ(parameter.read(*ctrl), c.expected) << c.word << c.value;
        // Written out and read again, the clamped value stays as it is.
        auto again = test::makeRichEdit();
        test::streamIn(*again, SF_RTF, test::streamOut(*ctrl, SF_RTF));
        EXPECT_EQ(parameter.read(*again), c.expected) << c.word << c.value << " written back";
    }
}

TEST(RtfReader, PictureSizesAndScalesAreClamped) {
    constexpr int kMax = platform::twips::kMaxLength;
    // A 1x1 PNG.
    const std::string png =
        "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
        "0000000d49444154789c63f8cfc0f01f00050001ff89993d1d0000000049454e44ae426082";
    struct Case {
        const char* words;
        int width, height;  // twips read back
    };
    // A negative goal height is not used: 15 twips is the one pixel of the image at 96 dpi. Scales
    // are held between 1 and 1000 percent, so a goal of 600 becomes 6000 across and 6 down in the
    // fourth case. The limit on the size holds after scaling too, and in the last case 300 at 200
    // percent gives 600.
    const Case cases[] = {
        {"\\picwgoal2147483647\\pichgoal-2147483648", kMax, 15},
        {"\\picwgoal39999999\\pichgoal600", kMax, 600},
        {"\\picw2147483647\\pich2147483647", kMax, kMax},
        {"\\picwgoal600\\pichgoal600\\picscalex2147483647\\picscaley-2147483648", 6000, 6},
        {"\\picw2147483647\\picscalex2147483647\\pichgoal300\\picscaley200", kMax, 600},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        platform::ui::rtf::readRtf(std::string("{\\rtf1{\\pict\\pngblip") + c.words + " " + png + "}}", cursor,
                                   QTextCharFormat(), true);
        // A cursor reports the format of the character before it, so position 1 reads the picture
        // at position 0.
        cursor.setPosition(1);
        auto picture = platform::ui::rich_edit::pictureOf(cursor.charFormat());
        ASSERT_TRUE(picture) << c.words;
        EXPECT_EQ(picture->goalWidth, c.width) << c.words;
        EXPECT_EQ(picture->goalHeight, c.height) << c.words;
    }
}

TEST(RtfReader, TableRowGetsTabStopsAtTheCellEdges) {
    auto ctrl = test::makeRichEdit();
    test::streamIn(*ctrl, SF_RTF, kHeader + "\\trowd\\cellx1000\\cellx2500 a\\cell b\\cell\\row}");
    EXPECT_EQ(ctrl->GetWindowText(), "a\tb\r");
    PARAFORMAT2 pf;
    ctrl->SetSel(0, 0);
    ctrl->GetParaFormat(pf);
    // Two cells give one stop, at the edge between them; the outer edge at 2500 gives none. The
    // count is asserted first because the entry read below means something only if there is a
    // stop.
    ASSERT_EQ(pf.cTabCount, 1);
    EXPECT_EQ(pf.rgxTabs[0], 1000);
}

}  // namespace
