// The key-macro interpreter over a recording list: the keys it sends, the
// entries it shows, the timers it arms (with a clock the test moves), its
// labels, jumps, tests and counters, the bound of one step, and the two
// reading forms of macro text.
#include "filelist/key_macro.h"

#include "doc/pkd_doc.h"
#include "doc/view_command.h"
#include "platform/vk_codes.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace platform;
using filelist::KeyMacro;
using filelist::MacroEntry;

// A list of `files` entries after ".." and before the empty last row.
struct RecordingList : filelist::MacroHost {
    // With five files the rows run from 0 to 6: ".." at 0, f1.txt to f5.txt at 1 to 5 with sizes
    // 100 to 500, and the empty row at 6. The cursor starts on f1.txt, not on "..".
    explicit RecordingList(int files) {
        rows.push_back({"..", "*", -2});
        for (int i = 1; i <= files; ++i) rows.push_back({"f" + std::to_string(i) + ".txt", "txt", 100 * i});
        rows.push_back({"", "", -1});
    }
    // Home is the one key that moves the cursor here. The others are only recorded, so a program
    // that sends VK_DOWN still stands on the same entry afterwards.
    void SendMacroKey(unsigned vk) override {
        keys.push_back(vk);
        if (vk == VK_HOME) cursor = 0;
    }
    // The macro gets a reference and moves the cursor by writing through it, so a test reads the
    // result straight from `cursor`.
    int& MacroCursor() override { return cursor; }
    int MacroEntryCount() const override { return static_cast<int>(rows.size()); }
    MacroEntry MacroEntryAt(int row) const override {
        return row >= 0 && row < MacroEntryCount() ? rows[static_cast<std::size_t>(row)] : MacroEntry{};
    }
    void ClearMacroSelection() override {}
    void ShowMacroEntry(bool) override { shown.push_back(cursor); }
    void SortForMacro(int code) override { sorts.push_back(code); }
    void ReleaseMacroCtrl() override {}
    void OpenMacroFile(const std::string& path) override { opened.push_back(path); }
    // Nothing fires by itself: a test plays the timer by calling Step() again. `timers` holds the
    // latest delay for an id until it is stopped, while `started` keeps every delay in the order
    // it was armed.
    void StartMacroTimer(int id, int ms) override {
        timers[id] = ms;
        started.push_back(ms);
    }
    void StopMacroTimer(int id) override { timers.erase(id); }
    std::string MacroTitle() const override { return "C:\\shows\\a.jpg"; }
    void ReloadMacroFromPane() override {}
    bool ApproveMacroStart() override { return true; }
    void MacroRunaway() override {
        ++runaways;
        cursor = 0;
    }

    std::vector<MacroEntry> rows;
    int cursor = 1;
    std::vector<unsigned> keys;
    std::vector<int> shown;
    std::vector<int> sorts;
    std::vector<std::string> opened;
    std::map<int, int> timers;
    std::vector<int> started;
    int runaways = 0;
};

// The macro works on the fixture's own `lines` and `line`, so tests write the program and read the
// position directly. It is declared last because its initialiser takes the members above it, which
// must exist by then.
class KeyMacroTest : public ::testing::Test {
protected:
    // Arms `program` (its lines, then "END") at its first line.
    void load(const std::vector<std::string>& program) {
        // Only the program and its END are overwritten; text of a longer earlier program stays
        // behind END. The program must leave one free place in `lines` for END.
        for (std::size_t i = 0; i < program.size(); ++i) lines[i] = program[i];
        lines[program.size()] = "END";
        line = 0;
    }
    CPkdDoc doc{nullptr, ""};
    RecordingList list{5};
    std::string lines[filelist::kMacroLines];
    int line = -1;
    std::int64_t now = 0;
    KeyMacro macro{doc, list, lines, line};
    void SetUp() override {
        // The clock reads `now`, so time stands still until a test changes it and computed delays
        // come out exact.
        macro.clock = [this] { return now; };
    }
};

TEST_F(KeyMacroTest, SlideShowShowsEachEntryWaitsAndEndsAtTheEmptyRowWithHome) {
    load({"PKD", "DP", "WT20", "LN+1", "jL-", "JP2"});
    macro.Step();
    EXPECT_EQ(list.timers.at(2), 2000);
    EXPECT_EQ(doc.macro_state, 1);
    // The first step showed row 1. Four ticks show rows 2 to 5; the fifth moves to the empty row
    // 6, where the test L- holds, so jL- skips JP2 and END is reached. The limit of ten ticks
    // keeps a macro that never ends from hanging the test.
    for (int tick = 0; tick < 10 && line < 200; ++tick) macro.Step();  // timer 2 fires
    EXPECT_EQ(list.shown, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list.keys, std::vector<unsigned>{VK_HOME}) << "the END line runs as the Home key";
    EXPECT_EQ(line, 200);
    EXPECT_EQ(doc.macro_state, 0);
    EXPECT_EQ(list.cursor, 0);

    list.cursor = 3;
    macro.Step();  // F9 on a stopped macro
    EXPECT_EQ(list.keys, (std::vector<unsigned>{VK_HOME, VK_HOME}));
    EXPECT_EQ(list.shown.size(), 5u) << "a stopped macro only runs its END line again";
}

TEST_F(KeyMacroTest, WaitsArmTheirTimersWithTheirUnits) {
    struct Case {
        std::string command;
        std::map<int, int> timers;
        int line;  // the line counter after the step
    };
    // A bare WT number counts tenths of a second, so WT5 is 500 ms, while m and s make it 5 ms and
    // 5000 ms. WK leaves the line counter 2000 higher than the other waits do: 2002 instead of 2.
    const Case cases[] = {
        {"WT5m", {{2, 5}}, 2},       {"WT5s", {{2, 5000}}, 2}, {"WT5", {{2, 500}}, 2},
        {"WP3", {{3, 20}, {6, 1300}}, 2}, {"WK", {{5, 20}}, 2002},
        {"WT1:DP", {{2, 100}}, 1},  // a wait in a first half: the line runs again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // All cases share one list, so a timer id left from the case before would make the map
        // comparison fail.
        list.timers.clear();
        load({"PKD", c.command, "DN"});
        macro.Step();
        EXPECT_EQ(list.timers, c.timers);
        EXPECT_EQ(line, c.line);
        // DN follows the wait, so a key in the list would mean that the step ran on past it.
        EXPECT_TRUE(list.keys.empty());
    }
}

TEST_F(KeyMacroTest, RhythmWaitsFireOnTheBeatWhateverTheCommandsBetweenTook) {
    load({"PKD", "Wt10", "DN", "JP2"});
    std::vector<std::int64_t> fires;
    now = 5000;
    macro.Step();
    // Wt10 sets a beat of 1000 ms. The first wait starts at 5000 and fires at 6000; at 6300 the
    // next one is armed for only 700 ms, so it fires at 7000 and the 300 ms do not add up from
    // beat to beat.
    for (int beat = 0; beat < 3; ++beat) {
        fires.push_back(now + list.timers.at(2));
        now = fires.back() + 300;  // the commands after the wait take 300 ms
        macro.Step();
    }
    EXPECT_EQ(fires, (std::vector<std::int64_t>{6000, 7000, 8000}));
    for (int delay : list.started) EXPECT_LE(delay, 1100);

    now += 5000;  // a step far behind its beat waits the least
    macro.Step();
    EXPECT_EQ(list.timers.at(2), 1);
}

TEST_F(KeyMacroTest, LabelsJumpsTestsAndCountersChooseTheNextCommand) {
    struct Case {
        const char* what;
        std::vector<std::string> program;
        std::vector<unsigned> keys;  // sent, the END line's Home last
    };
    const Case cases[] = {
        {"jump to a label", {"PKD", "JP>L7", "UP", "L7DN"}, {VK_DOWN, VK_HOME}},
        {"a line of > and a label", {"PKD", ">L7", "UP", "L7DN"}, {VK_DOWN, VK_HOME}},
        {">7 looks for the label 0", {"PKD", ">7", "UP", "L7DN"}, {VK_UP, VK_DOWN, VK_HOME}},
        {"a missing label goes on", {"PKD", "JP>L3", "UP"}, {VK_UP, VK_HOME}},
        {"relative jump forward", {"PKD", "JP+2", "UP", "DN"}, {VK_DOWN, VK_HOME}},
        {"absolute jump", {"PKD", "JP4", "UP", "DN"}, {VK_DOWN, VK_HOME}},
        {"counter loop backwards", {"PKD", "N+", "JN<3:JP-2", "DN"}, {VK_DOWN, VK_HOME}},
        {"N=3 and two N+ make 5", {"PKD", "N=3", "N+", "N+", "JN=5:JP7", "UP", "DN"}, {VK_DOWN, VK_HOME}},
        {"N=4 and two N+ miss 5", {"PKD", "N=4", "N+", "N+", "JN=5:JP7", "UP", "DN"}, {VK_UP, VK_DOWN, VK_HOME}},
        {"j skips when it holds", {"PKD", "M=2", "jM>1", "UP", "DN"}, {VK_DOWN, VK_HOME}},
        {"JD on a file skips", {"PKD", "JD:UP", "DN"}, {VK_DOWN, VK_HOME}},
        {"jD on a file runs", {"PKD", "jD:UP", "DN"}, {VK_UP, VK_DOWN, VK_HOME}},
        {"JF names the cursor entry", {"PKD", "JFf1.txt", "UP", "DN"}, {VK_UP, VK_DOWN, VK_HOME}},
        {"JE ignores case", {"PKD", "JETXT:UP"}, {VK_UP, VK_HOME}},
        {"JT: text is class 1", {"PKD", "JT1:UP", "JT3:DN"}, {VK_UP, VK_HOME}},
        {"JV with K", {"PKD", "JV1K:UP", "JV100:DN"}, {VK_DOWN, VK_HOME}},
        {"unknown words do nothing", {"PKD", "QQ", "JZ", "NOP", "DN"}, {VK_DOWN, VK_HOME}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.keys.clear();
        // The END line's Home left the cursor on row 0. The tests on name, type and size need
        // f1.txt, whose size of 100 meets JV100 but not JV1K.
        list.cursor = 1;
        load(c.program);
        macro.Step();
        EXPECT_EQ(list.keys, c.keys);
        EXPECT_EQ(line, 200);
    }
}

TEST_F(KeyMacroTest, KeyCommandsSendTheirCodes) {
    load({"PKD", "LF", "RT", "UP", "DN", "SH", "CT", "BS", "CR", "PU", "PD", "HM", "KYA", "KY", "FK1", "FK145",
          "FK233"});
    macro.Step();
    // FK adds its number to 111, the code before VK_F1, and keeps the low byte: FK145 gives 256,
    // which is 0, and FK233 gives 344, which is 88, the code of 'X'. KY without a character sends
    // a space.
    const std::vector<unsigned> expected = {
        VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_SHIFT, VK_CONTROL, VK_BACK, VK_CONTROL, VK_PRIOR, VK_NEXT,
        VK_HOME, 'A', VK_SPACE, VK_F1, 'X',  // FK145 comes to 0 and sends nothing; FK233 wraps to 'X'
        VK_HOME,                             // the END line
    };
    EXPECT_EQ(list.keys, expected);
}

TEST_F(KeyMacroTest, CursorMovesStayWithinTheList) {
    RecordingList twenty(18);  // 20 entries with ".." and the empty row
    twenty.rows[18].name = "last.jpg";
    // This second interpreter shares the document, the program lines and the line counter with the
    // fixture's `macro`, so only one of the two may be stepped while a program runs.
    KeyMacro m{doc, twenty, lines, line};
    struct Case {
        std::string command;
        int from, to;
    };
    const Case cases[] = {
        {"LN+50", 3, 19}, {"LN-2", 3, 1}, {"LN-9", 3, 0}, {"LN-", 3, 19}, {"LN", 3, 4},
        {"LN7", 3, 7},    {"LNX", 3, 0},  {"LNFlast.jpg", 3, 18}, {"LNFnone", 3, 3}, {"LNF", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // WT1 ends the step right after the move. Without it END would run too, and its Home would
        // put the cursor on row 0 in every case.
        load({"PKD", c.command, "WT1"});
        twenty.cursor = c.from;
        m.Step();
        EXPECT_EQ(twenty.cursor, c.to);
    }
}

TEST_F(KeyMacroTest, AStepWithoutAWaitStopsAfterItsBound) {
    // JP1 leads back to the first line and no line waits, so this program can only leave Step()
    // through the bound.
    load({"PKD", "SF12", "JP1"});
    macro.Step();
    EXPECT_EQ(list.runaways, 1);
    EXPECT_EQ(line, 200);
    EXPECT_EQ(doc.macro_state, 0);
    EXPECT_EQ(std::vector<int>(doc.macro_vals + 4, doc.macro_vals + 8), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(KeyMacroTest, DocumentCommandsSetTheirMembers) {
    doc.text_slot = 2;
    // SC37 becomes img_zoom 4 with img_zoom_fine 7, the pair that imageScaleText names as 35%. The
    // digits of TR1234 do not land in order: macro_vals 4 to 7 receive 3, 1, 4, 2. The closing WT1
    // stops the step before END.
    load({"PKD", "SC37", "TR1234", "FB", "AS7", "LDd", "LUn", "LR", "EXclip.wav", "WT1"});
    macro.Step();
    EXPECT_EQ(doc.img_zoom, 4);
    EXPECT_EQ(doc.img_zoom_fine, 7);
    EXPECT_EQ(std::vector<int>(doc.macro_vals + 4, doc.macro_vals + 8), (std::vector<int>{3, 1, 4, 2}));
    EXPECT_EQ(doc.macro_state, 3);
    EXPECT_EQ(doc.text_slot, 3);
    EXPECT_EQ(doc.play_unit, 7);
    EXPECT_EQ(list.sorts, (std::vector<int>{3, 6, 0}));
    EXPECT_EQ(list.opened, std::vector<std::string>{"C:\\shows\\clip.wav"}) << "a bare name is taken from the title's folder";
    EXPECT_EQ(doc.media_path, "C:\\shows\\clip.wav");
    EXPECT_EQ(doc.view_cmd, doc::kMediaPlayNamed);
}

TEST_F(KeyMacroTest, LongNumbersStopAtTheirCap) {
    const std::string digits(40, '1');  // once an overflow, found by the fuzz target
    load({"PKD", "P" + digits, "AS" + digits, "WT" + digits + "s"});
    macro.Step();
    EXPECT_EQ(doc.play_unit, 999999999);
    // 999999999 seconds would be about 10^12 ms, far more than an int holds, so the delay stops at
    // INT_MAX instead of wrapping to a negative one.
    EXPECT_EQ(list.timers.at(2), INT_MAX);
}

TEST(MacroText, FileAndPaneFormsKeepTheirLineRules) {
    struct Case {
        filelist::MacroText form;
        std::string text;
        std::vector<std::string> lines;  // up to and with "END"
    };
    using filelist::MacroText;
    // Kept empty lines matter because jumps count them. The file form keeps each one; the pane
    // form keeps one ended by CR LF but drops one made by a bare LF. The pane form also drops a
    // line that is only a comment, breaks lines after 100 characters and ends the text at a 0xFF
    // byte.
    const Case cases[] = {
        {MacroText::file, "DP // show it\nA/B\n", {"DP", "A/B", "END"}},
        {MacroText::file, "DN\n\nUP", {"DN", "", "UP", "END"}},
        {MacroText::pane, "// title line\r\nPKD\r\nDN\n\nUP", {"PKD", "DN", "UP", "END"}},
        {MacroText::pane, std::string(130, 'x') + "\nUP", {std::string(100, 'x'), std::string(30, 'x'), "UP", "END"}},
        {MacroText::pane, "DN\r\n\r\nUP", {"DN", "", "UP", "END"}},
        {MacroText::pane, "DN\xFFUP", {"DN", "END"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string lines[filelist::kMacroLines];
        const int n = filelist::parseMacroText(c.text, c.form, lines);
        // The returned count leaves out END, which the expected lists include.
        EXPECT_EQ(n + 1, static_cast<int>(c.lines.size()));
        EXPECT_EQ(std::vector<std::string>(lines, lines + c.lines.size()), c.lines);
    }
    std::string many;
    for (int i = 0; i < 300; ++i) many += "D\n";
    std::string lines[filelist::kMacroLines];
    EXPECT_EQ(filelist::parseMacroText(many, MacroText::pane, lines), 199);
    EXPECT_EQ(lines[199], "END");
}

}  // namespace
