#pragma once
// The text pane's Qt-free core and command target. This first form holds
// the commands the pane takes over while it is the active view: the
// list-display step with its own adjustment, and the jump commands that
// hand the focus back to the list. The text, tables, pictures and media
// come with their own work.

#include "platform/command_target.h"

class CPkdDoc;

class TextPaneModel : public platform::CommandTarget {
public:
    explicit TextPaneModel(CPkdDoc& doc);

    // The list-display command in the text pane: with Shift held a
    // list_split of 0 to 3 becomes 4 and 10 to 13 becomes 14 (the
    // single-list side roads); without it 4 to 8 become 0 and values above
    // 13 become 10; then the frame steps.
    void OnListDisplay();
    // The jump commands here: the focus goes back to the list pane of
    // focus_side; no jump.
    void OnJumpBack();

private:
    CPkdDoc& m_doc;
};
