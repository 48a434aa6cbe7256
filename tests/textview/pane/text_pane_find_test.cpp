// The text pane's find and replace over the fake control: the walk from
// match to match in both directions with the end messages, the options,
// the word anchors, the "name:value" rule of tables, replace one and all
// (one undoable step, nothing lost when stopped), the find-next repeat
// rule, the dialog's fields, the marked-row jump and the document-text
// jump of long texts.
#include "convert/file_kind.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/pane/pane_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The dialog as the pane sees it: the fields of each opening, and the
// pane's call its buttons make.
struct RecordingDialogs : textview::SearchDialogHost {
    void OpenSearchDialog(const textview::SearchDialogFields& fields, textview::FindReplaceCall call) override {
        opened.push_back(fields);
        // A test plays the user by changing this copy; the entry in opened stays as the pane sent
        // it.
        current = fields;
        button = std::move(call);
    }
    bool OpenDialogFields(textview::SearchDialogFields* fields) const override {
        // Nothing here closes the dialog, so after the first opening it counts as open for the
        // rest of the test.
        if (opened.empty()) return false;
        *fields = current;
        return true;
    }
    std::vector<textview::SearchDialogFields> opened;
    textview::SearchDialogFields current;  // what the user changed since
    textview::FindReplaceCall button;
};

// Adds the recording dialog to the pane fixture, with short helpers to search and to read the
// selection and the message pane.
class TextPaneFind : public test::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        pane.SetSearchDialogHost(&dialogs);
    }
    void OpenText(const std::string& text) { Open("a.txt", text); }
    // A long text the pane shows whole (below the read limit).
    void OpenWhole(const std::string& text) {
        Open("a.txt", text);
        // A failed assertion leaves only this helper; the test that called it runs on.
        ASSERT_EQ(pane.paging, 0);
    }
    // Looks through all messages so far, for one that a later message may have replaced. Message()
    // gives just the latest, or an empty string before the first.
    bool MessageShown(const std::string& text) {
        const std::vector<std::string>& all = ui.statusTexts(platform::kPaneMessage);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    std::pair<long, long> Sel() const {
        long s = 0, e = 0;
        control.GetSel(s, e);
        return {s, e};
    }
    std::string Selected() const {
        auto [s, e] = Sel();
        return control.GetTextRange(s, e);
    }
    std::string Message() { return ui.statusTexts(platform::kPaneMessage).empty() ? std::string() : ui.statusTexts(platform::kPaneMessage).back(); }
    // A search from the dialog's find buttons.
    void Find(const std::string& text, int flags) { pane.FindReplace(1, flags, text, ""); }

    RecordingDialogs dialogs;
};

// The direction bit of the search flags; without it the search goes up. Bit 1 asks for matching
// case and bit 2 for whole words.
constexpr int kDown = 4;

TEST_F(TextPaneFind, FindWalksTheMatchesDownAndUpAndSaysWhereItEnded) {
    OpenText("abc xyz abc\r\nline abc\r\n");
    // CR LF is one position in the control: the first line fills 0 to 10, its end is 11, and the
    // "abc" of the second line stands at 12 + 5 = 17.
    const std::vector<std::pair<long, long>> down{{0, 3}, {8, 11}, {17, 20}};
    for (auto want : down) {
        Find("abc", kDown);
        EXPECT_EQ(Sel(), want);
        EXPECT_EQ(Message(), "");
    }
    Find("abc", kDown);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndDown));
    EXPECT_EQ(Sel(), std::make_pair(control.GetTextLength(), control.GetTextLength())) << "the caret at the end";
    // The failed search left the caret at the text's end, so the way up meets the same three
    // matches in reverse, the last one included.
    for (auto it = down.rbegin(); it != down.rend(); ++it) {
        Find("abc", 0);
        EXPECT_EQ(Sel(), *it);
    }
    Find("abc", 0);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndUp));
    EXPECT_EQ(Sel(), std::make_pair(0L, 0L)) << "the caret at the start";
}

TEST_F(TextPaneFind, JapaneseWordIsFoundWholeAndNeverAcrossATrailByte) {
    // 表 is 0x95 0x5C: its trail byte is the backslash, and "\x5C\x8E" is no
    // character of the text, though the bytes stand side by side in 表示.
    const std::string text = platform::utf8ToSjis("予定表示の表と示す\r\n表示\r\n");
    OpenText(text);
    Find(platform::utf8ToSjis("表示"), kDown);
    EXPECT_EQ(Sel(), std::make_pair(2L, 4L));
    Find(platform::utf8ToSjis("表示"), kDown);
    EXPECT_EQ(Sel(), std::make_pair(10L, 12L));
    // Back to the start, so that the whole text lies ahead and the end message can only mean that
    // nothing matched.
    control.SetSel(0, 0);
    Find(std::string("\x5C\x8E", 2), kDown);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndDown)) << "no false hit on a trail byte";
}

TEST_F(TextPaneFind, MatchCaseAndWholeWordsChooseTheMatch) {
    // The words start at 0, 4 and 9. Plain search takes "Abc"; matching case takes the start of
    // "abcd" at 4; whole words alone takes "Abc" again; both together leave only the last word at
    // 9.
    struct Case {
        int flags;
        long at;
    } cases[] = {{0, 0}, {1, 4}, {2, 0}, {1 | 2, 9}};
    OpenText("Abc abcd abc\r\n");
    for (const Case& c : cases) {
        control.SetSel(0, 0);
        Find("abc", c.flags | kDown);
        EXPECT_EQ(Sel(), std::make_pair(c.at, c.at + 3)) << "flags " << c.flags;
    }
}

TEST_F(TextPaneFind, WordAnchorsSkipTheWordThatHoldsTheCaret) {
    // The "ab" pairs stand at 1, 3 and 6. Only the one at 6 begins a word, and only the one at 3
    // ends one.
    OpenText("xabab abz\r\n");
    control.SetSel(1, 1);  // inside "xabab"
    Find("|ab", kDown);
    EXPECT_EQ(Sel(), std::make_pair(6L, 8L)) << "the word start after the caret's word";
    control.SetSel(9, 9);
    Find("ab|", 0);
    EXPECT_EQ(Sel(), std::make_pair(3L, 5L)) << "up from the line end";
    // The "ab" at 6 to 8 ends exactly at the caret but is followed by "z". Taking the caret for
    // the end of the word would give a false match here.
    control.SetSel(8, 8);  // inside "abz"
    Find("ab|", 0);
    EXPECT_EQ(Sel(), std::make_pair(3L, 5L)) << "not the \"ab\" the caret stands behind";
}

TEST_F(TextPaneFind, TableSearchOfNameAndValueLooksForTheValue) {
    Open("t.csv", "id,name\r\n1,apple\r\n2,plum\r\n");
    ASSERT_EQ(pane.view_kind, convert::kKindCsv);
    // "name:p" must fail although "apple" and "plum" contain a p, so the value has to fill the
    // cell. The escaped colon and the leading & keep the name rule from applying, and the text as
    // typed is not in the table.
    struct Case {
        const char* typed;
        bool found;
    } cases[] = {{"name:plum", true}, {"name:p", false}, {"name\\:plum", false}, {"&x:plum", false}};
    for (const Case& c : cases) {
        control.SetSel(0, 0);
        Find(c.typed, kDown);
        if (c.found) EXPECT_EQ(Selected(), "plum") << c.typed;
        else EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndDown)) << c.typed;
    }
}

TEST_F(TextPaneFind, PlainTextSearchesNameAndValueAsTyped) {
    // The first line holds the bare value, which would be hit at 0 if the table rule were applied
    // to plain text.
    OpenText("plum\r\nname:plum\r\n");
    Find("name:plum", kDown);
    EXPECT_EQ(Sel(), std::make_pair(5L, 14L));
}

TEST_F(TextPaneFind, ReplaceAndFindNextReplacesTheMatchAndSelectsTheNext) {
    OpenText("abc abc abc\r\n");
    Find("abc", kDown);
    // The selection left by the find is the match that gets replaced. "X" is two characters
    // shorter than "abc", so the next match moves from 4 to 2.
    pane.FindReplace(2, kDown, "abc", "X");
    EXPECT_EQ(control.Text(), "X abc abc\r");
    EXPECT_EQ(Sel(), std::make_pair(2L, 5L));
    EXPECT_EQ(control.undoableReplaces, 1);
    EXPECT_EQ(pane.saved_modify, 99);
    // A selection that is no match is left alone; the search goes on.
    control.SetSel(0, 1);
    // "X" is selected here, not "abc", so a "Y" in the text would mean that the selection was
    // replaced without being compared.
    pane.FindReplace(2, kDown, "abc", "Y");
    EXPECT_EQ(control.Text(), "X abc abc\r");
    EXPECT_EQ(Sel(), std::make_pair(2L, 5L));
}

TEST_F(TextPaneFind, ReplaceAllIsOneUndoableStepAndCountsEachMatchOnce) {
    // 表 ends in the byte 0x5C, so one match follows a trail byte that looks like a backslash and
    // another follows a real backslash.
    const std::string text = platform::utf8ToSjis("表示ab 表ab\r\nab\\ab\r\n");
    OpenText(text);
    pane.FindReplace(3, kDown, "ab", "xaby");
    std::string want = test::asControlText(text);
    // Steps over the four characters of "xaby", so that the "ab" inside the replacement is not
    // replaced again.
    for (std::size_t at = want.find("ab"); at != std::string::npos; at = want.find("ab", at + 4)) want.replace(at, 2, "xaby");
    EXPECT_EQ(control.Text(), want) << "the replacement holds the search text: each match replaced once";
    // Four matches but one ReplaceSel call, so a single undo would take back the whole run.
    EXPECT_EQ(control.undoableReplaces, 1);
    EXPECT_EQ(Message(), platform::utf8ToSjis("4 箇所置換しました。"));
    EXPECT_EQ(pane.saved_modify, 99);
}

TEST_F(TextPaneFind, ReplaceAllWritesWhatTheWildcardTook) {
    OpenText(platform::utf8ToSjis("abc adc a表c ac\r\n"));
    // The % takes exactly one character and hands it to the % of the replacement. 表 counts as one
    // despite its two bytes, and "ac" has nothing between its letters, so it stays.
    pane.FindReplace(3, kDown, "a%c", "[%]");
    EXPECT_EQ(control.Text(), platform::utf8ToSjis("[b] [d] [表] ac\r"));
    EXPECT_EQ(Message(), platform::utf8ToSjis("3 箇所置換しました。"));
}

TEST_F(TextPaneFind, EscStopsALongReplaceAllWithNothingChanged) {
    std::string text;
    while (text.size() < 400000) text += "ab cd ab cd ab cd ab cd ab\r\n";
    OpenWhole(text);
    const std::string before = control.Text();
    // The key and the Yes to the question that follows are queued beforehand, since FindReplace
    // does not return until the run is over.
    ui.pushKey(platform::VK_ESCAPE);
    ui.answerNext(platform::IDYES);
    pane.FindReplace(3, kDown, "ab", "x");
    // Compared inside EXPECT_TRUE, so that a failure does not print two texts of 400,000 bytes.
    EXPECT_TRUE(control.Text() == before);
    // No replacement reaches the control before the run is complete, which is why a stop leaves
    // neither a changed text nor a set modify flag.
    EXPECT_EQ(control.undoableReplaces, 0);
    EXPECT_FALSE(control.GetModify());
    EXPECT_EQ(Message(), platform::utf8ToSjis("0 箇所置換しました。"));
}

TEST_F(TextPaneFind, EscStopsALongFindWhereItIs) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "nothing here\r\n";
    OpenText(text + "needle\r\n");
    ui.pushKey(platform::VK_ESCAPE);
    ui.answerNext(platform::IDYES);
    Find("needle", kDown);
    EXPECT_NE(Selected(), "needle");
    // The progress message proves that the search had started and was stopped on its way.
    EXPECT_TRUE(MessageShown("   100 line  (Push ESC key to stop)"));
}

TEST_F(TextPaneFind, OnlyOneOfTwoFindNextCallsSearches) {
    OpenText("abc abc abc abc\r\n");
    Find("abc", kDown);
    pane.FindNext();
    EXPECT_EQ(Sel(), std::make_pair(4L, 7L));
    pane.FindNext();
    EXPECT_EQ(Sel(), std::make_pair(4L, 7L)) << "the second call only clears find_repeat";
    pane.FindNext();
    // The flag was cleared by the call before, so this one searches and sets it again.
    EXPECT_EQ(Sel(), std::make_pair(8L, 11L));
    Route(res::kCmdFindNext);  // the menu's find next, which clears it too
    EXPECT_EQ(Sel(), std::make_pair(12L, 15L));
    // Had the menu command left the flag set, this call would only clear it and show no message.
    // It searches, and there is no fifth match.
    pane.FindNext();
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndDown));
}

TEST_F(TextPaneFind, ShiftTurnsFindNextUpAndTheDialogKeepsTheDirection) {
    OpenText("abc abc abc\r\n");
    Find("abc", kDown);
    // From the first match there is nothing further up, so the caret goes behind the last "abc"
    // for the upward search to have a match at 8.
    control.SetSel(11, 11);
    doc.shift_down = 1;  // as the Shift key's down handling sets it
    pane.FindNext();
    EXPECT_EQ(Sel(), std::make_pair(8L, 11L));
    // Shift changes the stored flags and not just this one search, which is what the dialog reads
    // below.
    EXPECT_EQ(pane.find_flags & kDown, 0);
    doc.shift_down = 0;
    // With an empty selection the dialog has no selected text to take over.
    control.SetSel(0, 0);
    Route(res::kCmdReplace);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_FALSE(dialogs.opened[0].down) << "the last direction is the dialog's preset";
    EXPECT_TRUE(dialogs.opened[0].replacePart);
}

TEST_F(TextPaneFind, DialogOpensWithTheSelectionOrTheLastSearchText) {
    OpenText(platform::utf8ToSjis("予定表示の表\r\n"));
    // F3 with no search text opens the find part only.
    Route(res::kCmdEditRepeat);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_FALSE(dialogs.opened[0].replacePart);
    EXPECT_EQ(dialogs.opened[0].findText, "");
    // A selection becomes the search text.
    control.SetSel(2, 4);
    Route(res::kCmdSearch);
    ASSERT_EQ(dialogs.opened.size(), 2u);
    EXPECT_EQ(dialogs.opened[1].findText, platform::utf8ToSjis("表示"));
    EXPECT_EQ(pane.find_text, platform::utf8ToSjis("表示"));
    // The dialog's buttons search through the pane.
    control.SetSel(0, 0);
    // Calls what the pane handed over on opening, just as the find button would. The 表 at 2 is the
    // first from the start.
    dialogs.button(1, kDown, platform::utf8ToSjis("表"), "");
    EXPECT_EQ(Sel(), std::make_pair(2L, 3L));
    // Search command 33087 runs with the fields the user changed since.
    dialogs.current.findText = platform::utf8ToSjis("の表");
    dialogs.current.lastMode = 1;
    Route(res::kCmdSearchDialog);
    EXPECT_EQ(Sel(), std::make_pair(4L, 6L));
}

TEST_F(TextPaneFind, MarkedRowJumpGoesFromMarkToMark) {
    std::string csv = "id,name\r\n";
    for (int i = 1; i < 80; ++i) csv += std::to_string(i) + ",row\r\n";
    Open("t.csv", csv);
    ASSERT_EQ(pane.view_kind, convert::kKindCsv);
    // The count is compared and not the latest text, because a repeated message with the same
    // words would go unnoticed.
    const std::size_t messages = ui.statusTexts(platform::kPaneMessage).size();
    const auto loaded = Sel();
    Find("&CK", kDown);
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).size(), messages) << "no marks: nothing happens";
    EXPECT_EQ(Sel(), loaded);
    for (int line : {10, 40}) {
        control.SetSel(control.LineIndex(line), control.LineIndex(line));
        // The double click marks the row that holds the caret, so the caret is placed first.
        pane.OnLButtonDblClk();
    }
    control.SetSel(control.LineIndex(9), control.LineIndex(9));
    Find("&CK", kDown);
    EXPECT_EQ(control.LineFromChar(Sel().first), 40) << "a mark within two lines of the caret is passed over";
    Find("&CK", 0);
    EXPECT_EQ(control.LineFromChar(Sel().first), 10);
    Find("&CK", 0);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndUp));
    Find("&CK", kDown);
    Find("&CK", kDown);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndDown));
}

TEST_F(TextPaneFind, LongUneditedTextIsSearchedThroughTheDocumentsOwnCopy) {
    std::string text;
    for (int i = 0; i < 30000; ++i) text += platform::utf8ToSjis("表示の行 ") + std::to_string(i) + "\r\n";
    text += platform::utf8ToSjis("目当ての語\r\n");
    // Wrapped, the hit's line comes from its position; unwrapped, from the
    // line ends before it.
    for (int wrap : {1, 0}) {
        doc.wrap = wrap;
        OpenWhole(text);
        ASSERT_EQ(control.IsWrapToWindow(), wrap == 1);
        // The search polls the keyboard as it goes through the lines, so the number of polls
        // measures how much was searched line by line.
        const int pollsBefore = ui.keyPolls();
        control.SetSel(0, 0);
        Find(platform::utf8ToSjis("目当て"), kDown);
        EXPECT_EQ(Selected(), platform::utf8ToSjis("目当て")) << wrap;
        EXPECT_EQ(control.LineFromChar(Sel().first), 30000) << wrap;
        EXPECT_LT(ui.keyPolls() - pollsBefore, 60) << "the line search went through only about 2,000 lines";
        control.SetSel(control.GetTextLength(), control.GetTextLength());
        Find(platform::utf8ToSjis("表示の行 1\r"), 0);
        EXPECT_EQ(control.LineFromChar(Sel().first), 1) << "up, the jump lands before the line of the hit: " << wrap;
    }
    // Once edited, the control is searched line by line.
    control.SetSel(0, 0);
    // An edit in the control makes its text differ from the document's copy, which can then no
    // longer give the position of a hit.
    control.Type("x");
    const int pollsBefore = ui.keyPolls();
    Find(platform::utf8ToSjis("目当て"), kDown);
    EXPECT_EQ(control.LineFromChar(Sel().first), 30000);
    // The 30,000 lines at one poll for every 100 make 300, against fewer than 60 with the jump.
    EXPECT_GE(ui.keyPolls() - pollsBefore, 300);
}

// The line ends that one jump counted serve the next find in the same
// text; a new text, here of the same length in the same buffer with fewer
// lines after the jump's start, is counted afresh.
TEST_F(TextPaneFind, LineEndsKeptFromAJumpServeOnlyTheSameText) {
    doc.wrap = 0;
    std::string text;
    // Counting from 100000 gives each number six digits, so all these lines have the same length.
    for (int i = 0; i < 30000; ++i) text += platform::utf8ToSjis("表示の行 ") + std::to_string(100000 + i) + "\r\n";
    const std::string target = platform::utf8ToSjis("目当て");
    std::string joined = text;
    // Replaces 1,000 line ends from the middle on by two blanks each. The byte length stays the
    // same while every line after them moves up by 1,000.
    for (std::size_t at = joined.size() / 2, n = 0; n < 1000; ++n) {
        at = joined.find("\r\n", at);
        joined.replace(at, 2, "  ");
    }
    OpenWhole(text + target + "\r\n" + target + "\r\n");
    // The second round repeats the search in the unchanged text, where the kept line ends must
    // lead to the same line.
    for (int round = 0; round < 2; ++round) {
        control.SetSel(0, 0);
        Find(target, kDown);
        EXPECT_EQ(control.LineFromChar(Sel().first), 30000) << round;
    }
    Find(target, kDown);
    EXPECT_EQ(control.LineFromChar(Sel().first), 30001);
    const char* before = doc.text_buf.data();
    OpenWhole(joined + target + "\r\n" + target + "\r\n");
    // Address and length are both those of the old text, so kept line ends told apart by these
    // alone would be used again and give the wrong line.
    EXPECT_EQ(doc.text_buf.data(), before) << "the same buffer holds the new text";
    control.SetSel(0, 0);
    Find(target, kDown);
    EXPECT_EQ(Selected(), target);
    // 30,000 lines less the 1,000 joined ones; a result of 30,000 would come from the old line
    // ends.
    EXPECT_EQ(control.LineFromChar(Sel().first), 29000);
}

TEST_F(TextPaneFind, SearchGoesOnOverThePagesOfAPagedText) {
    std::string big;
    for (int i = 0; big.size() < 1200000; ++i) big += std::to_string(i) + " " + platform::utf8ToSjis("表示の予定") + "\r\n";
    big += "needle\r\n";
    Open("big.txt", big);
    ASSERT_EQ(pane.paging, 1);
    Find("needle", kDown);
    EXPECT_EQ(Selected(), "needle");
    // A start above 0 shows that the search itself loaded a later page, as the word stands only at
    // the end of the file.
    EXPECT_GT(pane.page_start, 0);
    EXPECT_EQ(Message(), "");
    Find("needle", kDown);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndDown)) << "the last page ends the run";
}

TEST_F(TextPaneFind, AFindStopsAfterFiftyPageLoadsAndGoesOnFromThere) {
    // Pages of 4,000 short lines: more than fifty of them before the word.
    std::string big;
    // 60 pages of 4,000 lines lie before the word. The first search gives up after 50 loads, which
    // leaves about ten pages for the second.
    for (int i = 0; i < 60 * 4000; ++i) big += "x\r\n";
    big += "needle\r\n";
    Open("big.txt", big);
    ASSERT_EQ(pane.paging, 1);
    Find("needle", kDown);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchPageLimit));
    EXPECT_EQ(Sel(), std::make_pair(control.GetTextLength(), control.GetTextLength())) << "at the end of the page reached";
    // Kept to show that the second search moves forward from this page and does not begin again at
    // the top.
    const long reached = pane.page_start;
    EXPECT_GT(reached, 0);
    Find("needle", kDown);
    EXPECT_EQ(Selected(), "needle") << "the next search goes on from there";
    EXPECT_GT(pane.page_start, reached);
}

}  // namespace
