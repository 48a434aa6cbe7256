// Default key processing, the caret of our own, the paint hook, selection
// hiding, the background colour and the framework edit commands of the
// rich-edit control, on the real widget.
#include "rich_edit_test_support.h"

#include "platform/vk_codes.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace platform;
using platform::ui::CRichEditCtrl;
using test::sjis;

// Reads the selection afresh on each call, so an expectation sees the state after the last key and
// not a copy taken earlier.
CHARRANGE selection(const CRichEditCtrl& ctrl) {
    CHARRANGE cr;
    ctrl.GetSel(cr);
    return cr;
}

TEST(RichEditKeys, NavigationHonoursTheModifiersTheCallerSupplies) {
    auto ctrl = test::makeRichEdit();
    // With wrapping off the three paragraphs are three lines: "first line" starts at 0, "second"
    // at 11 and "third" at 18.
    ctrl->SetTargetDevice(nullptr, 1);
    ctrl->SetWindowText("first line\r\nsecond\r\nthird");
    ctrl->SetSel(2, 2);
    ctrl->SendKey(VK_END, false, false);
    EXPECT_EQ(selection(*ctrl).cpMin, 10);
    // Shift keeps the anchor at 10, where End had put the caret, and moves the other end to 0.
    ctrl->SendKey(VK_HOME, true, false);
    EXPECT_EQ(selection(*ctrl).cpMin, 0);
    EXPECT_EQ(selection(*ctrl).cpMax, 10);
    ctrl->SendKey(VK_DOWN, true, false);
    EXPECT_EQ(ctrl->LineFromChar(-1), 1);
    EXPECT_GT(selection(*ctrl).cpMax - selection(*ctrl).cpMin, 0);
    ctrl->SendKey(VK_END, false, true);
    EXPECT_EQ(selection(*ctrl).cpMin, ctrl->GetTextLength());
    // The whole text fits in the view, so one page up from the last line reaches the first.
    ctrl->SendKey(VK_PRIOR, false, false);
    EXPECT_EQ(ctrl->LineFromChar(-1), 0);
    ctrl->SendKey(VK_RIGHT, true, true);
    EXPECT_GT(selection(*ctrl).cpMax, selection(*ctrl).cpMin);
}

TEST(RichEditKeys, InsertTogglesOverwriteModeForTypingIncludingDoubleByte) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("abcd");
    ctrl->SetSel(0, 0);
    ctrl->SendKey(VK_INSERT, false, false);
    // Overwriting goes by characters, not bytes: the two bytes of the second character replace "b"
    // alone, so "cd" stays.
    ctrl->SendChars("X" + sjis("あ"));
    EXPECT_EQ(ctrl->GetWindowText(), "X" + sjis("あ") + "cd");
    ctrl->SendKey(VK_INSERT, false, false);
    ctrl->SendChars("Y");
    EXPECT_EQ(ctrl->GetWindowText(), "X" + sjis("あ") + "Ycd");
    ctrl->SendKey(VK_RETURN, true, false);
    // X, the double-byte character and Y hold positions 0 to 2, so the break typed at the caret is
    // at 3.
    EXPECT_EQ(ctrl->GetTextRange(3, 4), "\x0b") << "Shift+Enter is a soft line break";
}

TEST(RichEditPaint, CaretOfOurOwnAndThePaintHookDrawOnTheControl) {
    auto ctrl = test::makeRichEdit(300, 120);
    ctrl->CreateCaret(6, 12, false);
    ctrl->SetWindowText("abc");
    ctrl->SetSel(1, 1);
    POINT caret = ctrl->PosFromChar(1);
    POINT mark = ctrl->PosFromChar(0);
    // The mark is drawn 40 pixels below the text, so that neither glyphs nor the caret can cover
    // the pixel sampled at its centre.
    ctrl->SetPaintHook([&](QPainter& p) { p.fillRect(QRect(mark.x, mark.y + 40, 10, 10), Qt::red); });
    for (bool grey : {false, true}) {
        ctrl->CreateCaret(6, 12, grey);
        ctrl->ShowCaret();
        QImage shot = ctrl->viewport()->grab().toImage();
        QColor want = grey ? QColor(Qt::gray) : QColor(Qt::black);
        // The sample is 4 pixels into the 6 wide caret, clear of a thin caret drawn at the left
        // edge, which is tested separately below.
        EXPECT_EQ(shot.pixelColor(caret.x + 4, caret.y + 8), want) << grey;
        EXPECT_EQ(shot.pixelColor(mark.x + 5, mark.y + 45), QColor(Qt::red));
        ctrl->HideCaret();
        shot = ctrl->viewport()->grab().toImage();
        EXPECT_NE(shot.pixelColor(caret.x + 4, caret.y + 8), want);
        // Qt's own caret stays off, also in a newly loaded text.
        EXPECT_NE(shot.pixelColor(caret.x, caret.y + 8), QColor(Qt::black));
    }
}

TEST(RichEditPaint, HiddenSelectionAndBackgroundColour) {
    auto ctrl = test::makeRichEdit(300, 120);
    ctrl->SetWindowText("selected text");
    // The return value is the colour before the call, white in a new control.
    EXPECT_EQ(ctrl->SetBackgroundColor(FALSE, RGB(0, 0, 255)), RGB(255, 255, 255));
    ctrl->SetSel(0, -1);
    POINT p = ctrl->PosFromChar(1);
    // Samples near the top of the line at the second character; any colour but the blue background
    // counts as highlight.
    auto highlighted = [&] {
        QImage shot = ctrl->viewport()->grab().toImage();
        return shot.pixelColor(p.x, p.y + 2) != QColor(0, 0, 255);
    };
    EXPECT_TRUE(highlighted());
    ctrl->HideSelection(TRUE);
    EXPECT_FALSE(highlighted());
    // Nothing selects again in between, so hiding must have kept the selection itself.
    ctrl->HideSelection(FALSE);
    EXPECT_TRUE(highlighted());
    QImage shot = ctrl->viewport()->grab().toImage();
    // This point is far from the text: the colour fills the whole view, not just the lines.
    EXPECT_EQ(shot.pixelColor(250, 100), QColor(0, 0, 255));
}

TEST(RichEditCommands, FrameworkEditCommandsAndOptions) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("ab");
    // The ids are told apart by their effect: this one selects everything, 57634 and 57637 copy
    // and paste, 57643 undoes the paste and 57635 removes the selection.
    EXPECT_TRUE(ctrl->OnEditCommand(57642));
    EXPECT_EQ(selection(*ctrl).cpMax, 2);
    EXPECT_TRUE(ctrl->OnEditCommand(57634));
    ctrl->SetSel(2, 2);
    EXPECT_TRUE(ctrl->OnEditCommand(57637));
    EXPECT_EQ(ctrl->GetWindowText(), "abab");
    EXPECT_TRUE(ctrl->OnEditCommand(57643));
    EXPECT_EQ(ctrl->GetWindowText(), "ab");
    ctrl->SetSel(0, 1);
    EXPECT_TRUE(ctrl->OnEditCommand(57635));
    EXPECT_EQ(ctrl->GetWindowText(), "b");
    // A command the control does not handle returns false.
    EXPECT_FALSE(ctrl->OnEditCommand(57636));

    EXPECT_EQ(ctrl->SetOptions(ECOOP_SET, ECO_AUTOWORDSELECTION), ECO_AUTOWORDSELECTION);
    // The call returns the options after the change, so toggling the one option that is set leaves
    // 0.
    EXPECT_EQ(ctrl->SetOptions(ECOOP_XOR, ECO_AUTOWORDSELECTION), 0u);
}

}  // namespace
