// Display-line queries of the rich-edit control: wrapped parts and soft
// line breaks are lines of their own, with wrapping on and off.
#include "rich_edit_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ui::CRichEditCtrl;
using test::sjis;

// The line queries must agree with each other and with the text: the
// lines, read one by one, make up the whole text; each line's index maps
// back to it; line tops go down.
void expectConsistentLines(const CRichEditCtrl& ctrl) {
    int count = ctrl.GetLineCount();
    std::string joined;
    int lastTop = -1000000;
    for (int i = 0; i < count; ++i) {
        int start = ctrl.LineIndex(i);
        ASSERT_GE(start, 0) << i;
        EXPECT_EQ(ctrl.LineFromChar(start), i);
        std::string line = ctrl.GetLineText(i, 9000);
        std::string body = line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1);
        EXPECT_EQ(ctrl.GetTextRange(start, start + ctrl.LineLength(start)), body) << "line " << i;
        joined += line;
        int top = ctrl.PosFromChar(start).y;
        EXPECT_GT(top, lastTop) << "line " << i;
        lastTop = top;
    }
    EXPECT_EQ(ctrl.LineIndex(count), -1);
    EXPECT_EQ(joined, ctrl.GetWindowText());
}

TEST(RichEditLines, WrappedParagraphIsSeveralLinesAndUnwrappedIsOne) {
    std::string text = std::string(300, 'x') + "\r\n" +
                       sjis("日本語の文章を折り返して表示する試験です。日本語の文章を折り返して表示する試験です。") +
                       "\r\nshort";
    auto ctrl = test::makeRichEdit(300, 200);
    ctrl->SetWindowText(text);
    int wrapped = ctrl->GetLineCount();
    EXPECT_GT(wrapped, 5);
    expectConsistentLines(*ctrl);
    // A wrapped part carries no line end and starts at the left edge.
    EXPECT_EQ(ctrl->GetLineText(0, 9000).back(), 'x');
    EXPECT_EQ(ctrl->PosFromChar(ctrl->LineIndex(1)).x, ctrl->PosFromChar(0).x);

    ctrl->SetTargetDevice(nullptr, 1);
    EXPECT_EQ(ctrl->GetLineCount(), 3);
    expectConsistentLines(*ctrl);
    EXPECT_EQ(ctrl->LineLength(5), 300);
    ctrl->SetTargetDevice(nullptr, 0);
    EXPECT_EQ(ctrl->GetLineCount(), wrapped);
}

TEST(RichEditLines, LinesFollowEditsAndWidthChanges) {
    auto ctrl = test::makeRichEdit(300, 200);
    ctrl->SetWindowText("one\r\n" + std::string(200, 'y') + "\r\nthree");
    int before = ctrl->GetLineCount();
    ctrl->SetSel(0, 0);
    ctrl->ReplaceSel("zero\r\n", TRUE);
    EXPECT_EQ(ctrl->GetLineCount(), before + 1);
    EXPECT_EQ(ctrl->GetLineText(1, 100), "one\r");
    expectConsistentLines(*ctrl);
    ctrl->resize(600, 200);
    QApplication::processEvents();
    EXPECT_LT(ctrl->GetLineCount(), before + 1);
    expectConsistentLines(*ctrl);
}

// ReadLine gives what LineIndex and GetLineText give for the same line,
// in whatever order the lines are read; nothing for the line before the
// first, which to LineIndex is the caret's.
void expectReadLinesAgree(const CRichEditCtrl& ctrl, const std::vector<int>& order) {
    for (int line : order) {
        std::string bytes = "stale";
        EXPECT_EQ(ctrl.ReadLine(line, 9000, &bytes), line < 0 ? -1 : ctrl.LineIndex(line)) << "line " << line;
        EXPECT_EQ(bytes, line < 0 || ctrl.LineIndex(line) < 0 ? "" : ctrl.GetLineText(line, 9000)) << "line " << line;
    }
}

TEST(RichEditLines, ReadLineStepsAlongTheLinesAndFollowsEditsAndWrapping) {
    auto ctrl = test::makeRichEdit(300, 200);
    ctrl->SetTargetDevice(nullptr, 1);
    ctrl->SetWindowText(sjis("一行目\r\n二行目\r\n\r\n三\r\n") + "last");
    expectReadLinesAgree(*ctrl, {0, 1, 2, 3, 4, 5, 4, 3, 3, 2, 1, 0, -1, 4, 2, 5, 6});
    // An edit before the line read last, then its neighbours.
    std::string bytes;
    ctrl->ReadLine(3, 9000, &bytes);
    ctrl->SetSel(0, 0);
    ctrl->ReplaceSel("zero\r\n", TRUE);
    expectReadLinesAgree(*ctrl, {4, 3, 2, 5, 6, 7});
    bytes = "stale";
    EXPECT_EQ(ctrl->ReadLine(1, 0, &bytes), ctrl->LineIndex(1));
    EXPECT_EQ(bytes, "");
    // Soft breaks and wrapped parts make lines of their own.
    ctrl->SetWindowText("ab\x0b" "cd\r\n" + std::string(200, 'y') + "\r\nend");
    expectReadLinesAgree(*ctrl, {0, 1, 2, 3, 2, 1, 0});
    ctrl->SetTargetDevice(nullptr, 0);
    expectReadLinesAgree(*ctrl, {0, 1, 2, 3, 4, 3, 2, 1, 0});
}

TEST(RichEditLines, SoftBreakEndsALineAndIsKept) {
    auto ctrl = test::makeRichEdit();
    for (long wrap : {0L, 1L}) {
        ctrl->SetTargetDevice(nullptr, wrap);
        ctrl->SetWindowText("ab\x0b" "cd\r\nef\r\n");
        EXPECT_EQ(ctrl->GetLineCount(), 4) << wrap;
        EXPECT_EQ(ctrl->GetLineText(0, 100), "ab\x0b");
        EXPECT_EQ(ctrl->GetLineText(1, 100), "cd\r");
        EXPECT_EQ(ctrl->GetLineText(2, 100), "ef\r");
        // The last line is empty, after the final paragraph end.
        EXPECT_EQ(ctrl->LineIndex(3), 9);
        EXPECT_EQ(ctrl->GetLineText(3, 100), "");
        EXPECT_EQ(ctrl->LineLength(9), 0);
        expectConsistentLines(*ctrl);
    }
}

// Unwrapped, the lines come from where the soft breaks stand, which edits
// before, of and after them move, and which an RTF load and a streamed-in
// selection bring.
TEST(RichEditLines, UnwrappedSoftBreaksFollowEditsAndLoads) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetTargetDevice(nullptr, 1);
    ctrl->SetWindowText("ab\x0b" "cd\r\nef");
    struct Edit {
        long from, to;
        const char* text;
        int lines;
    } edits[] = {
        {0, 0, "x\x0b", 4},          // "x|ab|cd/ef": a break before the others
        {4, 5, "", 3},               // the break after "ab" removed
        {9, 9, "\x0bgh\r\n\x0b", 6},  // breaks at the end, one on a line of its own
    };
    for (const Edit& e : edits) {
        ctrl->SetSel(e.from, e.to);
        ctrl->ReplaceSel(e.text, TRUE);
        EXPECT_EQ(ctrl->GetLineCount(), e.lines) << e.text;
        expectConsistentLines(*ctrl);
    }
    EXPECT_EQ(ctrl->GetLineText(1, 100), "abcd\r");
    EXPECT_EQ(ctrl->LineFromChar(10), 3);  // "gh", after the break at 9

    test::streamIn(*ctrl, SF_RTF, "{\\rtf1 a\\line b\\par c\\line}");
    EXPECT_EQ(ctrl->GetLineCount(), 4);
    expectConsistentLines(*ctrl);
    ctrl->SetSel(1, 1);
    test::streamIn(*ctrl, SF_TEXT | SFF_SELECTION, "\x0b" "z");
    EXPECT_EQ(ctrl->GetLineText(1, 100), "z\x0b");
    expectConsistentLines(*ctrl);
}

TEST(RichEditLines, GetLineCutsAtTheLimitOnACharacterBoundary) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText(sjis("あいう") + "\r\nx");
    char buf[16] = {};
    EXPECT_EQ(ctrl->GetLine(0, buf, 5), 4);
    EXPECT_EQ(std::string(buf, 4), sjis("あい"));
    EXPECT_EQ(ctrl->GetLine(0, buf, 7), 7);
    EXPECT_EQ(std::string(buf, 7), sjis("あいう") + "\r");
    EXPECT_EQ(ctrl->GetLine(5, buf, 16), 0);
}

TEST(RichEditLines, CaretLineAndScrolling) {
    auto ctrl = test::makeRichEdit(300, 200);
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    ctrl->SetWindowText(text);
    ctrl->SetSel(ctrl->LineIndex(42) + 2, ctrl->LineIndex(42) + 2);
    EXPECT_EQ(ctrl->LineIndex(-1), ctrl->LineIndex(42));
    EXPECT_EQ(ctrl->LineLength(-1), 7);

    ctrl->SetSel(0, 0);
    EXPECT_EQ(ctrl->GetFirstVisibleLine(), 0);
    ctrl->LineScroll(10);
    EXPECT_EQ(ctrl->GetFirstVisibleLine(), 10);
    ctrl->LineScroll(-3);
    EXPECT_EQ(ctrl->GetFirstVisibleLine(), 7);
    // Positions above the view have negative client coordinates.
    EXPECT_LT(ctrl->PosFromChar(0).y, 0);
    EXPECT_LE(std::abs(ctrl->PosFromChar(ctrl->LineIndex(7)).y), 4);
    // The position after the last character has a place too.
    EXPECT_GT(ctrl->PosFromChar(ctrl->GetTextLength()).y, ctrl->PosFromChar(ctrl->LineIndex(99)).y);
}

TEST(RichEditScroll, ScrollCodesAndRanges) {
    auto ctrl = test::makeRichEdit(300, 200);
    int lo = -1, hi = -1;
    ctrl->SetWindowText("short");
    ctrl->GetScrollRange(1, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100) << "an axis that cannot scroll reports 0..100";

    std::string text;
    for (int i = 0; i < 200; ++i) text += "row\r\n";
    ctrl->SetWindowText(text);
    ctrl->GetScrollRange(1, &lo, &hi);
    EXPECT_GT(hi, 1000);
    ctrl->OnVScroll(1, 0);
    int line = ctrl->GetScrollPos(1);
    EXPECT_GT(line, 0);
    ctrl->OnVScroll(3, 0);
    EXPECT_GT(ctrl->GetScrollPos(1), line + 100);
    ctrl->OnVScroll(4, 250);
    EXPECT_EQ(ctrl->GetScrollPos(1), 250);
    ctrl->OnVScroll(8, 0);
    EXPECT_EQ(ctrl->GetScrollPos(1), 250);
    EXPECT_EQ(ctrl->SetScrollPos(1, 40), 250);
    EXPECT_EQ(ctrl->GetScrollPos(1), 40);
    ctrl->OnVScroll(6, 0);
    EXPECT_EQ(ctrl->GetScrollPos(1), 0);
}

}  // namespace
