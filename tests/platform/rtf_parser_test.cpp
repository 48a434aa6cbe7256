// The headless RTF parser through a sink that records what it is told:
// small inputs and the events they make, the clamps, the nesting cap and
// cut or broken input.
#include "platform/rtf_parser.h"

#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace rtf = platform::rtf;

// Reinterprets the code units as bytes, two per unit, so it relies on a little-endian host to
// match the UTF-16LE the converter is told. A surrogate pair passes through as four bytes and
// comes out as one UTF-8 character.
std::string utf8(std::u16string_view s) {
    platform::Iconv toUtf8("UTF-8", "UTF-16LE");
    return toUtf8.convert(std::string_view(reinterpret_cast<const char*>(s.data()), s.size() * 2));
}

// The attributes that differ from the defaults, in RTF's words.
std::string describe(const rtf::CharFormat& f) {
    // The words gather in a fixed order, not the order of the input, and go in brackets behind a
    // space. Default formatting gives an empty string, so an event such as "text a" carries no
    // suffix.
    std::string out;
    auto add = [&out](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
    // Font 0 is a real font number, so only a negative value counts as no font chosen; colours, by
    // contrast, treat 0 as the default.
    if (f.font >= 0) add("f" + std::to_string(f.font));
    // 24 half points is 12 point, the size that goes unmentioned.
    if (f.halfPoints != 24) add("fs" + std::to_string(f.halfPoints));
    if (f.bold) add("b");
    if (f.italic) add("i");
    if (f.underline) add("ul");
    if (f.strike) add("strike");
    if (f.color) add("cf" + std::to_string(f.color));
    if (f.background) add("cb" + std::to_string(f.background));
    if (f.offsetHalfPoints) add("up" + std::to_string(f.offsetHalfPoints));
    if (f.script == rtf::Script::Super) add("super");
    if (f.script == rtf::Script::Sub) add("sub");
    return out.empty() ? "" : " [" + out + "]";
}

std::string describe(const rtf::ParaFormat& p) {
    std::string out;
    auto add = [&out](const std::string& word, int value) { out += " " + word + std::to_string(value); };
    if (p.left) add("li", p.left);
    if (p.first) add("fi", p.first);
    if (p.right) add("ri", p.right);
    if (p.before) add("sb", p.before);
    if (p.after) add("sa", p.after);
    if (p.lineSpacing) add("sl", p.lineSpacing);
    if (p.multiple) out += " slmult";
    // Indexed by the numeric value of the alignment, so the order here must follow the enum: left
    // (no word), right, centred, justified.
    const char* align[] = {"", " qr", " qc", " qj"};
    out += align[static_cast<int>(p.align)];
    for (int tab : p.tabs) add("tx", tab);
    return out;
}

// Turns each callback into one string, so a test can compare the whole order of calls with a plain
// list. The text is kept a second time without formats, for the test that cuts the input at every
// position.
struct RecordingSink : rtf::Sink {
    std::vector<std::string> events;
    std::string plain;  // all text, tabs as \t, breaks as \n, paragraphs as \r

    void font(const rtf::Font& f) override {
        events.push_back("font " + std::to_string(f.number) + " cs" + std::to_string(f.charset) + " pf" +
                         std::to_string(f.pitchAndFamily) + " " + utf8(f.name));
    }
    void colorTable(const std::vector<rtf::Color>& colors) override {
        std::string e = "colors";
        for (const rtf::Color& c : colors) {
            e += " " + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
        }
        events.push_back(e);
    }
    void text(std::u16string_view t, const rtf::CharFormat& f) override {
        events.push_back("text " + utf8(t) + describe(f));
        plain += utf8(t);
    }
    void tab(const rtf::CharFormat& f) override {
        events.push_back("tab" + describe(f));
        plain += '\t';
    }
    void lineBreak(const rtf::CharFormat& f) override {
        events.push_back("line" + describe(f));
        plain += '\n';
    }
    void picture(const rtf::Picture& p, const rtf::CharFormat& f) override {
        // Indexed by the numeric value of the picture kind, so a change in the enum's order must
        // be made here too.
        const char* kinds[] = {"dib", "png", "jpeg", "emf", "wmf", "other"};
        events.push_back(std::string("pict ") + kinds[static_cast<int>(p.kind)] + " " + std::to_string(p.data.size()) +
                         " " + std::to_string(p.goalWidth) + "x" + std::to_string(p.goalHeight) + describe(f));
    }
    void rowStart() override { events.push_back("trowd"); }
    void cellEnd() override { events.push_back("cell"); }
    // A row ends with \r in the plain text as a paragraph does, while its start and its cells add
    // nothing there: "x\cell\row\par" reads "x\r\r".
    void rowEnd(const rtf::ParaFormat& p, const std::vector<int>& edges, const rtf::CharFormat&) override {
        std::string e = "row" + describe(p) + " |";
        for (int edge : edges) e += " " + std::to_string(edge);
        events.push_back(e);
        plain += '\r';
    }
    // Paragraph words stand bare and character words in brackets, so the two formats stay apart
    // within one event.
    void paragraphEnd(const rtf::ParaFormat& p, const rtf::CharFormat& next) override {
        events.push_back("par" + describe(p) + describe(next));
        plain += '\r';
    }
    // Adds nothing to the plain text: a cut input also ends here, and an extra mark would break
    // the comparison by prefix.
    void documentEnd(const rtf::ParaFormat& p) override { events.push_back("end" + describe(p)); }
};

RecordingSink parsed(std::string_view data) {
    RecordingSink sink;
    rtf::parse(data, sink);
    return sink;
}

using Events = std::vector<std::string>;

TEST(RtfParser, SmallInputsGiveTheirEvents) {
    struct Case {
        const char* name;
        std::string rtf;
        Events events;
    };
    const Case cases[] = {
        {"groups keep their formats", "{\\rtf1 a{\\b b}c}", {"text a", "text b [b]", "text c", "end"}},
        {"font table in its code page",
         "{\\rtf1{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset128 \\'82\\'6c\\'82\\'72 Gothic;}{\\f1\\fswiss Arial;}}"
         "\\f0 \\'82\\'a0\\f1 x}",
         {"font 0 cs128 pf49 ＭＳ Gothic", "font 1 cs1 pf32 Arial", "text あ [f0]", "text x [f1]", "end"}},
        {"a code page iconv lacks reads as CP1252",
         "{\\rtf1\\ansicpg99999{\\fonttbl{\\f0\\fcharset7 X;}}\\f0 caf\\'e9}", {"font 0 cs7 pf0 X", "text café [f0]", "end"}},
        {"colour table when it ends", "{\\rtf1{\\colortbl ;\\red255\\green0\\blue9;}\\cf1\\highlight2 r}",
         {"colors 0,0,0 255,0,9", "text r [cf1 cb2]", "end"}},
        {"tabs, breaks and paragraphs", "{\\rtf1 a\\tab b\\line c\\par d\tz}",
         {"text a", "tab", "text b", "line", "text c", "par", "text d", "tab", "text z", "end"}},
        {"table row", "{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row}",
         {"trowd", "text a", "cell", "text b", "cell", "row | 1000 2000", "end"}},
        {"picture scaled, in the format around it", "{\\rtf1\\b{\\pict\\pngblip\\picwgoal300\\pichgoal150\\picscalex200 01 02ff}}",
         {"pict png 3 600x150 [b]", "end"}},
        {"picture size from pixels, bytes from \\bin", "{\\rtf1{\\pict\\wmetafile8\\picw4\\pich2\\bin3 {}\\}}",
         {"pict wmf 3 60x30", "end"}},
        {"empty picture left out", "{\\rtf1{\\pict\\jpegblip\\picw4}x}", {"text x", "end"}},
        {"unicode and its fallback", "{\\rtf1\\uc2\\u12354\\'82\\'a0x\\u-10174?\\u-8265?}", {"text あx\xF0\xA0\xAE\xB7", "end"}},
        {"skipped destinations", "{\\rtf1{\\*\\unknown x}{\\info{\\title t}}{\\field{\\*\\fldinst H}{\\fldrslt y}}}",
         {"text y", "end"}},
        {"paragraph formats", "{\\rtf1\\pard\\li720\\fi-360\\qc\\sb10\\sl360\\slmult1\\tx100\\tb200 a\\par}",
         {"text a", "par li720 fi-360 sb10 sl360 slmult qc tx100 tx200",
          "end li720 fi-360 sb10 sl360 slmult qc tx100 tx200"}},
        {"last paragraph as the document closed", "{\\rtf1\\qr a}\\pard", {"text a", "end qr"}},
        {"plain returns to the default font", "{\\rtf1\\deff0{\\b\\fs30 x\\plain y}}", {"text x [f0 fs30 b]", "text y [f0]", "end"}},
        {"symbols", "{\\rtf1 \\{\\}\\\\\\~\\_\\emdash\\bullet\\ldblquote}", {"text {}\\\u00a0\u2011\u2014\u2022\u201c", "end"}},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.rtf).events, c.events) << c.name;
}

TEST(RtfParser, SizesOutsideAnyDocumentAreClamped) {
    struct Case {
        std::string rtf;
        Events events;
    };
    // Lengths stop at 31680 either way, and a negative \sb becomes 0 and so goes unmentioned.
    // \dn-99999 lowers by a negative amount, hence up3276, and \fs-4 gives the default size. In
    // the first picture the width stops at 31680 pixels, times 15 is 475200 twips, and 1 percent
    // of that is 4752; the height of 75 twips at 1 percent comes to 0.
    const Case cases[] = {
        {"{\\rtf1\\li2147483647\\fi-2147483648\\ri99999999999\\sb-5\\sa39999999\\sl-2147483648\\tx-40000 a\\par}",
         {"text a", "par li31680 fi-31680 ri31680 sa31680 sl-31680 tx-31680",
          "end li31680 fi-31680 ri31680 sa31680 sl-31680 tx-31680"}},
        {"{\\rtf1\\fs2147483647\\up-2147483648 a\\dn-99999 b\\fs-4 c}",
         {"text a [fs3276 up-3276]", "text b [fs3276 up3276]", "text c [up3276]", "end"}},
        {"{\\rtf1\\trowd\\cellx2147483647\\cellx-2147483648\\row}", {"trowd", "row | 31680 -31680", "end"}},
        {"{\\rtf1{\\pict\\pngblip\\picw2147483647\\pich5\\picscalex-1\\picscaley-7 00}}",
         {"pict png 1 4752x0", "end"}},
        {"{\\rtf1{\\pict\\dibitmap0\\picwgoal-9\\pichgoal2147483647\\picscaley2147483647 00}}",
         {"pict dib 1 0x31680", "end"}},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.rtf).events, c.events) << c.rtf;
}

TEST(RtfParser, TabStopsAndCellsStopAtTheLimit) {
    std::string rtf = "{\\rtf1\\trowd";
    // Both lists grow in step, and one row event shows them together. The first stops and edges
    // are kept and later ones dropped; the loop's 40 must stay at or above the limit for the test
    // to hold.
    for (int i = 1; i <= 40; ++i) rtf += "\\tx" + std::to_string(i) + "\\cellx" + std::to_string(i);
    RecordingSink sink = parsed(rtf + "\\row}");
    std::string expected = "row";
    for (std::size_t i = 1; i <= rtf::kMaxTabStops; ++i) expected += " tx" + std::to_string(i);
    expected += " |";
    for (std::size_t i = 1; i <= rtf::kMaxTabStops; ++i) expected += " " + std::to_string(i);
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[1], expected);
}

TEST(RtfParser, NestingBeyondTheCapKeepsNoStateButStillRestoresFormats) {
    // Groups past the cap still have to be counted. Otherwise their closing braces would end outer
    // groups too early, and "y" would fall outside the document instead of returning to the format
    // of "a".
    const std::size_t depth = 5 * rtf::kMaxGroupDepth;
    std::string rtf = "{\\rtf1 a";
    for (std::size_t i = 0; i < depth; ++i) rtf += "{\\b ";
    rtf += "x";
    for (std::size_t i = 0; i < depth; ++i) rtf += "}";
    rtf += "y}";
    EXPECT_EQ(parsed(rtf).events, (Events{"text a", "text x [b]", "text y", "end"}));
    // Nothing but braces, opened and never closed.
    EXPECT_EQ(parsed(std::string(1 << 20, '{')).events, Events{"end"});
}

TEST(RtfParser, EveryCutKeepsTheTextBeforeItAndEveryBrokenByteParses) {
    const std::string rtf =
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red1\\green2\\blue3;}{\\info{\\title t}}"
        "\\pard\\li200\\tx720\\sl-300 a\\u12354?{\\b b}\\cf1 c\\line d\\tab{\\pict\\pngblip\\picw1\\pich1 8950}"
        "\\bin2 xy\\trowd\\cellx900 x\\cell\\row\\par e}";
    const std::string full = parsed(rtf).plain;
    // The literal is split because a hex escape would take in the letters b and c as further
    // digits. The two bytes after \bin2 are data outside a picture and leave no text.
    ASSERT_EQ(full, "a\xE3\x81\x82" "bc\nd\tx\r\re");
    for (std::size_t cut = 0; cut <= rtf.size(); ++cut) {
        std::string text = parsed(rtf.substr(0, cut)).plain;
        EXPECT_EQ(full.compare(0, text.size(), text), 0) << "cut at " << cut << ": " << text;
        for (char c : {'{', '}', '\\', '\0', '-', '9'}) {
            std::string broken = rtf;
            // The last round has cut equal to the size, where there is no byte to replace. Broken
            // inputs are parsed only to see that the parser returns; their events are not
            // compared.
            if (cut < broken.size()) broken[cut] = c;
            parsed(broken);
        }
    }
}

TEST(RtfParser, LooksLikeRtfAfterWhiteSpaceOnly) {
    EXPECT_TRUE(rtf::looksLikeRtf("{\\rtf1}"));
    // Neither a version digit nor a closing brace is needed, but "{\rt" is one letter short.
    EXPECT_TRUE(rtf::looksLikeRtf(" \r\n\t{\\rtf"));
    EXPECT_FALSE(rtf::looksLikeRtf("x{\\rtf1}"));
    EXPECT_FALSE(rtf::looksLikeRtf("{\\rt"));
    EXPECT_FALSE(rtf::looksLikeRtf(""));
}

}  // namespace
