#pragma once
// CFlistView: one of the two file-list panes: the window over the list's
// Qt-free model (FlistModel holds the entries, reading, filters, order and
// rebuild). This form draws the background and folder line and steps the
// layout on F11; the list's drawing, keys and mouse come with their own work.

#include "filelist/flist_model.h"
#include "platform/ui/view.h"

class CPkdDoc;

class CFlistView : public platform::ui::View, public FlistModel {
    Q_OBJECT
public:
    // `paneId` is the splitter child id (list1_pane_id or list2_pane_id).
    CFlistView(CPkdDoc& doc, int paneId, QWidget* parent = nullptr);
    ~CFlistView() override;

    using FlistModel::GetDlgCtrlID;
    // 1 for list pane 1, 2 for list pane 2, by the document's pane ids.
    int Side() const;

    void OnUpdate() override;
    void OnDraw(platform::ui::DeviceContext& dc) override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;

    // The model's window hooks (flist_view_hooks.cpp).
    void DrawListFrame(int active) override;
    void DrawListRows(int active) override;
    void SetFrameTitle(const std::string& title) override;
    void ShowWaitCursor(bool on) override;
    void UpdateToolbarButtons(int kind, int source, int focus) override;
    void OnListDisplay() override;
    void OnSideDisplay() override;
    RECT DesktopRect() const override;
    void PlaceFrameWindow(const RECT& frame) override;
    RECT WindowRect() const override;
};
