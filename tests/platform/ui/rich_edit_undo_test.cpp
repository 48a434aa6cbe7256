// Undo and redo of the rich-edit control: the limit, the steps, and what
// empties the buffer.
#include "rich_edit_test_support.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::CRichEditCtrl;

// Exercises undo and redo through the control's own calls, with a new control for each test. Edits
// go through appendStep, which puts the caret behind the last character and replaces that empty
// selection with undo allowed, so one call adds one step. The tests then walk back and forth with
// Undo and Redo and compare the text with what CanUndo and CanRedo answer. The starting text is
// set before the first step, because SetWindowText itself empties the buffer.
void appendStep(CRichEditCtrl& ctrl, const std::string& s) {
    ctrl.SetSel(ctrl.GetTextLength(), ctrl.GetTextLength());
    ctrl.ReplaceSel(s, TRUE);
}

TEST(RichEditUndo, NoMoreStepsThanTheLimitEitherWay) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("0");
    ctrl->SetUndoLimit(3);
    // Five steps against a limit of 3 push out the two oldest, so "1" and "2" can no longer be
    // undone. Undoing takes off "5", "4" and "3", which leaves "012".
    for (const char* s : {"1", "2", "3", "4", "5"}) appendStep(*ctrl, s);
    int undone = 0;
    while (ctrl->Undo()) ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(ctrl->GetWindowText(), "012");
    EXPECT_FALSE(ctrl->CanUndo());
    int redone = 0;
    while (ctrl->Redo()) ++redone;
    EXPECT_EQ(redone, 3);
    EXPECT_EQ(ctrl->GetWindowText(), "012345");
    EXPECT_FALSE(ctrl->CanRedo());
}

TEST(RichEditUndo, FormatStepsUndoInOrderAndANewEditDropsRedo) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("ab");
    ctrl->SetUndoLimit(500);
    appendStep(*ctrl, "c");
    ctrl->SetSel(0, 3);
    CHARFORMAT2 bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    ctrl->SetSelectionCharFormat(bold);
    // The buffer now holds three steps: the insertion of "c", the bold over "abc", and the
    // insertion of "d". The two undos below take back "d" and the bold, so the text keeps its "c".
    appendStep(*ctrl, "d");
    ASSERT_TRUE(ctrl->Undo());
    ASSERT_TRUE(ctrl->Undo());
    CHARFORMAT2 cf;
    // Moving the selection to query the format is no edit: the redo steps are still there
    // afterwards.
    ctrl->SetSel(0, 3);
    ctrl->GetSelectionCharFormat(cf);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
    EXPECT_EQ(ctrl->GetWindowText(), "abc");
    EXPECT_TRUE(ctrl->CanRedo());
    // Redo still held the bold and "d" here. After the new edit the history is "c" then "x", so
    // two undos reach "ab".
    appendStep(*ctrl, "x");
    EXPECT_FALSE(ctrl->CanRedo());
    ASSERT_TRUE(ctrl->Undo());
    ASSERT_TRUE(ctrl->Undo());
    EXPECT_EQ(ctrl->GetWindowText(), "ab");
}

TEST(RichEditUndo, ReplacingTheWholeTextIsOneStep) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("one\r\ntwo\r\nthree");
    ctrl->SetSel(0, -1);
    // Replacing a selection both removes and inserts, but one Undo has to bring back the old text
    // and leave nothing more to undo. The control holds a CR LF as a single CR, which is why the
    // restored text has bare CRs.
    ctrl->ReplaceSel("ONE\r\nTWO\r\nTHREE", TRUE);
    ASSERT_TRUE(ctrl->Undo());
    EXPECT_EQ(ctrl->GetWindowText(), "one\rtwo\rthree");
    EXPECT_FALSE(ctrl->CanUndo());
}

TEST(RichEditUndo, WhatEmptiesTheBuffer) {
    auto ctrl = test::makeRichEdit();
    // The entry that sets the limit to 0 must stay last: the check after the loop relies on that
    // limit still being in force.
    const std::pair<const char*, void (*)(CRichEditCtrl&)> emptiers[] = {
        {"EmptyUndoBuffer", [](CRichEditCtrl& c) { c.EmptyUndoBuffer(); }},
        {"SetWindowText", [](CRichEditCtrl& c) { c.SetWindowText("x"); }},
        {"ReplaceSel without undo", [](CRichEditCtrl& c) { c.ReplaceSel("y", FALSE); }},
        {"whole stream in", [](CRichEditCtrl& c) { test::streamIn(c, SF_RTF, "{\\rtf1 z}"); }},
        {"limit 0", [](CRichEditCtrl& c) { c.SetUndoLimit(0); }},
    };
    for (const auto& [name, empty] : emptiers) {
        // Gives each round the same start: the limit is raised before the step is added, and
        // SetWindowText drops whatever the round before left behind.
        ctrl->SetUndoLimit(100);
        ctrl->SetWindowText("base");
        appendStep(*ctrl, "+");
        ASSERT_TRUE(ctrl->CanUndo()) << name;
        empty(*ctrl);
        EXPECT_FALSE(ctrl->CanUndo()) << name;
        EXPECT_FALSE(ctrl->Undo()) << name;
    }
    appendStep(*ctrl, "after limit 0");
    EXPECT_FALSE(ctrl->CanUndo());
}

}  // namespace
