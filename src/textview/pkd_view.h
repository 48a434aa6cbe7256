#pragma once
// CPkdView: the text pane. This first form is the shell the frame needs: a
// pane attached to the document as the third view, with the commands it
// takes over while it is the active view (the list-display step with its
// own adjustment, and the jump commands that hand the focus back to the
// list). The text, tables, pictures and media come with their own work.

#include "doc/doc_view.h"
#include "platform/ui/view.h"

class CPkdDoc;

class CPkdView : public platform::ui::View, public doc::DocView {
    Q_OBJECT
public:
    explicit CPkdView(CPkdDoc& doc, QWidget* parent = nullptr);
    ~CPkdView() override;

    void OnUpdate() override;
    void OnDraw(platform::ui::DeviceContext& dc) override;

    // Command 32827 in the text pane: with Shift held a list_split of 0 to 3
    // becomes 4 and 10 to 13 becomes 14 (the single-list side roads); without
    // it 4 to 8 become 0 and values above 13 become 10; then the frame steps.
    void OnListDisplay();
    // Commands 32842 to 32844 here: the focus goes back to the list pane of
    // focus_side; no jump.
    void OnJumpBack();

private:
    CPkdDoc& m_doc;
};
