#pragma once
// CPkdView: the text pane, a window over the rich-edit control it fills
// with the document's content. The pane owns its model (TextPaneModel, the
// command target and the update logic) and serves it as its TextControl;
// it is the document's third view and forwards the update, its timers and
// its window events to the model.

#include "doc/doc_view.h"
#include "platform/ui/media_player.h"
#include "platform/ui/view.h"
#include "textview/text_control.h"
#include "textview/text_pane_model.h"
#include "textview/ui/picture_layer.h"

#include <QCursor>

#include <map>
#include <optional>
#include <memory>

class CPkdDoc;

class QInputMethodEvent;
class QKeyEvent;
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
    // --- the keyboard and the right button (pkd_view_keys.cpp)
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override { m_model.OnKeyDown(nChar, nRepCnt, nFlags); }
    void OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override { m_model.OnKeyUp(nChar, nRepCnt, nFlags); }
    void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override { m_model.OnChar(nChar, nRepCnt, nFlags); }
    void OnRButtonDown(unsigned nFlags, POINT point) override { m_model.OnRButtonDown(nFlags, point); }
    void OnRButtonUp(unsigned nFlags, POINT point) override { m_model.OnRButtonUp(nFlags, point); }
    void OnActivateView(BOOL activate) override { m_model.OnActivateView(activate != FALSE); }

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
    long ReadLine(int line, int maxBytes, std::string* bytes) const override;
    unsigned long TextVersion() const override;
    int GetFirstVisibleLine() const override;
    void LineScroll(int lines, int chars) override;
    bool GetModify() const override;
    void SetModify(bool modified) override;
    void EmptyUndoBuffer() override;
    void SetUndoLimit(int limit) override;
    bool CanUndo() const override;
    bool CanRedo() const override;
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
    void DefaultKeyDown(unsigned vk, bool shift, bool ctrl) override;
    void DefaultChar(unsigned ch) override;
    textview::CharFormat GetSelectionCharFormat() const override;
    void SetSelectionCharFormat(const textview::CharFormat& format) override;
    void ChangeSelectionCharFormat(const textview::CharFormatChange& change) override;
    int SelectionOffsetTwips() const override;
    std::string GetTextRange(long from, long to) const override;
    bool EditCommand(int id) override;
    int TrackPopupMenu(const std::vector<textview::PopupRow>& rows, POINT screen) override;
    long FindText(long from, long to, std::string_view sjis, bool matchCase, bool wholeWord,
                  long* matchEnd) const override;
    void SetTimer(int id, int elapseMs) override { Window::SetTimer(id, elapseMs); }
    void KillTimer(int id) override { Window::KillTimer(id); }
    void SetMainCaption(std::string_view sjis) override;
    void ShowWaitCursor(bool show) override;
    // The mouse in the pane: positions and rectangles in pixels, the
    // capture, the cursors, and the mouse event in hand handed on.
    POINT PosFromChar(long pos) const override;
    RECT ControlClientRect() const override;
    RECT PaneScreenRect() const override;
    RECT FrameScreenRect() const override;
    RECT StatusItemRect(int pane) const override;
    int ScrollLimit(bool vertical) const override;
    void Scroll(bool vertical, int code, int pos) override;
    void SetMouseCapture(bool capture) override;
    void SetPaneCursor(int id) override;
    void DefaultMouseEvent() override;
    void SimulateLeftClick(POINT point) override;
    bool InsertDib(std::string_view dib) override;
    std::string CopySelectionPicture() override;
    void SetRangeBackColor(long from, long to, COLORREF color) override;
    COLORREF BackColorAt(long pos) const override;
    // Printing (pkd_view_print.cpp): the control's format range on the
    // printer, the display bitmap on a printer page.
    long PrintRange(platform::PrintDC& dc, long from, long to, const RECT& rect, const RECT& page) override;
    SIZE DisplayBitmapSize() const override;
    void PrintDisplayBitmap(platform::PrintDC& dc, const RECT& dest) override;
    std::unique_ptr<platform::DrawingSurface> CreateDrawingSurface(int width, int height) override;
    void SetOverlayPictures(std::vector<textview::OverlayPicture> pictures) override;
    void SetFrameMark(std::optional<textview::FrameMark> mark) override;
    void PrintOverlayPictures(platform::PrintDC& dc, POINT origin) override;

    // --- textview::ImageWindow
    bool CreateDisplayBitmap(std::span<const unsigned char> rows, const BitmapInfo& info) override;
    bool HasDisplayBitmap() const override { return !m_picture.empty(); }
    std::vector<unsigned char> ReadDisplayBitmap(BitmapInfo& info) const override { return m_picture.readRows(info); }
    void ReleaseDisplayBitmap() override { m_picture.clear(); }
    void PaintImage(const textview::ImagePaint& paint) override;
    int WindowWidth() const override { return width(); }
    int ScrollPosition(bool vertical) const override;
    void SetScrollPosition(bool vertical, int pos) override;

protected:
    // The control's left button, moves and wheel turns reach the model,
    // which hands them to the control where it does not take them; keys
    // reach the model after the control placed the caret; a double click
    // stays with the model.
    bool eventFilter(QObject* watched, QEvent* event) override;
    BOOL OnMouseWheel(unsigned nFlags, short zDelta, POINT point) override;
    // A key the control did not take while it had it from the pane goes no
    // further: the pane already handled it.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Scroll bar actions of the control reach the model as the pane's
    // scroll handlers, with the Windows scroll codes.
    void WatchScrollBar(QScrollBar* bar, bool vertical);
    // true when the model took the viewport's mouse event.
    bool MouseEvent(QEvent* event);

    CPkdDoc& m_doc;
    platform::ui::CRichEditCtrl* m_edit;  // owned by this widget
    TextPaneModel m_model;
    // The pane's media devices; their video windows are its children.
    std::unique_ptr<platform::ui::QtMediaControl> m_media;
    textview::ui::PictureLayer m_picture;
    // The marker pictures over the text: each picture and its rectangle in
    // pixels from the text's first character; painted while the model's
    // markers are placed (image_state 60).
    struct Overlay {
        textview::ui::PictureLayer picture;
        QRect rect;
    };
    std::vector<Overlay> m_overlays;
    void PaintOverlayPictures(QPainter& painter) const;
    std::optional<textview::FrameMark> m_frameMark;
    void PaintFrameMark(QPainter& painter) const;
    int m_waitCursors = 0;
    bool m_initialUpdateQueued = false;
    bool m_forwarding = false;  // an event on its way to the control
    QEvent* m_eventInHand = nullptr;  // the mouse event the model handles
    std::map<int, QCursor> m_cursors;  // made on first use
    // pkd_view_keys.cpp: the control's keys, characters, input method
    // text and right button go through the window layer (the menu bar's
    // Alt keys, the modifiers released when the focus leaves) to the
    // model; true when the event was taken.
    bool RouteInput(QObject* watched, QEvent* event);
    void RouteInputMethod(QInputMethodEvent* event);
    // Hands `event` to the control as its own input.
    void ForwardToControl(QEvent* event);
    // The keyboard's event the pane is handling, until it reached the
    // control; the input method's character being typed.
    QKeyEvent* m_keyInHand = nullptr;
    QString m_textInHand;
    bool m_inputInHand = false;  // a key event or input method text is being handled
    unsigned m_leadByte = 0;  // a lead byte typed without an event in hand
};
