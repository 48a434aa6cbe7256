#pragma once
// CPkdView: the text pane, a window over the rich-edit control it fills
// with the document's content. The pane owns its model (TextPaneModel, the
// command target and the update logic) and serves it as its TextControl;
// it is the document's third view and forwards the update, its timers and
// its window events to the model.

#include "doc/doc_view.h"
#include "platform/ui/view.h"
#include "textview/text_control.h"
#include "textview/text_pane_model.h"
#include "textview/ui/picture_layer.h"

class CPkdDoc;

class QScrollBar;

namespace platform::ui {
class CRichEditCtrl;
}

class CPkdView : public platform::ui::View,
                 public doc::DocView,
                 public textview::TextControl,
                 public textview::ImageWindow {
    Q_OBJECT
public:
    explicit CPkdView(CPkdDoc& doc, QWidget* parent = nullptr);
    ~CPkdView() override;

    TextPaneModel& model() { return m_model; }
    platform::ui::CRichEditCtrl& control() { return *m_edit; }
    const platform::CommandTarget& Commands() const override { return m_model; }
    // Runs once by itself after the pane is first shown (see showEvent).
    void OnInitialUpdate() { m_model.OnInitialUpdate(); }
    void OnUpdate() override { m_model.OnUpdate(); }
    void OnTimer(int nIDEvent) override;
    void OnSize(unsigned nType, int cx, int cy) override;
    void OnSetFocus() override;

    // --- textview::TextControl
    void SetWindowText(std::string_view sjis) override;
    long GetTextLength() const override;
    void SetSel(long cpMin, long cpMax) override;
    void GetSel(long& cpMin, long& cpMax) const override;
    void ReplaceSel(std::string_view sjis, bool canUndo) override;
    void HideSelection(bool hide) override;
    void StreamInRtf(const textview::StreamSource& source, bool selection) override;
    std::string StreamOutRtf() const override;
    int GetLineCount() const override;
    int LineIndex(int line) const override;
    long LineFromChar(long pos) const override;
    std::string GetLine(int line, int maxBytes) const override;
    int GetFirstVisibleLine() const override;
    void LineScroll(int lines, int chars) override;
    bool GetModify() const override;
    void SetModify(bool modified) override;
    void EmptyUndoBuffer() override;
    void SetUndoLimit(int limit) override;
    void SetWrapToWindow(bool wrap) override;
    bool IsWrapToWindow() const override;
    void SetRedraw(bool redraw) override;
    void SetAutoWordSelection(bool on) override;
    void SetTextFont(const textview::TextFont& font) override;
    void SetParagraphFormat(const textview::ParagraphFormat& format) override;
    std::vector<int> TabStopsAt(long pos, bool* defaultTabs) const override;
    textview::ParagraphFormat LineSpacingAt(long pos) const override;
    int CharHeightAt(long pos) const override;
    void SetBackgroundColor(COLORREF color) override;
    void SetRangeColor(long from, long to, COLORREF color) override;
    void SetRangeUnderline(long from, long to, bool underline) override;
    bool UnderlinedAt(long pos) const override;
    void RelayoutWholeText() override;
    void MarkWideBlanks(long from, long to, bool show, bool singleByte) override;
    std::string GetTextRange(long from, long to) const override;
    long FindText(long from, long to, std::string_view sjis, bool matchCase, bool wholeWord,
                  long* matchEnd) const override;
    void SetTimer(int id, int elapseMs) override { Window::SetTimer(id, elapseMs); }
    void KillTimer(int id) override { Window::KillTimer(id); }
    void SetMainCaption(std::string_view sjis) override;
    void ShowWaitCursor(bool show) override;

    // --- textview::ImageWindow
    bool CreateDisplayBitmap(std::span<const unsigned char> rows, const BitmapInfo& info) override;
    bool HasDisplayBitmap() const override { return !m_picture.empty(); }
    void ReleaseDisplayBitmap() override { m_picture.clear(); }
    void PaintImage(const textview::ImagePaint& paint) override;
    int WindowWidth() const override { return width(); }
    int ScrollPosition(bool vertical) const override;
    void SetScrollPosition(bool vertical, int pos) override;

protected:
    // Left clicks and keys of the control reach the model after the
    // control placed the caret; a table's double click stays here.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Scroll bar actions of the control reach the model as the pane's
    // scroll handlers, with the Windows scroll codes.
    void WatchScrollBar(QScrollBar* bar, bool vertical);

    CPkdDoc& m_doc;
    platform::ui::CRichEditCtrl* m_edit;  // owned by this widget
    TextPaneModel m_model;
    textview::ui::PictureLayer m_picture;
    int m_waitCursors = 0;
    bool m_initialUpdateQueued = false;
    bool m_forwarding = false;  // an event on its way to the control
};
