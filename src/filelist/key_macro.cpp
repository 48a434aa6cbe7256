/*
 * Parses macro text into an array of command lines and runs them against the file list, the
 * document and the frame. Step takes lines from m_line on: PrepareLine splits a line into word,
 * number and suffix, and Execute carries it out or hands it to Test, Jump, MoveCursor, Layout or
 * Wait. It stops at a wait, at the end line or at a bound on commands; a wait starts a host timer,
 * and the next Step goes on from m_line. A negative m_line means disarmed. Commands reach the
 * viewer by setting fields of the document and then updating its views.
 */
#include "doc/list_layout.h"
#include "filelist/key_macro.h"

#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "doc/view_request.h"
#include "platform/clock.h"
#include "platform/frame_window.h"
#include "platform/framework_ids.h"
#include "platform/sjis.h"
#include "platform/vk_codes.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace filelist {

namespace {

constexpr std::size_t kFileLineBytes = 250;
constexpr std::size_t kPaneLineBytes = 100;
constexpr std::size_t kFileReadBytes = 3000;
// Numbers stop growing here, so no digit run can overflow.
constexpr int kNumberCap = 999999999;
constexpr std::string_view kEndLine = "END";
constexpr std::string_view kPadding = "     ";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The text after `from` without the blanks a short line was padded with.
std::string restOf(const std::string& l, std::size_t from) {
    if (from >= l.size()) return {};
    std::string rest = l.substr(from);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    return rest;
}

// The class a file type belongs to for "JT".
int typeClass(int kind) {
    using namespace convert;
    // The order of the tests matters: the text kinds are taken out first, because the next test
    // claims everything below kKindRichText. A kind that no test claims answers with its own
    // number.
    if (kind == kKindRichText || kind == kKindText || kind == kKindFormattedText) return 1;
    if (kind < kKindRichText || isDocumentBlockKind(kind)) return 2;
    if (kind >= kKindBmp && kind <= kKindPictureSpare1) return 3;
    if (convert::isMediaKind(kind)) return 4;
    if (kind == kKindPdf) return 7;
    return kind;
}

// The sort code of a macro's sort letter.
int sortCode(char letter) {
    switch (letter) {
    case 'v': return 1;
    case 'd': return 3;
    case 'n': return 5;
    case 'e': return 7;
    case 'r': return 51;
    default: return 0;
    }
}

// These are the only words of three characters: "JN<5" has the word "JN<" and the number 5.
bool isCounterTest(std::string_view l) {
    if (l.size() < 3 || (l[0] != 'J' && l[0] != 'j') || (l[1] != 'N' && l[1] != 'M')) return false;
    return l[2] == '<' || l[2] == '>' || l[2] == '=';
}

// "J" tests skip the next command when their condition fails, "j" tests
// when it holds.
bool isTestWord(std::string_view w) {
    // Reads two characters unchecked, which holds because PrepareLine pads the text before it cuts
    // the word.
    if (w[0] != 'J' && w[0] != 'j') return false;
    return w.size() == 3 || std::string_view("FETVDL").find(w[1]) != std::string_view::npos;
}

}  // namespace

// Fills lines from the front, puts "END" after the last one and returns the count without it.
// Slots after "END" keep their old content. Blanks and control bytes are dropped, so "LN + 3" is
// stored as "LN+3".
int parseMacroText(std::string_view text, MacroText form, std::string (&lines)[kMacroLines]) {
    const bool pane = form == MacroText::pane;
    const std::size_t lineBytes = pane ? kPaneLineBytes : kFileLineBytes;
    const std::size_t end = pane ? text.size() : std::min(text.size(), kFileReadBytes);
    std::size_t i = 0;
    // A comment on the pane's first line takes no slot. Later comment lines and empty lines do
    // leave an empty entry, which matters to jumps by line number.
    if (pane && text.substr(0, 2) == "//") {
        while (i < end && i < kPaneLineBytes && text[i] != '\n') ++i;
        if (i < end && text[i] == '\n') ++i;
    }
    int n = 0;
    std::string line;
    bool comment = false;
    for (; i < end && n < kMacroLines - 1; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The byte 0xFF ends the text like an end-of-file mark.
        if (c == 0xFF) break;
        // The file is read in text mode: CR LF arrives as LF.
        if (!pane && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') {
            lines[n++] = std::move(line);
            line.clear();
            comment = false;
            // In the pane two adjoining line-break bytes count as one break, so CR LF ends one
            // line, not two.
            if (pane && i + 1 < end && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
            continue;
        }
        if (comment || c <= 0x20) continue;
        if (c == '/' && i + 1 < end && text[i + 1] == '/') {
            comment = true;
            continue;
        }
        line += static_cast<char>(c);
        // A line that reaches the limit is stored, and what follows becomes the next entry.
        if (line.size() == lineBytes) {
            lines[n++] = std::move(line);
            line.clear();
        }
    }
    if (!line.empty() && n < kMacroLines - 1) lines[n++] = std::move(line);
    // The loop stops at kMacroLines - 1 entries, so there is always a slot left for the end line.
    lines[n] = std::string(kEndLine);
    return n;
}

// One prepared line: the command text, its word, number and suffix.
struct KeyMacro::Line {
    std::string text;
    std::string word;
    int n = 0;
    bool hasNumber = false;
    // The character right after the digits, such as the 's' of "WT5s"; a padding blank when
    // nothing follows.
    char suffix = 0;
    bool end = false;        // the end line "END"
    bool firstHalf = false;  // the first command of a two-command line
};

KeyMacro::KeyMacro(CPkdDoc& doc, MacroHost& host, std::string* lines, int& line)
    : clock(platform::steadyMilliseconds), m_doc(doc), m_host(host), m_lines(lines), m_line(line) {}

// Runs commands until one has to wait. m_running turns away a nested call made while a command is
// still at work.
void KeyMacro::Step() {
    if (m_line < 0 || m_running) return;
    // The reload comes before the approval, so the question is about the text that will run.
    if (endsWith(m_host.MacroTitle(), ".mcr") && m_line == 0) {
        m_host.StopMacroTimer(2);
        m_host.ReloadMacroFromPane();
    }
    if (m_line == 0 && !m_host.ApproveMacroStart()) {
        m_line = -1;  // refused: disarmed until a macro is loaded again
        return;
    }
    m_running = true;
    if (m_line == 0) {
        hash_seen = 0;
        m_doc.play_unit = 200;
    }
    m_doc.macro_state = 1;
    m_doc.media_state = 1;
    m_doc.play_len = m_host.MacroEntryCount() - 2;
    bool firstHalfDone = false;
    bool endLine = false;
    int commands = 0;
    for (;;) {
        const Line l = PrepareLine(firstHalfDone);
        endLine = l.end;
        const Result r = Execute(l);
        ++commands;
        // The line moves on after the command has run, so a jump sets m_line one short of its
        // target. The first half of a two-command line stays put for its second half.
        if (!l.firstHalf) ++m_line;
        // After a first half this passes over the second half; after a whole line or a second half
        // it passes over the entire next line.
        if (r.skip) {
            firstHalfDone = false;
            ++m_line;
        }
        // The bound on commands ends a macro that jumps in circles without ever waiting.
        if (m_line >= kMacroLines || commands >= kMacroStepBound || r.wait || endLine) break;
    }
    m_running = false;
    if (commands >= kMacroStepBound) m_host.MacroRunaway();
    // Just a large m_line is not the end, since "WK" raises it on purpose while it waits.
    if (endLine || commands >= kMacroStepBound) {
        m_line = kMacroLines;
        m_doc.macro_state = 0;
        std::fill(m_doc.macro_vals + 4, m_doc.macro_vals + 8, 0);
    }
}

KeyMacro::Line KeyMacro::PrepareLine(bool& firstHalfDone) {
    int& cursor = m_host.MacroCursor();
    // Also runs when a macro jumps back to its first line, so counters and the rhythm of "Wt"
    // start anew there. The saved slot is what "FC0" restores.
    if (m_line == 0) {
        counter_n = counter_m = wt_count = 0;
        wt_base = 0;
        saved_slot = m_doc.text_slot;
    }
    // A play_pos above 10000 is a position handed to the macro: 10025 puts the cursor on 25.
    // Otherwise play_pos follows the cursor, one lower.
    if (m_doc.play_pos > 10000) {
        m_doc.play_pos -= 10000;
        cursor = m_doc.play_pos;
    } else {
        m_doc.play_pos = cursor - 1;
    }
    Line l;
    std::string text = m_line >= 0 && m_line < kMacroLines ? m_lines[m_line] : std::string(kEndLine);
    if (text.size() < 4) text += kPadding;
    // Removes a label, so "L12DN" runs as "DN". The digit tells a label from commands such as "LN"
    // or "LD".
    if (text.size() >= 2 && text[0] == 'L' && isDigit(text[1])) {
        std::size_t k = 1;
        while (k < text.size() && isDigit(text[k])) ++k;
        text.erase(0, k);
        if (text.size() < 4) text += kPadding;
    }
    l.end = restOf(text, 0) == kEndLine;
    // Handled before the colon split, because a path such as "C:\M\b.mcr" holds a colon itself.
    if (text.compare(0, 2, "EX") == 0) {
        std::string arg = restOf(text, 2);
        if (!arg.empty() && arg[0] == ' ') arg.erase(0, 1);
        // A bare name is looked for beside the current macro: with the title "C:\M\a.mcr",
        // "EXb.mcr" becomes "C:\M\b.mcr".
        if (platform::findChar(arg, '\\') == platform::npos) {
            const std::string title = m_host.MacroTitle();
            const std::size_t slash = platform::findLastChar(title, '\\');
            if (slash != platform::npos) arg = title.substr(0, slash + 1) + arg;
        }
        l.text = "EX" + arg;
        l.word = "EX";
        return l;
    }
    // Step passes the same line twice: the first pass keeps the part before the colon, the second
    // the part after it.
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
        if (!firstHalfDone) {
            text.erase(colon);
            firstHalfDone = true;
            l.firstHalf = true;
        } else {
            text.erase(0, colon + 1);
            firstHalfDone = false;
        }
    }
    // ">L5" is short for "JP>L5".
    if (!text.empty() && text[0] == '>') text = "JP" + text;
    // Splitting may have left a very short text; the padding lets the code below and the commands
    // read characters 2 and 3 unchecked.
    text += kPadding;
    l.word = text.substr(0, isCounterTest(text) ? 3 : 2);
    std::size_t at = l.word.size();
    // The number may follow a sign or a label mark: "LN+5" gives 5 and "JP>L12" gives 12.
    if (l.word.size() == 2) {
        if (text[2] == '+' || text[2] == '-') at = 3;
        else if (text[2] == '>' && text[3] == 'L') at = 4;
    }
    for (; at < text.size() && isDigit(text[at]); ++at) {
        l.hasNumber = true;
        const int digit = text[at] - '0';
        l.n = l.n <= (kNumberCap - digit) / 10 ? l.n * 10 + digit : kNumberCap;
    }
    l.suffix = at < text.size() ? text[at] : 0;
    l.text = std::move(text);
    return l;
}

// Carries out one prepared command and tells Step whether to skip or wait. Words are
// case-sensitive, and an unknown one does nothing.
KeyMacro::Result KeyMacro::Execute(const Line& l) {
    using namespace platform;
    struct KeyWord {
        const char* word;
        unsigned vk;
    };
    // "CR" and "EN" send the codes of Ctrl and Home, as the macro files
    // written for this interpreter expect.
    static constexpr KeyWord kKeys[] = {
        {"LF", VK_LEFT}, {"RT", VK_RIGHT}, {"UP", VK_UP},      {"DN", VK_DOWN},   {"SH", VK_SHIFT},
        {"CT", VK_CONTROL}, {"BS", VK_BACK}, {"CR", VK_CONTROL}, {"PU", VK_PRIOR}, {"PD", VK_NEXT},
        {"HM", VK_HOME},    {"EN", VK_HOME},
    };
    const std::string& w = l.word;
    for (const KeyWord& k : kKeys) {
        if (w == k.word) {
            m_host.SendMacroKey(k.vk);
            return {};
        }
    }
    Result r;
    if (w == "KY") {
        m_host.SendMacroKey(static_cast<unsigned char>(l.text[2]));
    } else if (w == "FK") {
        // "FK1" gives 0x70, the code of F1. The code is cut to one byte, and zero is not sent.
        const unsigned code = static_cast<unsigned>(0x6F + l.n) & 0xFFu;
        if (code != 0) m_host.SendMacroKey(code);
    } else if (w == "NS") {
        m_doc.shift_down = 0;
    } else if (w == "NC") {
        m_host.ReleaseMacroCtrl();
    } else if (w == "FC") {
        static constexpr int kSlots[] = {-1, 3, 2, 1, 4};
        // 0 goes back to the slot saved at the start; numbers above 4 change nothing.
        if (l.n <= 4) m_doc.text_slot = l.n == 0 ? saved_slot : kSlots[l.n];
    } else if (w == "FN") {
        if (--m_doc.text_slot < 1) m_doc.text_slot = 4;
    } else if (w == "FB") {
        if (++m_doc.text_slot > 4) m_doc.text_slot = 1;
    } else if (w == "LD" || w == "LU" || w == "LR") {
        const int code = sortCode(l.text[2]);
        // Up is the down code plus one: "LDd" sorts by 3 and "LUd" by 4.
        m_host.SortForMacro(w == "LD" ? code : w == "LU" ? code + 1 : 0);
    } else if (w == "LW") {
        Layout(l.n);
    } else if (w == "SF") {
        m_doc.macro_vals[4] = l.n / 10;
        m_doc.macro_vals[5] = l.n % 10;
        m_doc.macro_state = 3;
    } else if (w == "TR") {
        // One digit per value: "TR1234" stores 1, 2, 3 and 4 in macro_vals 5, 7, 4 and 6.
        m_doc.macro_vals[5] = l.n / 1000;
        m_doc.macro_vals[7] = l.n % 1000 / 100;
        m_doc.macro_vals[4] = l.n % 100 / 10;
        m_doc.macro_vals[6] = l.n % 10;
        m_doc.macro_state = 3;
    } else if (w == "SC") {
        if (l.n <= 9) {
            m_doc.img_zoom = l.n;
        } else {
            // Two digits mix zoom and fine zoom. "SC53" becomes zoom 5 with fine 8, which
            // imageScaleText shows as 80%; "SC57" becomes zoom 6 with fine 7, shown as 140%.
            int q = l.n / 10, u = l.n % 10;
            if (u >= 6) ++q;
            else if (u >= 1) u += 5;
            m_doc.img_zoom_fine = u;
            m_doc.img_zoom = q;
        }
    } else if (w == "TW") {
        // 0 to 3 are taken as they are, 4 becomes 9, 5 becomes 11 and so on.
        if (g_frame) g_frame->disp_mode = l.n <= 3 ? l.n : l.n == 4 ? 9 : l.n + 6;
    } else if (w == "PS") {
        m_doc.play_pos = m_host.MacroCursor() - 1;
        m_doc.play_len = m_host.MacroEntryCount() - 2;
        if (l.n > 0) m_doc.play_unit = l.n;
        m_doc.view_cmd = doc::kMediaTimerRestart;
        UpdateViews();
    } else if (w == "DP" || w == "DL") {
        ShowEntry(w == "DL");
    } else if (w == "EX") {
        const std::string path = l.text.substr(2);
        m_host.OpenMacroFile(path);
        m_doc.media_path = m_doc.media_arg = path;
        m_doc.view_cmd = doc::kMediaPlayNamed;
        UpdateViews();
    } else if (w == "ST") {
        m_doc.doc_state = doc::kDocReopening;
        m_doc.view_cmd = doc::kMediaStop;
        UpdateViews();
    } else if (w == "AS") {
        m_doc.play_unit = l.n;
    } else if (w == "LN") {
        MoveCursor(l);
    } else if (w == "N=" || w == "M=") {
        (w[0] == 'N' ? counter_n : counter_m) = l.n;
    } else if (w == "N+" || w == "N-" || w == "M+" || w == "M-") {
        (w[0] == 'N' ? counter_n : counter_m) += w[1] == '+' ? 1 : -1;
    } else if (w == "JP") {
        Jump(l);
    } else if (w == "WT" || w == "Wt" || w == "WP" || w == "WK") {
        r = Wait(l);
    } else if (isTestWord(w)) {
        const bool holds = Test(l);
        r.skip = w[0] == 'J' ? !holds : holds;
    }
    return r;
}

// Answers whether the condition itself holds; Execute turns that into a skip for "J" or "j".
bool KeyMacro::Test(const Line& l) {
    int& cursor = m_host.MacroCursor();
    const int count = m_host.MacroEntryCount();
    const MacroEntry e = m_host.MacroEntryAt(cursor);
    const std::string& w = l.word;
    const char kind = w[1];
    if (w.size() == 3) {
        const int value = kind == 'N' ? counter_n : counter_m;
        return w[2] == '<' ? value < l.n : w[2] == '>' ? value > l.n : value == l.n;
    }
    switch (kind) {
    case 'F': return e.name == restOf(l.text, 2);
    // Extensions compare without regard to case, while the name test above is exact.
    case 'E': return platform::makeLower(e.extension) == platform::makeLower(restOf(l.text, 2));
    case 'T': return typeClass(m_doc.FileTypeOfName(e.name)) == l.n;
    case 'V': {
        // "JV10K" holds from 10240 bytes up. The product is formed in 64 bits, so the largest
        // number with 'M' still fits.
        const std::int64_t unit = l.suffix == 'K' ? 1024 : l.suffix == 'M' ? 1048576 : 1;
        return e.size >= static_cast<std::int64_t>(l.n) * unit;
    }
    case 'D': return e.size == -2;
    case 'L':
        // This test also pulls a cursor beyond the list back to the last row. "JL-" asks for that
        // last row.
        if (cursor > count - 1) cursor = count - 1;
        return cursor == (l.text[2] == '-' ? count - 1 : l.n);
    default: return false;
    }
}

// Each target is set one too low because Step adds one afterwards: "JP5" sets index 3, and index
// 4, the fifth line, runs next.
void KeyMacro::Jump(const Line& l) {
    const char how = l.text[2];
    if (how == '+') {
        m_line += l.n - 1;
    } else if (how == '-') {
        m_line -= l.n + 1;
    } else if (how == '>') {
        const std::string label = "L" + std::to_string(l.n);
        // The search ends at the end line; an unknown label leaves m_line alone, so the macro goes
        // on with the next line.
        for (int i = 0; i < kMacroLines && m_lines[i].compare(0, 3, kEndLine) != 0; ++i) {
            if (m_lines[i].compare(0, label.size(), label) == 0) {
                m_line = i - 1;
                break;
            }
        }
    } else {
        m_line = l.n - 2;
    }
    if (m_line < 0 || m_line > kMacroLines - 1) m_line = 0;
}

void KeyMacro::MoveCursor(const Line& l) {
    int& cursor = m_host.MacroCursor();
    const int count = m_host.MacroEntryCount();
    const int before = m_doc.play_pos;
    const char how = l.text[2];
    int n = l.n;
    if (how == '+') {
        cursor += n;
    } else if (how == '-') {
        // "LN-" without a number, or with 0, goes to the last row.
        cursor = n == 0 ? count - 1 : cursor - n;
    } else if (how == 'F') {
        const std::string name = restOf(l.text, 3);
        // When the name is not found the cursor stays, and n keeps the entry count for the test
        // below.
        n = count;
        for (int row = 1; row < count && !name.empty(); ++row) {
            if (m_host.MacroEntryAt(row).name == name) {
                cursor = row;
                n = row + 1;
                break;
            }
        }
    } else if (static_cast<unsigned char>(how) < '0') {
        ++cursor;
    } else {
        cursor = n;
    }
    // The upper bound is kept at 0 or more, so an empty list puts the cursor on 0.
    cursor = std::clamp(cursor, 0, std::max(count - 1, 0));
    // The views are told only when n is above 10; smaller numbers just move the cursor.
    if (n <= 10 || (m_doc.media_state < 0 && m_line <= 1000)) return;
    m_doc.play_pos = cursor;
    m_doc.view_cmd = cursor < before ? doc::kMediaSeekBack : doc::kMediaSeekForward;
    // These states hold for the one update and are set to their resting values right after it.
    m_doc.doc_state = doc::kDocReopening;
    m_doc.media_state = m_line > 1000 ? 2 : 1;
    UpdateViews();
    m_doc.doc_state = doc::kDocNothingShown;
    m_doc.media_state = 1;
}

void KeyMacro::ShowEntry(bool scroll) {
    m_host.ClearMacroSelection();
    int& cursor = m_host.MacroCursor();
    const std::string name = m_host.MacroEntryAt(cursor).name;
    const std::size_t dot = platform::findLastChar(name, '.');
    // The first name with '#' right before its last dot, such as "a#.txt", leaves view_req
    // untouched; later ones are requested like other names until the macro starts over.
    if (dot != platform::npos && dot >= 1 && name[dot - 1] == '#' && hash_seen == 0) hash_seen = 1;
    else m_doc.view_req = doc::kViewReqMacroDisplay;
    // A play position more than 10 rows away wins: with play_pos 50 and the cursor on 30, row 50
    // is shown.
    if (m_doc.play_pos > cursor + 10 || m_doc.play_pos < cursor - 10) cursor = m_doc.play_pos;
    m_host.ShowMacroEntry(scroll);
}

void KeyMacro::ToggleBars(int mode, bool menuShown) {
    if (!g_frame) return;
    if (mode == 5 || mode == 7) {
        g_frame->commands().dispatch(platform::kIdViewToolbar);
        g_frame->ShowMenuBar(menuShown);
    }
    if (mode == 6 || mode == 7) g_frame->commands().dispatch(platform::kIdViewStatusBar);
}

// Sends the same bar commands as Layout did, relying on them to switch back. Clearing bar_mode
// makes a second call do nothing.
void KeyMacro::RestoreBars() {
    ToggleBars(bar_mode, true);
    bar_mode = 0;
}

void KeyMacro::Layout(int n) {
    bar_mode = n;
    // 5 to 7 hide the bars through the frame's bar commands (a slide show
    // fills the screen); the list layout takes them as 2.
    ToggleBars(n, false);
    if (n >= 5 && n <= 7) n = 2;
    static constexpr int kSplit[] = {doc::kLayoutList2WithText, doc::kLayoutListsWithText, doc::kLayoutListsOnly,
                                     doc::kLayoutOneListStart, doc::kLayoutList1WithText};
    int& split = m_doc.list_split;
    // Only the arrangement changes; a vertical layout keeps its offset. A number outside the table
    // gives the plain offset or 0.
    split = (doc::isVerticalLayout(split) ? doc::kLayoutVerticalOffset : 0) + (n >= 0 && n <= 4 ? kSplit[n] : 0);
    if (g_frame) g_frame->OnListDisplay();
}

KeyMacro::Result KeyMacro::Wait(const Line& l) {
    std::int64_t t = l.n;
    // Without a suffix the unit is a tenth of a second: "WT5" waits 500 ms, "WT5s" 5000 ms and
    // "WT500m" 500 ms.
    if (l.suffix == 's') t *= 1000;
    else if (l.suffix != 'm') t *= 100;
    const auto ms = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 1, INT_MAX)); };
    if (l.word == "WT") {
        m_host.StartMacroTimer(2, ms(t));
    } else if (l.word == "Wt") {
        StartRhythmWait(t);
    } else if (l.word == "WP") {
        m_host.StartMacroTimer(6, ms(t + 1000));
        m_host.StartMacroTimer(3, 20);
    } else {
        // The added 2000 marks the wait in m_line itself; MoveCursor recognises it by testing for
        // more than 1000.
        m_line += 2000;
        m_host.StartMacroTimer(5, 20);
    }
    return {false, true};
}

// "Wt" keeps a steady rhythm: the k-th wait ends k x t after the first
// began, however long the commands between took.
void KeyMacro::StartRhythmWait(std::int64_t t) {
    ++wt_count;
    const std::int64_t now = clock();
    std::int64_t target;
    if (wt_count == 1) {
        wt_base = now;
        target = now + t;
    } else {
        // With t = 500 and a first wait begun at 1000, the third aims at 2500; begun at 2300, it
        // lasts 200 ms. The division checks for overflow before multiplying.
        target = t > 0 && wt_count > (INT64_MAX - wt_base) / t ? INT64_MAX : wt_base + wt_count * t;
    }
    // A wait that is already late still gets 1 ms, and none lasts longer than t + 100.
    const std::int64_t delay = std::clamp<std::int64_t>(target - now, 1, t + 100);
    m_host.StartMacroTimer(2, static_cast<int>(std::min<std::int64_t>(delay, INT_MAX)));
}

void KeyMacro::UpdateViews() {
    m_doc.update_mode = doc::kUpdateText;
    m_doc.UpdateAllViews();
}

}  // namespace filelist
