/*
 * Puts a rich-edit control on screen and connects it to the pane's model in both directions.
 * Scroll bar actions, mouse events, timers and size changes arrive here and are passed to m_model;
 * the other methods carry out changes and queries on m_edit, turning plain arguments into the
 * control's format structures. Pictures take a separate path: CreateDisplayBitmap fills m_picture,
 * PaintImage stores how to draw it, and the paint hook draws it over the control's text. The
 * constructor connects all of this before it calls OnCreate, while OnInitialUpdate waits for the
 * event loop after the first show.
 */
#include "textview/ui/pkd_view.h"

#include "doc/pkd_doc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cursors.h"
#include "platform/ui/media_player.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Runs `query` with the selection at [from, to) and gives the user's
// selection back: the control answers format queries for its selection.
template <typename Query>
auto withSelection(platform::ui::CRichEditCtrl& edit, long from, long to, Query query) {
    long a = 0;
    long b = 0;
    edit.GetSel(a, b);
    edit.SetSel(from, to);
    // Held by value, so the answer stays valid when the selection moves back.
    auto result = query();
    edit.SetSel(a, b);
    return result;
}

// Applies the masked attributes of cf to [from, to), which stays selected.
void formatRange(platform::ui::CRichEditCtrl& edit, long from, long to, const CHARFORMAT& cf) {
    edit.SetSel(from, to);
    edit.SetSelectionCharFormat(cf);
}

// The character format (CHARFORMAT or CHARFORMAT2) of the character at pos.
template <typename Format> Format formatAt(platform::ui::CRichEditCtrl& edit, long pos) {
    return withSelection(edit, pos, pos + 1, [&edit] {
        Format cf;
        edit.GetSelectionCharFormat(cf);
        return cf;
    });
}

// Marks the characters this pane put in for full-width blanks, so that
// only they are turned back and a box the text holds stays a box.
constexpr int kWideBlankMark = QTextFormat::UserProperty + 12;

// The cookie carries the address of the caller's StreamSource, which must live until StreamIn
// returns. A count of 0 in *pcb tells the control that the stream has ended.
DWORD readStreamSource(std::uintptr_t cookie, BYTE* buf, long cb, long* pcb) {
    const auto* source = reinterpret_cast<const textview::StreamSource*>(cookie);
    *pcb = (*source)(reinterpret_cast<char*>(buf), cb);
    // 0 means no error to the control; another value would stop the stream.
    return 0;
}

DWORD appendToString(std::uintptr_t cookie, BYTE* buf, long cb, long* pcb) {
    // Appends by count, not up to a NUL, and takes each block whole, so the control has nothing to
    // send again.
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(cb));
    *pcb = cb;
    return 0;
}

// The Windows scroll code of a scroll bar action; -1 for none.
int scrollCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return textview::kScrollLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return textview::kScrollLineDown;
    case QAbstractSlider::SliderPageStepSub: return textview::kScrollPageUp;
    case QAbstractSlider::SliderPageStepAdd: return textview::kScrollPageDown;
    case QAbstractSlider::SliderMove: return textview::kScrollThumbTrack;
    case QAbstractSlider::SliderToMinimum: return textview::kScrollTop;
    case QAbstractSlider::SliderToMaximum: return textview::kScrollBottom;
    // SliderNoAction lands here. The release of the thumb is not an action either; WatchScrollBar
    // reports it from its own signal.
    default: return -1;
    }
}

}  // namespace

// The control is a Qt child of this view, which deletes it. The model is handed *this here, but
// its OnCreate waits until the end of the body, when the control, the media control and the paint
// hook are in place.
CPkdView::CPkdView(CPkdDoc& doc, QWidget* parent)
    : View(parent), m_doc(doc), m_edit(new platform::ui::CRichEditCtrl(this)), m_model(doc, *this) {
    m_media = std::make_unique<platform::ui::QtMediaControl>(this);
    // A plain pointer: m_media keeps the ownership.
    m_model.media_control = m_media.get();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    // Focus given to the pane goes on to the control, where the typing belongs.
    setFocusProxy(m_edit);
    // The right button opens the pane's own menu.
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    WatchScrollBar(m_edit->horizontalScrollBar(), false);
    WatchScrollBar(m_edit->verticalScrollBar(), true);
    // Two filters are needed: key events reach the control itself, mouse events its viewport.
    m_edit->installEventFilter(this);
    m_edit->viewport()->installEventFilter(this);
    // Moves without a button count too: the cursors over a medium.
    m_edit->viewport()->setMouseTracking(true);
    m_doc.AddView(this);
    m_model.SetImageWindow(this);
    // The picture is painted over the control's filler text while the pane
    // holds it; other content clears timer_enabled.
    m_edit->SetPaintHook([this](QPainter& painter) {
        // Scrolled 40 right and 100 down, the picture's corner lies at -40, -100. The overlays and
        // the frame mark are drawn after it and so lie on top.
        if (m_model.timer_enabled == 1) m_picture.paint(painter, -QPoint(ScrollPosition(false), ScrollPosition(true)));
        PaintOverlayPictures(painter);
        PaintFrameMark(painter);
    });
    m_model.OnCreate();
}

bool CPkdView::CreateDisplayBitmap(std::span<const unsigned char> rows, const BitmapInfo& info) {
    // The pixels are copied into the layer's image, so the caller's rows need not outlive the
    // call.
    return m_picture.build(rows, info);
}

void CPkdView::PaintImage(const textview::ImagePaint& paint) {
    m_picture.setPaint(paint);
    // Nothing is drawn here: update() asks for a repaint, and the paint hook then uses the stored
    // values.
    m_edit->viewport()->update();
}

int CPkdView::ScrollPosition(bool vertical) const {
    return (vertical ? m_edit->verticalScrollBar() : m_edit->horizontalScrollBar())->value();
}

void CPkdView::SetScrollPosition(bool vertical, int pos) {
    (vertical ? m_edit->verticalScrollBar() : m_edit->horizontalScrollBar())->setValue(pos);
}

// Override cursors are stacked for the whole application, so the wait cursors this pane still has
// there must be taken off, or they would outlast it.
CPkdView::~CPkdView() {
    m_doc.RemoveView(this);
    while (m_waitCursors > 0) ShowWaitCursor(false);
}

void CPkdView::WatchScrollBar(QScrollBar* bar, bool vertical) {
    // Qt sends this signal after moving sliderPosition() but before value() follows. A thumb drag
    // therefore passes the new position, the line and page steps the value from before the step.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, vertical](int action) {
        const int code = scrollCodeOf(action);
        if (code >= 0) m_model.OnScroll(vertical, code, code == textview::kScrollThumbTrack ? bar->sliderPosition() : bar->value());
    });
    // Letting go of the thumb gives two calls, the final position and then the end of scrolling,
    // in the order Windows sends them.
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, vertical] {
        m_model.OnScroll(vertical, textview::kScrollThumbPosition, bar->value());
        m_model.OnScroll(vertical, textview::kScrollEnded, bar->value());
    });
}

bool CPkdView::eventFilter(QObject* watched, QEvent* event) {
    // DefaultMouseEvent is sending an event to the control; handling it here again would return it
    // to the model instead.
    if (m_forwarding) return View::eventFilter(watched, event);
    // RouteInput gets the first look at every other event, keys included; what it takes never
    // reaches MouseEvent.
    if (RouteInput(watched, event)) return true;
    if (watched == m_edit->viewport() && MouseEvent(event)) return true;
    return View::eventFilter(watched, event);
}

bool CPkdView::MouseEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel) {
        // As any window's: the turn goes to the window with the focus.
        wheelEvent(static_cast<QWheelEvent*>(event));
        // Taken here, so the control does not scroll by itself as well.
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A move carries no button of its own, hence the exception. Presses and releases of the other
    // buttons go on to the usual handling.
    if (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton) return false;
    // The one mouse event whose fate the model's answer decides: false lets the control handle the
    // double click itself.
    if (type == QEvent::MouseButtonDblClick) return m_model.OnLButtonDblClk();
    const unsigned flags = platform::ui::mouseFlags(mouse->buttons(), mouse->modifiers());
    const QPoint at = mouse->position().toPoint();
    const POINT point{at.x(), at.y()};
    // A click the pane makes itself comes while another event is in hand.
    QEvent* const outer = std::exchange(m_eventInHand, event);
    // Press, release and move count as handled whatever the model does. The control sees them only
    // if DefaultMouseEvent is called while m_eventInHand is set.
    if (type == QEvent::MouseButtonPress) {
        m_model.OnLButtonDown(flags, point);
    } else if (type == QEvent::MouseButtonRelease) {
        m_model.OnLButtonUp(flags, point);
    } else {
        // The pane's cursors last until the pointer moves on; then the
        // control's own comes back unless a handler sets one again.
        m_edit->viewport()->setCursor(Qt::IBeamCursor);
        m_model.OnMouseMove(flags, point);
    }
    // Puts back the outer event, so that after a simulated click its handler can still forward the
    // right one.
    m_eventInHand = outer;
    return true;
}

BOOL CPkdView::OnMouseWheel(unsigned nFlags, short zDelta, POINT point) {
    return m_model.OnMouseWheel(nFlags, zDelta, point) != 0 ? TRUE : FALSE;
}

void CPkdView::OnTimer(int nIDEvent) {
    // The base class gets only the timers that the model does not claim.
    if (!m_model.OnTimer(nIDEvent)) View::OnTimer(nIDEvent);
}

void CPkdView::OnSize(unsigned nType, int cx, int cy) {
    View::OnSize(nType, cx, cy);
    // The formatting rectangle reaches past the window so the control never
    // breaks lines at its edge while it does not wrap.
    const int extra = 2000;
    // For an 800 x 600 pane the rectangle is 2800 x 2600 without wrapping and 800 x 2600 with it,
    // so that wrapped lines break at the window's edge.
    m_edit->SetRect(RECT{0, 0, cx + (m_edit->IsWrapToWindow() ? 0 : extra), cy + extra});
    // Comes after SetRect, so the model finds the control already laid out for the new size.
    m_model.OnSize();
}

void CPkdView::OnSetFocus() {
    View::OnSetFocus();
    m_model.OnWindowEvent();
}

void CPkdView::moveEvent(QMoveEvent* event) {
    View::moveEvent(event);
    m_model.OnWindowEvent();
}

void CPkdView::showEvent(QShowEvent* event) {
    View::showEvent(event);
    m_model.OnWindowEvent();
    // The text pane's initial update comes last, after the lists' ones,
    // which the application runs before it shows the frame: the pane runs
    // its own when the event loop first turns after it is shown.
    if (!m_initialUpdateQueued) {
        // Set before the timer runs, so hiding and showing the pane again does not queue a second
        // update. With `this` as the timer's context, Qt drops the call if the view is destroyed
        // first.
        m_initialUpdateQueued = true;
        QTimer::singleShot(0, this, [this] { OnInitialUpdate(); });
    }
}

void CPkdView::SetWindowText(std::string_view sjis) { m_edit->SetWindowText(sjis); }
long CPkdView::GetTextLength() const { return m_edit->GetTextLength(); }
void CPkdView::SetSel(long cpMin, long cpMax) { m_edit->SetSel(cpMin, cpMax); }
void CPkdView::GetSel(long& cpMin, long& cpMax) const { m_edit->GetSel(cpMin, cpMax); }
void CPkdView::ReplaceSel(std::string_view sjis, bool canUndo) { m_edit->ReplaceSel(sjis, canUndo ? TRUE : FALSE); }
void CPkdView::HideSelection(bool hide) { m_edit->HideSelection(hide ? TRUE : FALSE); }

void CPkdView::StreamInRtf(const textview::StreamSource& source, bool selection) {
    EDITSTREAM es;
    // Only the address is passed. That is enough because the control calls back during StreamIn,
    // not after it.
    es.dwCookie = reinterpret_cast<std::uintptr_t>(&source);
    es.pfnCallback = readStreamSource;
    // With SFF_SELECTION the stream replaces the selection, without it the whole text.
    m_edit->StreamIn(SF_RTF | (selection ? SFF_SELECTION : 0u), es);
}

std::string CPkdView::StreamOutRtf() const {
    std::string rtf;
    EDITSTREAM es;
    // The callback appends straight to this local string, which is complete when StreamOut
    // returns.
    es.dwCookie = reinterpret_cast<std::uintptr_t>(&rtf);
    es.pfnCallback = appendToString;
    m_edit->StreamOut(SF_RTF, es);
    return rtf;
}

int CPkdView::GetLineCount() const { return m_edit->GetLineCount(); }
int CPkdView::LineIndex(int line) const { return m_edit->LineIndex(line); }
long CPkdView::LineFromChar(long pos) const { return m_edit->LineFromChar(pos); }
std::string CPkdView::GetLine(int line, int maxBytes) const { return m_edit->GetLineText(line, maxBytes); }
unsigned long CPkdView::TextVersion() const { return m_edit->TextVersion(); }
long CPkdView::ReadLine(int line, int maxBytes, std::string* bytes) const {
    return m_edit->ReadLine(line, maxBytes, bytes);
}
int CPkdView::GetFirstVisibleLine() const { return m_edit->GetFirstVisibleLine(); }
void CPkdView::LineScroll(int lines, int chars) { m_edit->LineScroll(lines, chars); }
bool CPkdView::GetModify() const { return m_edit->GetModify() != FALSE; }
void CPkdView::SetModify(bool modified) { m_edit->SetModify(modified ? TRUE : FALSE); }
void CPkdView::EmptyUndoBuffer() { m_edit->EmptyUndoBuffer(); }
void CPkdView::SetUndoLimit(int limit) { m_edit->SetUndoLimit(limit); }
bool CPkdView::CanUndo() const { return m_edit->CanUndo() != FALSE; }
bool CPkdView::CanRedo() const { return m_edit->CanRedo() != FALSE; }
// A line width of 0 wraps at the window; 1 with no device is the rich-edit way to turn wrapping
// off.
void CPkdView::SetWrapToWindow(bool wrap) { m_edit->SetTargetDevice(nullptr, wrap ? 0 : 1); }
bool CPkdView::IsWrapToWindow() const { return m_edit->IsWrapToWindow(); }
void CPkdView::SetRedraw(bool redraw) { m_edit->SetRedraw(redraw ? TRUE : FALSE); }

void CPkdView::SetAutoWordSelection(bool on) {
    // OR adds the one option, AND with its complement removes it; both leave the control's other
    // options as they are.
    m_edit->SetOptions(on ? ECOOP_OR : ECOOP_AND, on ? ECO_AUTOWORDSELECTION : ~ECO_AUTOWORDSELECTION);
}

void CPkdView::SetTextFont(const textview::TextFont& font) {
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    cf.yHeight = font.heightTwips;
    cf.crTextColor = font.color;
    cf.bCharSet = static_cast<BYTE>(font.charSet);
    cf.bPitchAndFamily = static_cast<BYTE>(font.pitchAndFamily);
    // Stops one byte short of the array, leaving the last for the terminator.
    std::strncpy(cf.szFaceName, font.face.c_str(), LF_FACESIZE - 1);
    // Two calls, because SCF_ALL changes the text already there and the default format applies to
    // text that comes later.
    m_edit->SetCharFormat(cf, SCF_ALL);
    m_edit->SetDefaultCharFormat(cf);
}

void CPkdView::SetParagraphFormat(const textview::ParagraphFormat& format) {
    PARAFORMAT2 pf;
    // The control changes only what the mask names. Without setTabs the paragraph's tabs, indents,
    // alignment and numbering stay as they are.
    pf.dwMask = PFM_LINESPACING;
    if (format.setTabs) {
        pf.dwMask |= PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_NUMBERING | PFM_TABSTOPS;
        pf.wAlignment = PFA_LEFT;
        // Further tabs are dropped, since rgxTabs has room for MAX_TAB_STOPS.
        pf.cTabCount = static_cast<std::int16_t>(std::min<std::size_t>(format.tabs.size(), MAX_TAB_STOPS));
        // Half an inch in twips. It remains in the first entry only when the caller gives no tabs;
        // otherwise the copy below overwrites it.
        pf.rgxTabs[0] = 720;
        std::copy_n(format.tabs.begin(), pf.cTabCount, pf.rgxTabs);
    }
    pf.dyLineSpacing = format.lineSpacingTwips;
    pf.bLineSpacingRule = static_cast<BYTE>(format.lineSpacingRule);
    m_edit->SetParaFormat(pf);
}

std::vector<int> CPkdView::TabStopsAt(long pos, bool* defaultTabs) const {
    // An empty selection is enough here, as paragraph formats belong to the whole paragraph around
    // the position.
    const PARAFORMAT pf = withSelection(*m_edit, pos, pos, [this] {
        PARAFORMAT format;
        m_edit->GetParaFormat(format);
        return format;
    });
    // Callers that do not need the flag pass null. A count of 0 means the paragraph has no tabs
    // set.
    if (defaultTabs) *defaultTabs = pf.cTabCount == 0;
    // Returns the whole array, not just the first cTabCount entries, so its length says nothing
    // about the number of tabs.
    return std::vector<int>(std::begin(pf.rgxTabs), std::end(pf.rgxTabs));
}

textview::ParagraphFormat CPkdView::LineSpacingAt(long pos) const {
    // Needs PARAFORMAT2, as the plain PARAFORMAT has no line spacing fields. The tab members of
    // the result keep their initial values.
    const PARAFORMAT2 pf = withSelection(*m_edit, pos, pos, [this] {
        PARAFORMAT2 format;
        m_edit->GetParaFormat(format);
        return format;
    });
    textview::ParagraphFormat format;
    format.lineSpacingTwips = pf.dyLineSpacing;
    format.lineSpacingRule = pf.bLineSpacingRule;
    return format;
}

int CPkdView::CharHeightAt(long pos) const { return formatAt<CHARFORMAT2>(*m_edit, pos).yHeight; }

// FALSE tells the control to use this colour instead of the system's window colour.
void CPkdView::SetBackgroundColor(COLORREF color) { m_edit->SetBackgroundColor(FALSE, color); }

void CPkdView::SetRangeColor(long from, long to, COLORREF color) {
    CHARFORMAT cf;
    // With only the colour in the mask, face, size and style of the range are kept. The range
    // stays selected, so a caller that needs the user's selection must save it first.
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = color;
    formatRange(*m_edit, from, to, cf);
}

void CPkdView::SetRangeUnderline(long from, long to, bool underline) {
    CHARFORMAT cf;
    cf.dwMask = CFM_UNDERLINE;
    // The mask names the underline in both cases; a 0 here therefore removes it rather than
    // leaving it alone.
    cf.dwEffects = underline ? CFE_UNDERLINE : 0;
    formatRange(*m_edit, from, to, cf);
}

bool CPkdView::UnderlinedAt(long pos) const {
    const CHARFORMAT cf = formatAt<CHARFORMAT>(*m_edit, pos);
    // The mask bit says that the control reported the attribute, the effect bit that it is on;
    // both are needed.
    return (cf.dwMask & CFM_UNDERLINE) != 0 && (cf.dwEffects & CFE_UNDERLINE) != 0;
}

void CPkdView::RelayoutWholeText() {
    // Every format the clipboard holds is kept, not only its text.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cut replaces the clipboard's contents, and the object mimeData() returns belongs to the
    // clipboard. The data must therefore be copied out beforehand.
    std::unique_ptr<QMimeData> saved;
    if (const QMimeData* held = clipboard->mimeData()) {
        saved = std::make_unique<QMimeData>();
        for (const QString& format : held->formats()) saved->setData(format, held->data(format));
    }
    // 0 to -1 selects the whole text. Cutting and pasting it makes the control build its layout
    // anew, and the caret ends at the start, not where the user had it.
    m_edit->SetSel(0, -1);
    m_edit->Cut();
    m_edit->Paste();
    m_edit->SetSel(0, 0);
    // The clipboard takes ownership, hence release(). If it held nothing before, it is cleared so
    // that the pane's text does not remain there.
    if (saved) clipboard->setMimeData(saved.release());
    else clipboard->clear();
}

std::string CPkdView::GetTextRange(long from, long to) const { return m_edit->GetTextRange(from, to); }

long CPkdView::FindText(long from, long to, std::string_view sjis, bool matchCase, bool wholeWord,
                        long* matchEnd) const {
    // A string_view need not end in a NUL, which lpstrText requires; the copy must live through
    // the call.
    const std::string needle(sjis);
    FINDTEXTEX find;
    find.chrg = {from, to};
    find.lpstrText = needle.c_str();
    const DWORD flags = FR_DOWN | (matchCase ? FR_MATCHCASE : 0) |
                        (wholeWord ? FR_WHOLEWORD : 0);
    // A negative result means no match, and then *matchEnd is -1 too. The pointer is written in
    // both cases, so it must not be null.
    const long at = m_edit->FindText(flags, find);
    *matchEnd = at < 0 ? -1 : find.chrgText.cpMax;
    return at;
}

void CPkdView::MarkWideBlanks(long from, long to, bool show, bool singleByte) {
    const QString blank = singleByte ? QStringLiteral(" ") : QString(QChar(0x3000));
    const QString box = singleByte ? QString(QChar(0x7F)) : QString(QChar(0x25A1));
    // Showing turns blanks into boxes and hiding turns boxes into blanks, so one loop serves both.
    const QString& find = show ? blank : box;
    const QString& put = show ? box : blank;
    QTextDocument* doc = m_edit->document();
    // Can be worked out once, before the loop: each replacement puts one character in place of
    // one, so later positions do not move.
    const int end = m_edit->toQtPos(std::min(to, GetTextLength()));
    QTextCursor edit(doc);
    // Groups the replacements into one undo step.
    edit.beginEditBlock();
    for (QTextCursor hit = doc->find(find, m_edit->toQtPos(from), QTextDocument::FindCaseSensitively);
         !hit.isNull() && hit.selectionEnd() <= end; hit = doc->find(find, hit, QTextDocument::FindCaseSensitively)) {
        QTextCharFormat format = hit.charFormat();
        // When showing, skips what is already marked; when hiding, skips boxes without the mark,
        // which are the text's own. The next search goes on behind the skipped hit.
        if (show == format.hasProperty(kWideBlankMark)) continue;
        if (show) format.setProperty(kWideBlankMark, true);
        else format.clearProperty(kWideBlankMark);
        hit.insertText(put, format);
    }
    edit.endEditBlock();
}

void CPkdView::SetMainCaption(std::string_view sjis) { window()->setWindowTitle(platform::ui::toQString(sjis)); }

// Calls may nest, and each true needs its false. The count makes a surplus false do nothing, where
// it would otherwise take off an override cursor set elsewhere.
void CPkdView::ShowWaitCursor(bool show) {
    if (show) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_waitCursors;
    } else if (m_waitCursors > 0) {
        QApplication::restoreOverrideCursor();
        --m_waitCursors;
    }
}

POINT CPkdView::PosFromChar(long pos) const { return m_edit->PosFromChar(pos); }

RECT CPkdView::ControlClientRect() const {
    const QWidget* viewport = m_edit->viewport();
    return RECT{0, 0, viewport->width(), viewport->height()};
}

RECT CPkdView::PaneScreenRect() const {
    const QWidget* viewport = m_edit->viewport();
    // Screen coordinates of the viewport only, without the control's scroll bars. Right and bottom
    // lie just outside, as in any RECT.
    const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
    return RECT{origin.x(), origin.y(), origin.x() + viewport->width(), origin.y() + viewport->height()};
}

RECT CPkdView::FrameScreenRect() const {
    const QRect frame = window()->frameGeometry();
    // QRect's right() and bottom() name the last pixel inside, RECT's the first one outside: a
    // frame at 0 that is 800 wide has right() 799 and gives 800.
    return RECT{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
}

// Before there is a status bar the answer is an empty rectangle.
RECT CPkdView::StatusItemRect(int pane) const { return g_status_bar ? g_status_bar->GetItemRect(pane) : RECT{}; }

int CPkdView::ScrollLimit(bool vertical) const {
    int low = 0;
    int high = 0;
    m_edit->GetScrollRange(vertical ? 1 : 0, &low, &high);
    // One past the highest position: a range of 0 to 499 gives 500.
    return high + 1;
}

void CPkdView::Scroll(bool vertical, int code, int pos) {
    if (vertical) m_edit->OnVScroll(code, pos);
    else m_edit->OnHScroll(code, pos);
}

void CPkdView::SetMouseCapture(bool capture) {
    QWidget* viewport = m_edit->viewport();
    // The grabber is checked first, so repeated calls do not grab twice and a release never ends
    // another widget's grab.
    if (capture && QWidget::mouseGrabber() != viewport) viewport->grabMouse();
    else if (!capture && QWidget::mouseGrabber() == viewport) viewport->releaseMouse();
}

void CPkdView::SetPaneCursor(int id) {
    auto cursor = m_cursors.find(id);
    // Each cursor is made on first use and kept by its id. It shows until the next mouse move,
    // when MouseEvent sets the text cursor again.
    if (cursor == m_cursors.end()) cursor = m_cursors.emplace(id, platform::ui::cursorOf(id)).first;
    m_edit->viewport()->setCursor(cursor->second);
}

void CPkdView::DefaultMouseEvent() {
    // Does nothing outside a press, release or move, since there is no event to hand on.
    if (!m_eventInHand) return;
    // Makes eventFilter let the event through to the control. sendEvent returns only when the
    // event is handled, so the flag covers just this one.
    m_forwarding = true;
    QCoreApplication::sendEvent(m_edit->viewport(), m_eventInHand);
    m_forwarding = false;
}

void CPkdView::SimulateLeftClick(POINT point) {
    QWidget* viewport = m_edit->viewport();
    const QPointF at(point.x, point.y);
    const QPointF global = viewport->mapToGlobal(at);
    // Passes through eventFilter like a real click, so the model's button handlers run before this
    // method returns.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    // The button state is the one after the event, so the released button is no longer in it.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
}

bool CPkdView::InsertDib(std::string_view dib) { return m_edit->InsertDib(std::string(dib)); }

std::string CPkdView::CopySelectionPicture() {
    // The picture travels by way of the clipboard, whose earlier contents are replaced and not put
    // back.
    m_edit->Copy();
    return platform::ui::clipboardDib();
}

void CPkdView::SetRangeBackColor(long from, long to, COLORREF color) {
    // The background colour exists only in CHARFORMAT2, not in CHARFORMAT.
    CHARFORMAT2 cf;
    cf.dwMask = CFM_BACKCOLOR;
    cf.crBackColor = color;
    formatRange(*m_edit, from, to, cf);
}

// No background of its own reads 0, as the block painting expects.
COLORREF CPkdView::BackColorAt(long pos) const {
    const CHARFORMAT2 cf = formatAt<CHARFORMAT2>(*m_edit, pos);
    // While the automatic flag is set, crBackColor carries no colour of the text's own. A black
    // background also reads 0, so callers cannot tell it from none.
    return (cf.dwEffects & CFE_AUTOBACKCOLOR) != 0 ? COLORREF{0} : cf.crBackColor;
}

