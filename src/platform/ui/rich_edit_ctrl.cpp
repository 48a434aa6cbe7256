// The control's text, positions, selection, undo and the widget plumbing
// (keys, caret, painting). Lines, formats, find, streams, clipboard and
// printing live in the rich_edit_*.cpp files beside it.
#include "platform/ui/rich_edit_ctrl.h"

#include "platform/framework_ids.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_format_map.h"
#include "platform/ui/rich_edit_text.h"
#include "platform/vk_codes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform::ui {

using namespace rich_edit;

namespace {

// The format of text nobody formatted: 10 pt Japanese Gothic, automatic
// colours.
QTextCharFormat initialCharFormat() {
    CHARFORMAT2 cf;
    cf.dwEffects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
    cf.yHeight = 200;
    cf.bCharSet = 128;
    cf.bPitchAndFamily = 0x31;  // modern family, fixed pitch
    std::copy_n("IPAGothic", 10, cf.szFaceName);
    return toQt(cf, kCharMaskAll);
}

}  // namespace

CRichEditCtrl::CRichEditCtrl(QWidget* parent) : QTextEdit(parent) {
    m_defaultChar = initialCharFormat();
    m_presetChar = m_defaultChar;
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDefaultFont(m_defaultChar.font());
    setTabStopDistance(48);  // 720 twips, the control's default tab spacing
    adoptDocument(newDocument());
    setCurrentCharFormat(m_presetChar);
    m_modified = false;
}

CRichEditCtrl::~CRichEditCtrl() = default;

// --- positions -----------------------------------------------------------

void CRichEditCtrl::onContentsChange(int from, int removed, int added) {
    m_modified = true;
    ++m_textVersion;
    invalidateLines(document()->findBlock(from).blockNumber());
    int count = document()->characterCount();
    m_characterCount = count;
    if (from < 0 || removed < 0 || added < 0 || from + added > count) {
        m_marks = scanMarks(0, count);
        return;
    }
    // A pair may straddle either edge of the change: drop and rescan one
    // unit more on each side.
    int lo = std::max(0, from - 1);
    m_marks.splice(lo, from + removed, added - removed, scanMarks(lo, std::min(count, from + added + 1)));
}

TextMarks CRichEditCtrl::scanMarks(int from, int to) const {
    TextMarks marks;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const int base = b.position();
        marks.scan(b.text(), base, from - base, to - base);
    }
    return marks;
}

int CRichEditCtrl::softBreaksIn(int from, int to) const {
    const std::vector<int>& breaks = m_marks.softBreaks;
    if (breaks.empty() || from >= to) return 0;
    auto first = std::lower_bound(breaks.begin(), breaks.end(), from);
    return static_cast<int>(std::lower_bound(first, breaks.end(), to) - first);
}

int CRichEditCtrl::toQtPos(long pos) const {
    pos = std::clamp<long>(pos, 0, textLength());
    // Pairs before `pos`: those whose own position (Qt position less the
    // pairs before it) is below pos.
    const std::vector<int>& pairs = m_marks.surrogates;
    std::size_t lo = 0, hi = pairs.size();
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (pairs[mid] - static_cast<long>(mid) < pos) lo = mid + 1;
        else hi = mid;
    }
    return static_cast<int>(pos + static_cast<long>(lo));
}

long CRichEditCtrl::fromQtPos(int qtPos) const {
    const std::vector<int>& pairs = m_marks.surrogates;
    auto before = std::lower_bound(pairs.begin(), pairs.end(), qtPos) - pairs.begin();
    return qtPos - static_cast<long>(before);
}

long CRichEditCtrl::textLength() const {
    return m_characterCount - 1 - static_cast<long>(m_marks.surrogates.size());
}

// --- text ----------------------------------------------------------------

// Straight from the blocks: a QTextCursor would place itself visually
// (shaping the line) on every setPosition, which the line loops cannot
// afford.
QString CRichEditCtrl::rangeText(int qtFrom, int qtTo) const {
    const QTextBlock first = document()->findBlock(qtFrom);
    if (first.isValid() && qtTo <= first.position() + first.length() - 1) {
        // Inside one block, as a line is: its text without a second copy
        // when the range is all of it.
        QString text = first.text();
        const int from = qtFrom - first.position(), n = qtTo - qtFrom;
        if (from == 0 && n == text.size()) return text;
        return n > 0 ? text.mid(from, n) : QString();
    }
    QString text;
    for (QTextBlock b = first; b.isValid() && b.position() <= qtTo; b = b.next()) {
        int base = b.position();
        if (base > qtFrom) text += QChar::ParagraphSeparator;
        int from = std::max(qtFrom, base) - base;
        int to = std::min(qtTo, base + b.length() - 1) - base;
        if (to > from) text += b.text().mid(from, to - from);
    }
    return text;
}

// A new empty document with the control's settings and the preset
// formats, owned by the control and not shown yet. Whole contents are
// built in one of these and then shown: a document the widget does not
// show yet has no cursor of the widget to move along and no layout, so
// showing it lays out lazily, as QTextEdit::setPlainText does, instead of
// the whole text at once.
QTextDocument* CRichEditCtrl::newDocument() const {
    auto* doc = new QTextDocument(const_cast<CRichEditCtrl*>(this));
    doc->setDocumentMargin(2);
    doc->setDefaultFont(document()->defaultFont());
    doc->setDefaultTextOption(document()->defaultTextOption());
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.setBlockFormat(m_presetBlock);
    c.setBlockCharFormat(m_presetChar);
    return doc;
}

// Shows `doc` in place of the current document, which is deleted. The
// change counts as a modification and cannot be undone.
void CRichEditCtrl::adoptDocument(QTextDocument* doc) {
    adoptDocument(doc, TextMarks{});
    m_marks = scanMarks(0, doc->characterCount());
}

void CRichEditCtrl::adoptDocument(QTextDocument* doc, TextMarks marks) {
    // QTextEdit deletes a document it made itself; ours are deleted here.
    QPointer<QTextDocument> old = document();
    doc->setUndoRedoEnabled(m_undoLimit > 0);
    setDocument(doc);
    if (old && old != doc && old->parent() == this) delete old.data();
    // The caret width is a property of the document's layout.
    setCursorWidth(m_caret.custom ? 0 : 1);
    connect(doc, &QTextDocument::contentsChange, this, &CRichEditCtrl::onContentsChange);
    connect(doc, &QTextDocument::undoCommandAdded, this, [this] {
        m_undoDepth = std::min(m_undoDepth + 1, m_undoLimit);
        m_redoDepth = 0;
    });
    m_marks = std::move(marks);
    m_characterCount = doc->characterCount();
    ++m_textVersion;
    invalidateLines();
    EmptyUndoBuffer();
    m_modified = true;
    QTextCursor c(doc);
    c.setCharFormat(m_presetChar);
    setTextCursor(c);
}

void CRichEditCtrl::SetWindowText(std::string_view sjis) { loadText(textIn(sjis)); }

// The marks come from the text itself: in a new document the text's own
// index is its Qt position.
void CRichEditCtrl::loadText(const QString& text) {
    TextMarks marks;
    marks.scan(text, 0, 0, static_cast<int>(text.size()));
    QTextDocument* doc = newDocument();
    QTextCursor c(doc);
    c.insertText(text, m_presetChar);
    adoptDocument(doc, std::move(marks));
}

std::string CRichEditCtrl::GetWindowText() const {
    return m_encoder.encode(rangeText(0, document()->characterCount() - 1));
}

long CRichEditCtrl::GetTextLength() const { return textLength(); }

long CRichEditCtrl::GetTextLengthBytes() const { return static_cast<long>(GetWindowText().size()); }

std::string CRichEditCtrl::GetTextRange(long cpMin, long cpMax) const {
    if (cpMax < 0) cpMax = textLength();
    return m_encoder.encode(rangeText(toQtPos(std::min(cpMin, cpMax)), toQtPos(std::max(cpMin, cpMax))));
}

// --- selection -------------------------------------------------------------

void CRichEditCtrl::SetSel(long cpMin, long cpMax) {
    QTextCursor c = textCursor();
    long len = textLength();
    if (cpMin < 0) {
        c.clearSelection();
    } else {
        if (cpMax < 0 || cpMax > len) cpMax = len;
        c.setPosition(toQtPos(cpMin));
        c.setPosition(toQtPos(cpMax), QTextCursor::KeepAnchor);
    }
    setTextCursor(c);
}

void CRichEditCtrl::GetSel(CHARRANGE& cr) const { GetSel(cr.cpMin, cr.cpMax); }

void CRichEditCtrl::GetSel(long& cpMin, long& cpMax) const {
    QTextCursor c = textCursor();
    cpMin = fromQtPos(c.selectionStart());
    cpMax = fromQtPos(c.selectionEnd());
}

std::string CRichEditCtrl::GetSelText() const {
    QTextCursor c = textCursor();
    return m_encoder.encode(c.selectedText());
}

void CRichEditCtrl::ReplaceSel(std::string_view sjis, BOOL bCanUndo) {
    QTextDocument* doc = document();
    if (!bCanUndo) doc->setUndoRedoEnabled(false);
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.insertText(textIn(sjis));
    c.endEditBlock();
    setTextCursor(c);
    if (!bCanUndo) {
        doc->setUndoRedoEnabled(m_undoLimit > 0);
        EmptyUndoBuffer();
    }
}

void CRichEditCtrl::HideSelection(BOOL bHide, BOOL) { setSelectionShown(!bHide); }

void CRichEditCtrl::setSelectionShown(bool shown) {
    if (shown == !m_selectionHidden) return;
    if (!shown) {
        m_shownPalette = palette();
        QPalette hidden = m_shownPalette;
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            hidden.setColor(group, QPalette::Highlight, Qt::transparent);
            hidden.setColor(group, QPalette::HighlightedText, m_shownPalette.color(group, QPalette::Text));
        }
        setPalette(hidden);
    } else {
        QPalette restored = palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            restored.setColor(group, QPalette::Highlight, m_shownPalette.color(group, QPalette::Highlight));
            restored.setColor(group, QPalette::HighlightedText, m_shownPalette.color(group, QPalette::HighlightedText));
        }
        setPalette(restored);
    }
    m_selectionHidden = !shown;
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    QPalette p = palette();
    QColor old = p.color(QPalette::Base);
    QColor now = bSysColor ? QColor(Qt::white) : QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(group, QPalette::Base, now);
    setPalette(p);
    if (m_selectionHidden) m_shownPalette.setColor(QPalette::Base, now);
    return RGB(old.red(), old.green(), old.blue());
}

// --- undo --------------------------------------------------------------------

BOOL CRichEditCtrl::CanUndo() const { return m_undoDepth > 0 && document()->isUndoAvailable(); }

BOOL CRichEditCtrl::CanRedo() const { return m_redoDepth > 0 && document()->isRedoAvailable(); }

BOOL CRichEditCtrl::Undo() {
    if (!CanUndo()) return FALSE;
    undo();
    --m_undoDepth;
    ++m_redoDepth;
    return TRUE;
}

BOOL CRichEditCtrl::Redo() {
    if (!CanRedo()) return FALSE;
    redo();
    --m_redoDepth;
    m_undoDepth = std::min(m_undoDepth + 1, m_undoLimit);
    return TRUE;
}

// Qt's undo stack has no limit of its own: the steps beyond the limit stay
// in it but are never reached, as the depth counts stop at the limit.
int CRichEditCtrl::SetUndoLimit(int nLimit) {
    m_undoLimit = std::max(0, nLimit);
    document()->setUndoRedoEnabled(m_undoLimit > 0);
    m_undoDepth = std::min(m_undoDepth, m_undoLimit);
    m_redoDepth = std::min(m_redoDepth, m_undoLimit);
    return m_undoLimit;
}

void CRichEditCtrl::EmptyUndoBuffer() {
    document()->clearUndoRedoStacks();
    m_undoDepth = 0;
    m_redoDepth = 0;
}

bool CRichEditCtrl::OnEditCommand(int nID) {
    switch (nID) {
    case platform::kIdEditCopy: Copy(); return true;
    case platform::kIdEditCut: Cut(); return true;
    case platform::kIdEditPaste: Paste(); return true;
    case platform::kIdEditSelectAll: SetSel(0, -1); return true;
    case platform::kIdEditUndo: Undo(); return true;
    case platform::kIdEditRedo: Redo(); return true;
    default: return false;
    }
}

// --- layout and options ----------------------------------------------------------

BOOL CRichEditCtrl::SetTargetDevice(std::nullptr_t, long lLineWidth) {
    SetWrapToWindow(lLineWidth == 0);
    return TRUE;
}

void CRichEditCtrl::SetWrapToWindow(bool wrap) {
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    invalidateLines();
}

bool CRichEditCtrl::IsWrapToWindow() const { return lineWrapMode() == QTextEdit::WidgetWidth; }

void CRichEditCtrl::GetRect(RECT& rc) const {
    if (m_formatRectSet) {
        rc = m_formatRect;
        return;
    }
    QRect r = viewport()->rect();
    rc = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void CRichEditCtrl::SetRect(const RECT& rc) {
    m_formatRect = rc;
    m_formatRectSet = true;
}

DWORD CRichEditCtrl::SetOptions(unsigned wOp, DWORD dwFlags) {
    switch (wOp) {
    case ECOOP_SET: m_options = dwFlags; break;
    case ECOOP_OR: m_options |= dwFlags; break;
    case ECOOP_AND: m_options &= dwFlags; break;
    case ECOOP_XOR: m_options ^= dwFlags; break;
    default: break;
    }
    return m_options;
}

// --- keys ------------------------------------------------------------------------

void CRichEditCtrl::SendKey(int nVK, bool shift, bool ctrl) {
    struct KeyMap {
        int vk;
        Qt::Key key;
        const char* text;
    };
    static constexpr KeyMap kKeys[] = {
        {VK_PRIOR, Qt::Key_PageUp, ""},  {VK_NEXT, Qt::Key_PageDown, ""}, {VK_END, Qt::Key_End, ""},
        {VK_HOME, Qt::Key_Home, ""},     {VK_LEFT, Qt::Key_Left, ""},     {VK_UP, Qt::Key_Up, ""},
        {VK_RIGHT, Qt::Key_Right, ""},   {VK_DOWN, Qt::Key_Down, ""},     {VK_INSERT, Qt::Key_Insert, ""},
        {VK_DELETE, Qt::Key_Delete, ""}, {VK_BACK, Qt::Key_Backspace, "\b"}, {VK_RETURN, Qt::Key_Return, "\r"},
        {VK_TAB, Qt::Key_Tab, "\t"},
    };
    for (const KeyMap& k : kKeys) {
        if (k.vk != nVK) continue;
        Qt::KeyboardModifiers mods;
        if (shift) mods |= Qt::ShiftModifier;
        if (ctrl) mods |= Qt::ControlModifier;
        QKeyEvent press(QEvent::KeyPress, k.key, mods, QString::fromLatin1(k.text));
        keyPressEvent(&press);
        return;
    }
}

void CRichEditCtrl::SendChars(std::string_view sjis) {
    QString text = toQString(sjis);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, n));
        keyPressEvent(&press);
        i += n - 1;
    }
}

void CRichEditCtrl::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

// --- caret and painting ---------------------------------------------------------------

void CRichEditCtrl::CreateCaret(int nWidth, int nHeight, bool grey) {
    m_caret = CaretShape{std::max(1, nWidth), std::max(1, nHeight), grey, true, false};
    setCursorWidth(0);
    viewport()->update();
}

void CRichEditCtrl::ShowCaret() {
    m_caret.shown = true;
    viewport()->update();
}

void CRichEditCtrl::HideCaret() {
    m_caret.shown = false;
    viewport()->update();
}

void CRichEditCtrl::SetRedraw(BOOL bRedraw) {
    viewport()->setUpdatesEnabled(bRedraw != FALSE);
    if (bRedraw) viewport()->update();
}

void CRichEditCtrl::paintEvent(QPaintEvent* e) {
    QTextEdit::paintEvent(e);
    if (!(m_caret.custom && m_caret.shown) && !m_paintHook) return;
    QPainter p(viewport());
    if (m_caret.custom && m_caret.shown) {
        QRect line = cursorRect();
        QRect caret(line.left(), line.bottom() + 1 - m_caret.height, m_caret.width, m_caret.height);
        p.fillRect(caret, m_caret.grey ? QColor(Qt::gray) : QColor(Qt::black));
    }
    if (m_paintHook) m_paintHook(p);
}

void CRichEditCtrl::resizeEvent(QResizeEvent* e) {
    QTextEdit::resizeEvent(e);
    invalidateLines();
}

}  // namespace platform::ui
