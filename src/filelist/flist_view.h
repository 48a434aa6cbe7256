#pragma once
// CFlistView: one of the two file-list panes. This first form is the shell
// the frame needs: a pane with its child id (by which it learns its side),
// attached to the document as a view, drawing its background and folder
// line, and stepping the layout on F11. Reading, drawing and the commands
// of the lists come with their own work.

#include "doc/doc_view.h"
#include "platform/ui/view.h"

class CPkdDoc;

class CFlistView : public platform::ui::View, public doc::DocView {
    Q_OBJECT
public:
    // `paneId` is the splitter child id (list1_pane_id or list2_pane_id).
    CFlistView(CPkdDoc& doc, int paneId, QWidget* parent = nullptr);
    ~CFlistView() override;

    int GetDlgCtrlID() const { return m_paneId; }
    // 1 for list pane 1, 2 for list pane 2, by the document's pane ids.
    int Side() const;

    void OnUpdate() override;
    void OnDraw(platform::ui::DeviceContext& dc) override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;

private:
    CPkdDoc& m_doc;
    int m_paneId;
};
