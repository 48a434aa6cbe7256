// The fake control of the headless pane tests held against the real
// control: the same calls give the same text, positions, lines, selection
// and modify flag, so that what the model's tests show of the fake holds
// for the pane.
#include "platform/encoding.h"
#include "platform/vk_codes.h"
#include "textview/pane/fake_text_control.h"
#include "textview/ui/text_pane_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Replays a list of calls on a freshly built fake and on the fixture's own pane control, renders
// what both then report into one string each, and compares the strings. The real control is shared
// by the cases of a test, so a case starts by replacing the whole text, or what the previous one
// left would show. Tab stops, line spacing and character heights are not in that string; a second
// test reads them position by position.
std::string sjis(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

// What the model can read of a control, in one text.
std::string observe(const textview::TextControl& c) {
    long from = 0, to = 0;
    c.GetSel(from, to);
    std::string seen = "length " + std::to_string(c.GetTextLength()) + ", sel " + std::to_string(from) + "-" +
                       std::to_string(to) + ", modified " + std::to_string(c.GetModify()) + ", caret line " +
                       std::to_string(c.LineFromChar(-1)) + ", caret line start " + std::to_string(c.LineIndex(-1)) + "\n";
    // Declared outside the loop, so what ReadLine() leaves in it for the line past the end is
    // compared too.
    std::string read;
    for (int line = 0; line <= c.GetLineCount(); ++line) {
        const long readAt = c.ReadLine(line, 1000, &read);
        // The limit of 3 compares how a line is cut. In Shift-JIS three bytes end inside the
        // second double-byte character.
        seen += std::to_string(line) + " at " + std::to_string(c.LineIndex(line)) + " [" + c.GetLine(line, 1000) + "] cut [" +
                c.GetLine(line, 3) + "] read at " + std::to_string(readAt) + " [" + read + "]\n";
    }
    for (long pos = 0; pos <= c.GetTextLength() + 1; ++pos) seen += std::to_string(c.LineFromChar(pos)) + " ";
    return seen;
}

using FakeTextControl = test::TextPaneFixture;

TEST_F(FakeTextControl, BehavesAsTheRealControlWhereThePanesModelReadsIt) {
    // A tab, a soft line break, a paragraph end and a table row whose third cell is empty, with
    // text after the row.
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 a\\tab b\\line c\\par"
                            "\\trowd\\cellx1000\\cellx2000\\cellx3000 x\\cell y\\cell\\cell\\row end\\par}";
    const struct {
        const char* what;
        // Takes the base class, so one list of calls drives both controls. It runs twice per case
        // and must carry nothing over from the first run.
        std::function<void(textview::TextControl&)> calls;
    } cases[] = {
        {"line ends and double-byte characters",
         [](textview::TextControl& c) { c.SetWindowText(sjis("一行目\r\nline\x0Bsoft\rlast\nend")); }},
        {"text set in place of the selection",
         [](textview::TextControl& c) {
             c.SetWindowText(sjis("一行目\r\nline two"));
             // Cleared so that the flag observed at the end comes from the replacement and not
             // from the load.
             c.SetModify(false);
             c.SetSel(2, 5);
             c.ReplaceSel(sjis("表\r\nx"), false);
         }},
        {"a range past the end, all and a collapse",
         [](textview::TextControl& c) {
             c.SetWindowText("abc\r\ndef");
             // The control holds "abc", one CR and "def", seven positions: 4 is the "d" and 100
             // lies past the end.
             c.SetSel(4, 100);
             c.ReplaceSel("Z", true);
             c.SetSel(0, -1);
             c.SetSel(-1, 0);
         }},
        {"nothing replaced by nothing",
         [](textview::TextControl& c) {
             c.SetWindowText("abc");
             c.SetModify(false);
             c.SetSel(1, 1);
             c.ReplaceSel("", false);
         }},
        {"rich text whole and at the selection",
         [&rtf](textview::TextControl& c) {
             // The read position lives in this inner reader, which is built anew for each control,
             // so the second one also starts at byte 0. A return of 0 ends the stream.
             c.StreamInRtf([rtf, at = std::size_t{0}](char* out, long size) mutable {
                 const std::size_t n = std::min(rtf.size() - at, static_cast<std::size_t>(size));
                 std::copy_n(rtf.data() + at, n, out);
                 at += n;
                 return static_cast<long>(n);
             }, false);
             c.SetModify(false);
             c.SetSel(1, 1);
             const std::string part = "{\\rtf1 P\\par Q}";
             c.StreamInRtf([part, done = false](char* out, long) mutable {
                 // 0L and not 0: both returns must deduce to long.
                 if (done) return 0L;
                 done = true;
                 std::copy(part.begin(), part.end(), out);
                 return static_cast<long>(part.size());
             }, true);
         }},
        {"keys moving and extending the caret",
         [](textview::TextControl& c) {
             c.SetWindowText(sjis("日本\r\nabc\r\nabd\r\n語x"));
             c.SetSel(4, 4);
             // The state is observed after the last key, so each key starts where the one before
             // left the caret and an early difference carries on to the end.
             for (unsigned vk : {platform::VK_RIGHT, platform::VK_DOWN, platform::VK_END, platform::VK_LEFT}) c.DefaultKeyDown(vk, false, false);
             c.DefaultKeyDown(platform::VK_HOME, true, false);
             c.DefaultKeyDown(platform::VK_UP, true, false);
             c.DefaultKeyDown(platform::VK_RIGHT, false, false);
             c.DefaultKeyDown(platform::VK_END, false, true);
             c.DefaultKeyDown(platform::VK_LEFT, true, false);
             c.DefaultKeyDown(platform::VK_DELETE, false, false);
             c.DefaultKeyDown(platform::VK_HOME, false, true);
             c.DefaultKeyDown(platform::VK_DELETE, false, false);
         }},
        {"wide blanks marked and taken back",
         [](textview::TextControl& c) {
             // A wide blank, a box belonging to the text and an ordinary blank, so that marking
             // and taking back meet all three.
             c.SetWindowText(sjis("a　b□c d"));
             c.MarkWideBlanks(0, c.GetTextLength(), true, false);
             c.MarkWideBlanks(0, 3, false, false);
             c.MarkWideBlanks(0, c.GetTextLength(), true, true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The qualifier is needed: unqualified, the name is the fixture alias above.
        test::FakeTextControl fake;
        textview::TextControl& real = view;
        c.calls(real);
        c.calls(fake);
        EXPECT_EQ(observe(fake), observe(real));
    }
}

// Formats set while the control is empty go to every paragraph of the
// text set next; the font reaches every character.
TEST_F(FakeTextControl, FormatsOfAnEmptyControlAreThoseOfTheTextSetNext) {
    const auto calls = [](textview::TextControl& c) {
        c.SetWindowText("");
        textview::TextFont font;
        font.face = "Courier";
        font.heightTwips = 300;
        c.SetTextFont(font);
        textview::ParagraphFormat format;
        format.tabs = {400, 800, 1200};
        format.lineSpacingTwips = 330;
        format.lineSpacingRule = 4;
        c.SetParagraphFormat(format);
        c.SetWindowText("one\r\ntwo\r\nthree");
    };
    test::FakeTextControl fake;
    textview::TextControl& real = view;
    calls(real);
    calls(fake);
    // One position in each paragraph: 0 is in "one", 5 in "two", which starts at 4, and 11 in
    // "three", which starts at 8.
    for (long pos : {0L, 5L, 11L}) {
        SCOPED_TRACE(pos);
        // Both start alike, so a difference afterwards comes from the controls.
        bool fakeDefault = true, realDefault = true;
        EXPECT_EQ(fake.TabStopsAt(pos, &fakeDefault), real.TabStopsAt(pos, &realDefault));
        EXPECT_EQ(fakeDefault, realDefault);
        EXPECT_EQ(fake.LineSpacingAt(pos).lineSpacingTwips, real.LineSpacingAt(pos).lineSpacingTwips);
        EXPECT_EQ(fake.LineSpacingAt(pos).lineSpacingRule, real.LineSpacingAt(pos).lineSpacingRule);
        EXPECT_EQ(fake.CharHeightAt(pos), real.CharHeightAt(pos));
    }
    EXPECT_EQ(fake.GetModify(), real.GetModify());
}

}  // namespace
