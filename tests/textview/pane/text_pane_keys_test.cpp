// The text pane's key table over the fake control: which key, in which
// state, moves the caret, reaches the control's own handling or works one
// of the pane's operations; typed characters and the format they keep;
// activation with a pending navigation; the right button's status strip
// and popup menu; the rich-text switch of view request 45.
#include "convert/file_kind.h"
#include "doc/list_layout.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "platform/encoding.h"
#include "platform/framework_ids.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/pane/pane_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace platform;

// The pane receives text as Shift-JIS bytes, while the literals here are UTF-8, so a Japanese
// literal passes through this before it is opened, typed or compared.
std::string sjis(std::string_view utf8) { return utf8ToSjis(utf8); }

class TextPaneKeys : public test::PaneFixture {
protected:
    // Line 0 "日本語\tフィールド\t末尾" (positions 0-11, its CR at 12),
    // line 1 "二行目\tabc" (13-19, CR 20), line 2 "三行目" (21-23).
    void OpenJapanese() { Open("ja.txt", sjis("日本語\tフィールド\t末尾\r\n二行目\tabc\r\n三行目")); }

    // A key as the window layer sends it: down, its characters, up; a key
    // without a virtual-key code only types.
    void Press(unsigned vk, std::string_view chars = {}) {
        // A vk of 0 sends neither the key down nor the key up, so typing can be tested without the
        // key table taking part.
        if (vk) pane.OnKeyDown(vk, 1, 0);
        // Each byte goes in its own OnChar call, so a double-byte character arrives as two calls.
        // The loop variable is unsigned because a lead byte above 0x7F held in a signed char would
        // reach OnChar as a negative or sign-extended value.
        for (unsigned char c : chars) pane.OnChar(c, 1, 0);
        if (vk) pane.OnKeyUp(vk, 1, 0);
    }
    // A key with Ctrl (and Shift) held.
    void PressHeld(unsigned vk, bool shift = false) {
        // The modifiers enclose the key: Ctrl goes down first and comes up last. No OnChar is
        // sent, so what a held key does comes from OnKeyDown and OnKeyUp alone.
        pane.OnKeyDown(VK_CONTROL, 1, 0);
        if (shift) pane.OnKeyDown(VK_SHIFT, 1, 0);
        pane.OnKeyDown(vk, 1, 0);
        pane.OnKeyUp(vk, 1, 0);
        if (shift) pane.OnKeyUp(VK_SHIFT, 1, 0);
        pane.OnKeyUp(VK_CONTROL, 1, 0);
    }
    // Returns both ends of the selection; a plain caret shows as two equal numbers, such as {13,
    // 13}.
    std::pair<long, long> Sel() const {
        long a = 0, b = 0;
        control.GetSel(a, b);
        return {a, b};
    }
};

// Each row checks two things apart: where the selection ends up, and whether the key was passed on
// to the control. Ctrl+T moves the caret yet leaves defaults empty, so the pane moved it itself;
// Right moves it through the control and is listed.
TEST_F(TextPaneKeys, EachKeyInItsStateMovesTheCaretOrIsTakenAsTheTableSays) {
    const struct {
        const char* what;
        std::function<void()> state;  // before the caret is placed
        long caret;
        std::function<void()> keys;
        std::pair<long, long> sel;
        std::vector<unsigned> defaults;  // keys that reached the control's own handling
    } cases[] = {
        {"Right moves one character", {}, 0, [this] { Press(VK_RIGHT); }, {1, 1}, {VK_RIGHT}},
        {"Down keeps the place in the line", {}, 2, [this] { Press(VK_DOWN); }, {15, 15}, {VK_DOWN}},
        {"End to the line's end", {}, 15, [this] { Press(VK_END); }, {20, 20}, {VK_END}},
        {"Shift+Right selects", {}, 3,
         [this] {
             pane.OnKeyDown(VK_SHIFT, 1, 0);
             Press(VK_RIGHT);
             Press(VK_RIGHT);
             pane.OnKeyUp(VK_SHIFT, 1, 0);
         },
         {3, 5}, {VK_RIGHT, VK_RIGHT}},
        {"Ctrl+T to the line's start", {}, 18, [this] { PressHeld('T'); }, {13, 13}, {}},
        {"Ctrl+Y to the line's end, before its break", {}, 15, [this] { PressHeld('Y'); }, {20, 20}, {}},
        {"Ctrl+Y on the last line", {}, 21, [this] { PressHeld('Y'); }, {24, 24}, {}},
        {"Ctrl+Home does nothing while no navigation is pending", {}, 18,
         [this] { PressHeld(VK_HOME); }, {18, 18}, {}},
        {"Ctrl+Down and Ctrl+PgDn likewise", {}, 18,
         [this] {
             PressHeld(VK_DOWN);
             PressHeld(VK_NEXT);
         },
         {18, 18}, {}},
        {"Ctrl+Home moves after a followed link's line jump", [this] { doc.nav_code = 41; }, 18,
         [this] { PressHeld(VK_HOME); }, {0, 0}, {VK_HOME}},
        {"Ctrl+'.' to the next field", {}, 1, [this] { PressHeld(VK_OEM_PERIOD); }, {4, 4}, {VK_OEM_PERIOD}},
        {"Ctrl+'.' in a line's last field to the next line", {}, 10,
         [this] { PressHeld(VK_OEM_PERIOD); }, {13, 13}, {VK_OEM_PERIOD}},
        {"Ctrl+',' inside a field to its start", {}, 7, [this] { PressHeld(VK_OEM_COMMA); }, {4, 4}, {VK_OEM_COMMA}},
        {"Ctrl+',' at a field's start to the field before", {}, 17,
         [this] { PressHeld(VK_OEM_COMMA); }, {13, 13}, {VK_OEM_COMMA}},
        {"Ctrl+',' near the text's start stops at 0", {}, 1, [this] { PressHeld(VK_OEM_COMMA); }, {0, 0}, {VK_OEM_COMMA}},
        {"Ctrl+Shift+'.' extends the selection to the next field", {}, 1,
         [this] { PressHeld(VK_OEM_PERIOD, true); }, {1, 4}, {VK_OEM_PERIOD}},
        {"Ctrl+N is taken", {}, 5, [this] { PressHeld('N'); }, {5, 5}, {}},
        {"letters do nothing in layout 92, arrows move",
         [this] { doc.list_split = doc::kLayoutKeysOff; }, 0,
         [this] {
             Press('A', "a");
             Press(VK_SPACE, " ");
             Press(VK_RIGHT);
             Press(VK_NEXT);
         },
         {14, 14}, {VK_RIGHT, VK_NEXT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenJapanese();
        // The document outlives a single row, so what an earlier row's state set (nav_code 41, the
        // layout with the keys off) is put back before the next row.
        doc.nav_code = 0;
        doc.list_split = doc::kLayoutList2WithText;
        // With one visible line a page is one line, which gives the last row its numbers: Right
        // goes from 0 to 1, then PgDn to the same place one line down, 13 + 1 = 14.
        control.visibleLines = 1;
        // Most rows leave state empty, and calling an empty std::function throws
        // std::bad_function_call.
        if (c.state) c.state();
        control.SetSel(c.caret, c.caret);
        // Cleared after the setup and just before the keys, so the record holds this row's keys
        // and none from the rows before.
        control.defaultKeys.clear();
        const std::string before = control.Text();
        c.keys();
        EXPECT_EQ(Sel(), c.sel);
        EXPECT_EQ(control.defaultKeys, c.defaults);
        EXPECT_EQ(control.Text(), before) << "no key typed";
        // Each row releases what it pressed, so a flag still set here means a key path returned
        // without handling the release of Ctrl or Shift.
        EXPECT_EQ(pane.ctrl_held, 0);
        EXPECT_EQ(doc.ctrl_down, 0);
        EXPECT_EQ(doc.shift_down, 0);
    }
}

TEST_F(TextPaneKeys, TheStatusPaneShowsTheCaretsLineAndColumnAfterEachKey) {
    OpenJapanese();
    control.SetSel(0, 0);
    Press(VK_DOWN);
    Press(VK_END);
    const std::vector<std::string>& shown = ui.statusTexts(kPaneLine);
    ASSERT_FALSE(shown.empty());
    // The line counts from 1 and the column is a display width: the three kanji take 6 columns,
    // the tab fills up to 8 and "abc" ends at 11.
    EXPECT_EQ(shown.back(), "     2/ 11") << "line 2, after \"二行目\\tabc\": the tab reaches column 8";
}

TEST_F(TextPaneKeys, InsertTogglesTheOvrIndicatorAndTheControlsOwnMode) {
    OpenJapanese();
    Press(VK_INSERT);
    EXPECT_EQ(pane.insert_mode, 0);
    EXPECT_TRUE(control.overwrite);
    Press(VK_INSERT);
    EXPECT_EQ(pane.insert_mode, 1);
    EXPECT_FALSE(control.overwrite);
    // The whole list is compared, so each press must write the indicator exactly once and in this
    // order.
    EXPECT_EQ(ui.statusTexts(kPaneOvr), (std::vector<std::string>{"Ovr", "Ins"}));
}

TEST_F(TextPaneKeys, CtrlLettersRunTheEditCommandsOutsideBlockMode) {
    OpenJapanese();
    control.SetSel(0, 3);
    PressHeld('C');
    control.SetSel(24, 24);
    PressHeld('V');
    EXPECT_EQ(control.Text(), test::asControlText(sjis("日本語\tフィールド\t末尾\r\n二行目\tabc\r\n三行目日本語")));
    PressHeld('A');
    EXPECT_EQ(Sel(), std::make_pair(0L, control.GetTextLength()));
    pane.block_mode = 1;
    PressHeld('X');
    // The record runs over the whole test: copy, paste and select-all came before block mode, and
    // Ctrl+X adds nothing to it.
    EXPECT_EQ(control.editCommands, (std::vector<int>{kIdEditCopy, kIdEditPaste, kIdEditSelectAll})) << "no cut in block mode";
    EXPECT_TRUE(control.defaultKeys.empty());
}

TEST_F(TextPaneKeys, CtrlAndShiftAreHeldUntilTheirRelease) {
    OpenJapanese();
    pane.OnKeyDown(VK_CONTROL, 1, 0);
    EXPECT_EQ(pane.ctrl_held, 1);
    EXPECT_EQ(doc.ctrl_down, 1);
    // Set by hand while Ctrl is down, to show that the release of Ctrl resets it along with the
    // two held flags.
    pane.rule_moved = 1;
    pane.OnKeyDown(VK_SHIFT, 1, 0);
    EXPECT_EQ(doc.shift_down, 1);
    pane.OnKeyUp(VK_CONTROL, 1, 0);
    EXPECT_EQ(pane.ctrl_held, 0);
    EXPECT_EQ(doc.ctrl_down, 0);
    EXPECT_EQ(pane.rule_moved, 0);
    EXPECT_EQ(doc.shift_down, 1);
    // Set after the release of Ctrl, which would have cleared it already; this way the release of
    // Shift is what the check below sees.
    pane.find_repeat = 1;
    pane.OnKeyUp(VK_SHIFT, 1, 0);
    EXPECT_EQ(doc.shift_down, 0);
    EXPECT_EQ(pane.find_repeat, 0) << "every release clears the find repeat";
    EXPECT_TRUE(control.defaultKeys.empty()) << "Ctrl and Shift never reach the control";
}

TEST_F(TextPaneKeys, FunctionKeysReachTheirOperations) {
    OpenJapanese();
    doc.active_side = 2;
    Press(VK_F4);
    // Side 2 is recorded as 1: the sides count from 1, the activated index from 0.
    EXPECT_EQ(frame.activated.back(), 1) << "the active side's list";
    EXPECT_EQ(control.defaultKeys, std::vector<unsigned>{VK_F4}) << "F4 goes on";
    pane.find_repeat = 1;
    // F3 and F8 are sent as key down only. A release clears find_repeat, so a full Press would
    // leave 0 whatever the search did.
    pane.OnKeyDown(VK_F3, 1, 0);
    EXPECT_EQ(pane.find_repeat, 1) << "F3 clears the flag first, so find-next searches (and sets it) anew";
    pane.OnKeyDown(VK_F8, 1, 0);
    // The one entry is the F4 from before.
    EXPECT_EQ(control.defaultKeys.size(), 1u) << "F3 and F8 are taken";
}

// The frame probe counts a step without changing the layout, so list_split still holds what the
// pane itself put there. The pane must both replace the starting layout and ask the frame for
// exactly one step.
TEST_F(TextPaneKeys, TheLayoutKeyLeavesTheOneListLayoutsAndSkipsTheListsWithText) {
    const struct {
        int from, to;
    } cases[] = {{6, doc::kLayoutList2WithText},
                 {15, doc::kLayoutVerticalList2WithText},
                 {doc::kLayoutListsWithText, doc::kLayoutListsOnly},
                 {doc::kLayoutVerticalListsWithText, doc::kLayoutVerticalListsOnly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        doc.list_split = c.from;
        // The probe's count carries over from row to row, so each row compares with the value
        // before its own key.
        const int steps = frame.steps;
        Press(VK_F11);
        EXPECT_EQ(doc.list_split, c.to) << "the frame probe does not step";
        EXPECT_EQ(frame.steps, steps + 1);
    }
}

TEST_F(TextPaneKeys, TypedTextKeepsTheFormatTheCaretHadBeforeTyping) {
    const std::string kanji = sjis("字");
    const struct {
        const char* what;
        const char* file;
        std::string typed;
        std::string text;
    } cases[] = {
        {"a letter", "a.txt", "x", "plain x end"},
        {"a double-byte character, whole before it takes the format", "b.txt", kanji, "plain " + kanji + " end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.file, "plain word end");
        // Positions 6 to 10 are "word", the part that is then selected and typed over.
        control.SetRangeUnderline(6, 10, true);
        control.SetSel(6, 10);
        // The kanji comes in as two OnChar calls but fills one position, so both rows expect the
        // caret at 7.
        Press(0, c.typed);
        EXPECT_EQ(control.Text(), c.text);
        EXPECT_TRUE(control.UnderlinedAt(6)) << "typed over an underlined word, as the word was";
        // Position 7 is the space after the new character; the underline must not spread to it.
        EXPECT_FALSE(control.UnderlinedAt(7));
        EXPECT_EQ(Sel(), std::make_pair(7L, 7L));
        control.SetModify(false);  // the next file opens without the save question
    }
}

TEST_F(TextPaneKeys, CharactersAreDroppedInLayout92AndWhileAMediumIsShown) {
    Open("a.txt", "abc");
    control.SetSel(3, 3);
    doc.list_split = doc::kLayoutKeysOff;
    Press('D', "d");
    EXPECT_TRUE(pane.DropsCharacters());
    // The layout is set back first, so that the medium alone accounts for the dropped character.
    doc.list_split = doc::kLayoutList2WithText;
    pane.view_kind = convert::kKindWave;
    EXPECT_TRUE(pane.DropsCharacters());
    pane.OnChar('e', 1, 0);
    EXPECT_EQ(control.Text(), "abc");
    EXPECT_TRUE(control.defaultChars.empty());
}

// With a medium shown a key is tried as a media key first. Some end there (O, Left, F), others do
// their work and still go on to the control (H, R, Space), so the checks look at both the effect
// and defaultKeys.
TEST_F(TextPaneKeys, MediaKeysActBeforeTheOrdinaryOnes) {
    Open("a.txt", "abc");
    pane.view_kind = convert::kKindWave;
    pane.display_path = PathOf("a.txt");
    pane.view_wrap = 0;
    Press('O');
    EXPECT_EQ(pane.view_wrap, 1);
    const int autoView = doc.auto_view;
    Press('H');
    EXPECT_NE(doc.auto_view, autoView);
    doc.recording = 0;
    // The answer is queued before the key because R brings up a message box while it is being
    // handled.
    ui.answerNext(platform::IDOK);
    Press('R');
    // An assertion that stops the test, since the next line reads the first box.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(res::kStrMciNoInput)) << "no input: no recording starts";
    EXPECT_EQ(doc.recording, 0);
    doc.recording = 1;  // as a recording that runs leaves it
    Press(VK_SPACE);
    EXPECT_EQ(doc.recording, 0) << "Space stops the recording";
    control.SetSel(1, 1);
    Press(VK_LEFT);
    EXPECT_EQ(Sel(), std::make_pair(1L, 1L)) << "Left steps the medium, not the caret";
    EXPECT_EQ(control.defaultKeys, (std::vector<unsigned>{'H', 'R', VK_SPACE})) << "these go on to the ordinary steps";
    // F shows the file again with the other thousands separator.
    control.defaultKeys.clear();
    // The separator switches between '0' and ',', so two presses of F bring back the starting
    // value.
    doc.sep_char = '0';
    Press('F');
    EXPECT_EQ(doc.sep_char, ',');
    EXPECT_EQ(pane.view_kind, convert::kKindText) << "opened again";
    // Opening the file again set the kind back to text, and without a medium the second F would
    // not be a media key.
    pane.view_kind = convert::kKindWave;
    Press('F');
    EXPECT_EQ(doc.sep_char, '0');
    EXPECT_TRUE(control.defaultKeys.empty());
}

TEST_F(TextPaneKeys, ArrowsScrollAPictureAndShiftPagesIt) {
    Open("a.txt", "abc");
    pane.view_kind = convert::kKindBmp;
    Press(VK_DOWN);
    Press(VK_LEFT);
    pane.OnKeyDown(VK_SHIFT, 1, 0);
    Press(VK_RIGHT);
    pane.OnKeyUp(VK_SHIFT, 1, 0);
    // The pairs are a vertical flag and a Windows scroll code: Down is a line down (1), Left a
    // line left (0), and Right with Shift a page right (3).
    EXPECT_EQ(control.scrolls, (std::vector<test::FakeTextControl::ScrollMessage>{{true, 1}, {false, 0}, {false, 3}}));
    EXPECT_TRUE(control.defaultKeys.empty());
}

// A converted spreadsheet's sheets begin with "[Sheet" lines.
std::string sheetText(std::initializer_list<int> markerLines, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const bool marker = std::find(markerLines.begin(), markerLines.end(), i) != markerLines.end();
        text += (marker ? "[Sheet " : "row ") + std::to_string(i) + "\r\n";
    }
    return text;
}

TEST_F(TextPaneKeys, PgDnAndPgUpJumpToASectionMarkerBeyondTheNearestTenLines) {
    Open("book.txt", sheetText({5, 50}, 120));
    pane.view_kind = convert::kKindExcel;
    control.SetSel(0, 0);
    Press(VK_NEXT);
    EXPECT_EQ(control.GetFirstVisibleLine(), 50);
    const long top = control.LineIndex(50);
    EXPECT_EQ(Sel(), std::make_pair(top, top));
    Press(VK_PRIOR);
    EXPECT_EQ(control.GetFirstVisibleLine(), 5) << "45 lines above";
    EXPECT_TRUE(control.defaultKeys.empty());
    // Plain text has no sections: PgDn pages.
    pane.view_kind = convert::kKindText;
    Press(VK_NEXT);
    EXPECT_EQ(control.defaultKeys, std::vector<unsigned>{VK_NEXT});
}

TEST_F(TextPaneKeys, PgDnPagesWhenTheMarkerIsAmongTheNearestTenLines) {
    Open("book.txt", sheetText({5}, 60));
    pane.view_kind = convert::kKindExcel;
    control.SetSel(0, 0);
    Press(VK_NEXT);
    // The marker at 5 is too near and no other follows, so the key falls through to the control's
    // own paging.
    EXPECT_EQ(control.defaultKeys, std::vector<unsigned>{VK_NEXT});
}

TEST_F(TextPaneKeys, ActivationWithAPendingLineSelectsItAndLeavesTheCaption) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    Open("lines.txt", text);
    // Opening the file may have written captions already; emptied here, the list shows what the
    // activation adds.
    control.captions.clear();
    // Values above 100 carry a line number counted from 1: 150 - 100 = 50, which is index 49 in
    // the control. The selection runs to the start of the next line, so it takes in the line's
    // break.
    doc.nav_code = 150;
    pane.OnActivateView(true);
    EXPECT_EQ(Sel(), std::make_pair(long{control.LineIndex(49)}, long{control.LineIndex(50)}));
    EXPECT_EQ(control.GetLine(49, 100), "line 50\r");
    // The code is used up by the activation, so a second one would not jump again.
    EXPECT_EQ(doc.nav_code, 0);
    EXPECT_TRUE(control.captions.empty());
    EXPECT_EQ(pane.pane_active, 0) << "nothing else happens";

    doc.nav_code = 6;
    pane.OnActivateView(true);
    EXPECT_EQ(control.scrolls, (std::vector<test::FakeTextControl::ScrollMessage>{{true, 2}})) << "6: a page up";

    doc.nav_code = 41;  // a followed link's line jump is no navigation
    pane.OnActivateView(true);
    // 41 is left in place, and activation runs its ordinary course: active flag, caption and
    // timer. Ctrl+Home in the key table relies on the code still being there.
    EXPECT_EQ(doc.nav_code, 41);
    EXPECT_EQ(pane.pane_active, 1);
    ASSERT_FALSE(control.captions.empty());
    EXPECT_EQ(control.captions.back(), PathOf("lines.txt"));
    EXPECT_EQ(pane.view_kind, convert::kKindText);
    EXPECT_EQ(control.timers.count(pane.timer_base + 2), 1u);
    pane.OnActivateView(false);
    EXPECT_EQ(pane.pane_active, 0);
}

// The frame may make the pane active before the pane's initial update
// gave it its slot.
TEST_F(TextPaneKeys, AnActivationBeforeTheInitialUpdateLeavesTheTextUnmodified) {
    test::FakeTextControl early;
    TextPaneModel fresh(doc, early);
    // Puts the flag in a known state, so that a modification seen afterwards comes from the
    // activation.
    early.SetModify(false);
    fresh.OnActivateView(true);
    EXPECT_FALSE(early.GetModify());
    EXPECT_TRUE(early.timers.empty());
}

TEST_F(TextPaneKeys, ARightClickOnTheStatusStripWorksItsZonesAndOpensNoMenu) {
    // The ruler pane from 200 to 420 in the status bar.
    control.rulerPane = RECT{200, 2, 420, 20};
    Open("a.txt", "abc");
    // Solves the formulas below for the click, so a test can name a place relative to the strip
    // whatever the fake window rectangles are.
    const auto clickAt = [this](int dx, int dy) {
        // dx = pane.left - frame.left + x - 5, dy = pane.top + y - frame.bottom
        pane.OnRButtonDown(0, POINT{dx + 5 - (control.paneOnScreen.left - control.frameOnScreen.left),
                                    dy + control.frameOnScreen.bottom - control.paneOnScreen.top});
    };
    doc.view_cmd = doc::kViewCmdNone;
    clickAt(200 + 10, -3);
    // Integer arithmetic, multiplied before it is divided: 10 * 265 / 225 is 11, so the command is
    // 406. Dividing first would give 395 + 10.
    EXPECT_EQ(doc.view_cmd, 395 + 10 * 265 / 225);
    EXPECT_EQ(doc.update_mode, doc::kUpdateText);
    pane.view_wrap = 0;
    clickAt(200 + 170, 0);
    EXPECT_EQ(pane.view_wrap, 1);
    EXPECT_EQ(doc.wrap, 1);
    clickAt(200, 6);  // below the strip
    // Covers all three clicks so far: the two that worked a zone and the one at 6, which did
    // nothing.
    EXPECT_TRUE(control.popups.empty());
    clickAt(200, 5);  // the row that opens the menu
    EXPECT_EQ(control.popups.size(), 1u);
    clickAt(200, -36);  // above the strip
    EXPECT_EQ(control.popups.size(), 2u);
}

TEST_F(TextPaneKeys, ThePopupMenusCommandReachesThePanesCommandMap) {
    Open("a.txt", "abc def");
    control.SetSel(0, 3);
    // The fake menu returns this as the chosen row, so it has to be set before the click that
    // opens the menu.
    control.popupChoice = kIdEditCut;
    pane.OnRButtonDown(0, POINT{40, 20});
    ASSERT_EQ(control.popups.size(), 1u);
    std::vector<int> ids;
    for (const textview::PopupRow& row : control.popups[0]) ids.push_back(row.id);
    // The zeros are separator rows.
    EXPECT_EQ(ids, (std::vector<int>{kIdEditCut, kIdEditCopy, kIdEditPaste, 0, res::kCmdSearch, res::kCmdReplace, 0,
                                     res::kCmdPrintLeftEdge}));
    EXPECT_EQ(control.popups[0].back().text, sjis("印刷右シフト") + "\t40 dot");
    EXPECT_EQ(control.popupPoint.x, control.paneOnScreen.left + 40 + 10);
    EXPECT_EQ(control.popupPoint.y, control.paneOnScreen.top + 20 + 10);
    EXPECT_EQ(pane.click_x, 40);
    EXPECT_EQ(pane.click_y, 20);
    EXPECT_EQ(control.Text(), " def") << "the cut ran";
    // A picture's menu has no print shift.
    pane.view_kind = convert::kKindPng;
    // 0 stands for a menu closed without a choice; with the old value the cut would be chosen
    // again.
    control.popupChoice = 0;
    pane.OnRButtonDown(0, POINT{40, 20});
    // Eight rows less two: the print shift and the separator above it are gone.
    EXPECT_EQ(control.popups[1].size(), 6u);
}

TEST_F(TextPaneKeys, TheRichTextSwitchTakesTheTextAsRichTextUnderItsRtfName) {
    Open("note.txt", "text");
    pane.ToggleRichTextView();
    EXPECT_EQ(pane.view_kind, convert::kKindRichText);
    EXPECT_EQ(pane.shown_path, "note.rtf");
    EXPECT_EQ(control.Text(), "text") << "the text itself stays";
    ASSERT_FALSE(frame.toolbars.empty());
    // The toolbar value is the kind times 10000, so the switch must also tell the frame about the
    // new kind.
    EXPECT_EQ(frame.toolbars.back(), convert::kKindRichText * 10000);
}

// A table stays a CSV file throughout. The switch changes how it is laid out, and the pane's
// table_layout, the document's table_mode and its rtf_in_buf flag must move together.
TEST_F(TextPaneKeys, TheSwitchTurnsATableToTheGridAndBack) {
    Open("t.csv", "name,qty\r\napple,12\r\n");
    // Stops the test if the file was not taken as CSV, because the switch would then follow the
    // plain-text path of the test above.
    ASSERT_EQ(pane.view_kind, convert::kKindCsv);
    pane.ToggleRichTextView();
    EXPECT_EQ(pane.table_layout, textview::table::kGridStyle);
    EXPECT_EQ(doc.table_mode, textview::table::kGridStyle);
    EXPECT_EQ(doc.rtf_in_buf, 1);
    pane.ToggleRichTextView();
    EXPECT_EQ(pane.table_layout, 0);
    EXPECT_EQ(pane.view_vrule, 1);
    EXPECT_EQ(pane.view_kind, convert::kKindCsv);
    EXPECT_EQ(doc.rtf_in_buf, 0);
    EXPECT_EQ(frame.toolbars.back(), convert::kKindCsv * 10000);
}

}  // namespace
