// RTF to text over small RTF sources, each showing one rule of the pass:
// what is hidden, the marks that become line breaks and markers, table
// rows in columns, escapes of Japanese characters, and the source view.
#include "convert/rtf/rtf_to_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using convert::Conversion;

struct Run {
    int srcView = 0;
    bool vrule = false;
    bool shift = false;
    int outdata = 100000;
};

std::string text(const std::string& rtf, Run run = {}) {
    std::vector<char> buf(static_cast<std::size_t>(run.outdata) + 9000, 'x');
    Conversion c;
    c.settings.outdata = run.outdata;
    c.settings.src_view = run.srcView;
    c.settings.vrule = run.vrule;
    c.settings.shift_down = run.shift;
    c.in_buf = rtf;
    c.read_size = static_cast<int>(rtf.size());
    c.out = {buf.data(), buf.size(), 0};
    convert::rtf::convertRtfFile(c);
    EXPECT_EQ(buf[c.out.pos], 0);
    return std::string(buf.data(), c.out.pos);
}

const std::string kHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS Mincho;}{\\f1 Arial;}}"
                            "{\\stylesheet{\\s0 Normal;}}";

TEST(RtfToText, TheBodyShowsAndTheFontTableAndEarlyTextStayHidden) {
    EXPECT_EQ(text(kHeader + "\\f0\\fs24 Hello\\par World}"), "Hello\r\nWorld");
    // Text after \rtf1 before any font or size keyword is not shown.
    EXPECT_EQ(text("{\\rtf1 early \\f0 shown}"), "shown");
    // Groups below the top level are hidden; their end shows the body again.
    EXPECT_EQ(text(kHeader + "\\f0 a{\\*\\generator Writer;}b{\\info{\\title T}}c}"), "abc");
}

TEST(RtfToText, MarksBecomeLineBreaksTabsAndMarkers) {
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"one\\tab two", "one\ttwo"},
        {"one\\page two", "one\r\n<page>\r\ntwo"},
        {"one\\sect two", "one\r\n<Section>\r\ntwo"},
        {"\\sectd\\pard one\\pararsid5 two\\par", "onetwo\r\n"},  // no break of their own
        {"say \\rdblquote x", "say \"x"},
        {"a\\\\b \\{c\\}", "a\\b {c}"},
        {"x{\\pict\\wmetafile8 0102ab}y", "x\x81\xA0y"},
        {"a\\b\\i0 b\\ul\r\nc", "abc"},
    };
    for (const auto& t : cases) EXPECT_EQ(text("{\\rtf1\\f0 " + std::string(t.body) + "}"), t.text) << t.body;
}

TEST(RtfToText, TableRowsAreLaidOutInColumnsFromTheirCellBounds) {
    const std::string row = "\\trowd\\cellx1440\\cellx2880\\intbl a\\cell b\\cell\\row ";
    EXPECT_EQ(text("{\\rtf1\\f0 " + row + "after}"), "a" + std::string(16, ' ') + "b" + std::string(15, ' ') + "\r\nafter");
    EXPECT_EQ(text("{\\rtf1\\f0 " + row + "}", {.vrule = true}),
              "a" + std::string(15, ' ') + "|b" + std::string(14, ' ') + "|\r\n");
    // A left indent pads the row's start; a cell without a row definition is a tab.
    EXPECT_EQ(text("{\\rtf1\\f0 \\trowd\\trleft880\\cellx1760\\intbl x\\cell\\row }"),
              std::string(11, ' ') + "x" + std::string(9, ' ') + "\r\n");
    EXPECT_EQ(text("{\\rtf1\\f0 p\\cell q}"), "p\tq");
}

TEST(RtfToText, EscapedJapaneseBytesStayPairs) {
    EXPECT_EQ(text("{\\rtf1\\f0 \\'82\\'a0\\'82\\'A0}"), "\x82\xA0\x82\xA0");
    // An escape and a literal trail byte: the pair stays whole.
    EXPECT_EQ(text("{\\rtf1\\f0 \\'95\\\\ x}"), "\x95\\ x");
    EXPECT_EQ(text("{\\rtf1\\f0 \\'82A}"), "\x82" "A");
    // A raw double-byte character whose trail byte is a brace or backslash.
    EXPECT_EQ(text("{\\rtf1\\f0 \x95\\\x83{}"), "\x95\\\x83{");
}

// The forms office suites write: Japanese as \uN escapes with stand-ins,
// text in groups of one run, line ends of a lone LF, and style names and
// destination groups that hold size keywords of their own.
TEST(RtfToText, OfficeSuiteRichTextShowsItsJapaneseText) {
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1\\f0 \\u12354\\'3f\\u-162\\'3f!}", "\x82\xA0\x81\x60!"},  // あ and ～ (U+FF5E) written negative
        {"{\\rtf1\\f0 \\uc2\\u12354\\'3f\\'3fa\\uc0\\u12354 b}", "\x82\xA0" "a\x82\xA0" "b"},
        {"{\\rtf1\\f0 \\u9731\\'3f.}", "?."},  // no Shift-JIS form: the stand-in shows
        {"{\\rtf1\\f0 a{\\dbch\n\\u12354\\'3f}{\\loch\n100-0001 }b}", "a\x82\xA0" "100-0001 b"},
        {"{\\rtf1{\\stylesheet{\\s1\\sbasedon0\\snext1\\f3\\fs24 Heading 1;}}\\f0 x}", "x"},
        {"{\\rtf1\\f0 x{\\*\\pgdsctbl{\\pgdsc0\\fs24 Default Page Style;}}y}", "xy"},
    };
    for (const auto& t : cases) EXPECT_EQ(text(t.rtf), t.text) << t.rtf;
}

// An exact line spacing of a few twips marks text that is not to be seen:
// the short text before it is taken back and the rest of the line hidden.
TEST(RtfToText, ALineSpacingKeywordTakesBackTheShortTextBeforeIt) {
    EXPECT_EQ(text("{\\rtf1\\f0 \\trowd\\cellx1440\\intbl abc\\sl-2\\ more\\cell\\row next}"), "next");
}

TEST(RtfToText, TheSourceViewShowsTheSourceWithJapaneseEscapesDecodedUnderRules) {
    const std::string rtf = "{\\rtf1 \\'82\\'a0\\'41 \\'95\\\\}";
    EXPECT_EQ(text(rtf, {.srcView = 2}), "*\r\n" + rtf);
    EXPECT_EQ(text(rtf, {.srcView = 3}), rtf);
    EXPECT_EQ(text(rtf, {.srcView = 2, .vrule = true}), "*\r\n{\\rtf1 \x82\xA0\\'41 \\'95\\\\}");
    EXPECT_EQ(text("{\\highlight1\\b x}", {.srcView = 3, .vrule = true, .shift = true}), "{\r\n\\highlight1\\b x}");
}

TEST(RtfToText, TheTextStopsTwoBytesShortOfTheOutputLimitAndAtAnEndMark) {
    EXPECT_EQ(text("{\\rtf1\\f0 " + std::string(50, 'w') + "}", {.outdata = 12}), std::string(10, 'w'));
    EXPECT_EQ(text(std::string("{\\rtf1\\f0 ab\x1A" "cd}")), "ab");
}

}  // namespace
