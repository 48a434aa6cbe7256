#pragma once
// CFlistView: one of the two file-list panes: the window over the list's
// Qt-free model (FlistModel holds the entries, reading, filters, order,
// rebuild, the list commands and the input handlers). The window owns the
// model, forwards its events to it and serves the model's window requests:
// the drawing of the path bar, title row and entry rows into the backing
// image (flist_view_draw.cpp), the context menu, the clipboard, the input
// box and dragging files out and in as text/uri-list (flist_view_hooks.cpp).
// The window is the document's view: the update reaches the model through it.

#include "filelist/flist_model.h"
#include "filelist/list_window.h"
#include "platform/ui/view.h"

#include <QFont>

class CPkdDoc;
class QScrollBar;

class CFlistView : public platform::ui::View, public doc::DocView, private filelist::ListWindow {
    Q_OBJECT
public:
    // `paneId` is the splitter child id (list1_pane_id or list2_pane_id).
    CFlistView(CPkdDoc& doc, int paneId, QWidget* parent = nullptr);
    ~CFlistView() override;

    FlistModel& model() { return m_model; }
    const FlistModel& model() const { return m_model; }
    int GetDlgCtrlID() const { return m_model.GetDlgCtrlID(); }
    // 1 for list pane 1, 2 for list pane 2, by the document's pane ids.
    int Side() const;

    // The document's view update: the model's rebuild, then a redraw.
    void OnUpdate() override;

    // --- The window layer's handlers, forwarded to the model ---
    void OnActivateView(BOOL activate) override;
    const platform::CommandTarget& Commands() const override { return m_model; }
    void OnSize(unsigned nType, int cx, int cy) override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    void OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    void OnLButtonDown(unsigned nFlags, POINT point) override;
    void OnLButtonUp(unsigned nFlags, POINT point) override;
    void OnLButtonDblClk(unsigned nFlags, POINT point) override;
    void OnRButtonDown(unsigned nFlags, POINT point) override;
    // Column dragging and edge tracking; the pointer over a draggable
    // column edge takes the resize shape.
    void OnMouseMove(unsigned nFlags, POINT point) override;
    BOOL OnMouseWheel(unsigned nFlags, short zDelta, POINT point) override;
    // The pane's timers (key-macro waits and the run command's second start).
    void OnTimer(int nIDEvent) override { m_model.OnTimer(nIDEvent); }
    void OnDraw(platform::ui::DeviceContext& dc) override;

protected:
    // Skips the paints the frame asks to skip after a resize (paint_skip).
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Wheel turns over the scroll bar go the focused list's way.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The scroll bar (flist_view_scroll_bar.cpp) and the area left of it
    // that the list draws in.
    void CreateScrollBar();
    int ScrollBarWidth() const;
    RECT ListClientRect() const;
    void PlaceScrollBar(int cx, int cy);
    void SyncScrollBar();
    // The entry rows' font; sets the model's row height: the settings'
    // height for the row size, raised to the font's line height so that
    // the row below covers no descender or underscore.
    QFont TakeRowFont();
    void PaintFrame(platform::ui::DeviceContext& dc, int active);
    void PaintRows(platform::ui::DeviceContext& dc, int active);
    // The model's window requests (flist_view_hooks.cpp).
    void DrawListFrame(int active) override;
    void DrawListRows(int active) override;
    void SetFrameTitle(const std::string& title) override;
    void ShowWaitCursor(bool on) override;
    RECT DesktopRect() const override;
    RECT WindowRect() const override;
    int TrackPopupMenu(const std::vector<filelist::MenuRow>& rows, POINT screen) override;
    void SetClipboardText(const std::string& sjis) override;
    bool AskText(const std::string& prompt, std::string& text) override;
    void StartFileDrag(const std::vector<std::string>& paths) override;
    void StartTimer(int id, int ms) override { SetTimer(id, ms); }
    void StopTimer(int id) override { KillTimer(id); }

    CPkdDoc& m_doc;
    FlistModel m_model;
    QScrollBar* m_scrollBar = nullptr;
};
