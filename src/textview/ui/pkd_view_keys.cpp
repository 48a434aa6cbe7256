// The text pane's keyboard, input method and right button at the Qt edge.
// Key events of the control go through the window layer (Alt keys to the
// menu bar and never typed, Shift and Ctrl released when the focus leaves)
// to the model; what the model passes on reaches the control as the event
// in hand.
//
// A Qt key event both moves and types, where Windows sends a key-down and
// then characters. The event in hand therefore goes
// to the control once: with the key's default processing when it types
// nothing, with the character's when it types (printable text, Backspace,
// Tab, Enter). A key whose key-down the model consumed still types, as its
// characters come after; Ctrl with a key types nothing, whatever text
// the event carries.
//
// An input method's committed text comes character by character in
// Shift-JIS, as typed characters do, so that it lands as CP932 and keeps
// the caret's format; it is dropped with its preedit where typed
// characters are.
#include "platform/sjis.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/vk_map.h"
#include "platform/vk_codes.h"
#include "textview/ui/pkd_view.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstring>
#include <utility>

namespace {

// Whether the key event types: its text is printable or one of the
// control characters the control types (Backspace, Tab, Enter). Ctrl
// with a key types nothing (with Alt it is AltGr, which types).
bool types(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier)) return false;
    const QString text = event.text();
    if (text.isEmpty()) return false;
    const char16_t c = text.at(0).unicode();
    return (c >= 0x20 && c != 0x7F) || c == '\b' || c == '\t' || c == '\r';
}

bool isRightButton(QEvent* event) {
    const QEvent::Type type = event->type();
    return (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) &&
           static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
}

}  // namespace

bool CPkdView::RouteInput(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_edit->viewport() && isRightButton(event)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonRelease) Window::mouseReleaseEvent(mouse);
        else Window::mousePressEvent(mouse);
        return true;
    }
    if (watched != m_edit) return false;
    switch (type) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        m_keyInHand = key;
        m_inputInHand = true;
        Window::keyPressEvent(key);
        m_inputInHand = false;
        m_keyInHand = nullptr;
        // A system key the menu bar did not take goes no further either:
        // Alt with a letter never types.
        return true;
    }
    case QEvent::KeyRelease:
        Window::keyReleaseEvent(static_cast<QKeyEvent*>(event));
        ForwardToControl(event);
        return true;
    case QEvent::InputMethod: RouteInputMethod(static_cast<QInputMethodEvent*>(event)); return true;
    case QEvent::FocusOut:
        // The control keeps its own handling; the window layer releases
        // the modifiers that went down here.
        Window::focusOutEvent(static_cast<QFocusEvent*>(event));
        return false;
    default: return false;
    }
}

void CPkdView::RouteInputMethod(QInputMethodEvent* event) {
    if (m_model.DropsCharacters()) return;
    const std::string committed = platform::ui::fromQString(event->commitString());
    for (std::size_t at = 0; at < committed.size();) {
        const std::size_t length = platform::charLength(committed, at);
        m_textInHand = platform::ui::toQString(std::string_view(committed).substr(at, length));
        m_inputInHand = true;
        for (std::size_t i = at; i < at + length; ++i) m_model.OnChar(static_cast<unsigned char>(committed[i]), 1, 0);
        m_inputInHand = false;
        m_textInHand.clear();
        at += length;
    }
    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    ForwardToControl(&preedit);
}

void CPkdView::keyPressEvent(QKeyEvent* event) {
    if (m_forwarding) event->accept();
    else Window::keyPressEvent(event);
}

void CPkdView::keyReleaseEvent(QKeyEvent* event) {
    if (m_forwarding) event->accept();
    else Window::keyReleaseEvent(event);
}

void CPkdView::ForwardToControl(QEvent* event) {
    m_forwarding = true;
    QCoreApplication::sendEvent(m_edit, event);
    m_forwarding = false;
}

void CPkdView::DefaultKeyDown(unsigned vk, bool shift, bool ctrl) {
    const bool keypad = m_keyInHand && m_keyInHand->modifiers().testFlag(Qt::KeypadModifier);
    if (m_keyInHand && platform::ui::vkFromQtKey(m_keyInHand->key(), keypad) == static_cast<int>(vk)) {
        if (types(*m_keyInHand)) return;
        QKeyEvent* key = std::exchange(m_keyInHand, nullptr);
        if (key->modifiers().testFlag(Qt::ControlModifier) && !key->text().isEmpty()) {
            // Ctrl with a character key moves and edits as its key, and
            // puts no character in.
            QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                           key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
            ForwardToControl(&bare);
        } else {
            ForwardToControl(key);
        }
        return;
    }
    m_edit->SendKey(static_cast<int>(vk), shift, ctrl);
}

void CPkdView::DefaultChar(unsigned ch) {
    // The event in hand types its whole character (or text) at the first
    // byte; the bytes after it find it delivered.
    if (m_inputInHand) {
        if (!m_textInHand.isEmpty()) {
            QInputMethodEvent commit;
            commit.setCommitString(std::exchange(m_textInHand, QString()));
            ForwardToControl(&commit);
        } else if (m_keyInHand && types(*m_keyInHand)) {
            ForwardToControl(std::exchange(m_keyInHand, nullptr));
        }
        return;
    }
    // A character without an event: the control types it as the keyboard
    // would, a double-byte one once its trail byte came.
    switch (ch) {
    case '\b': m_edit->SendKey(platform::VK_BACK, false, false); return;
    case '\t': m_edit->SendKey(platform::VK_TAB, false, false); return;
    case '\r': m_edit->SendKey(platform::VK_RETURN, false, false); return;
    default: break;
    }
    if (ch < 0x20 || ch > 0xFF) return;
    if (m_leadByte == 0 && platform::isLeadByte(static_cast<unsigned char>(ch))) {
        m_leadByte = ch;
        return;
    }
    std::string bytes;
    if (m_leadByte != 0) bytes += static_cast<char>(std::exchange(m_leadByte, 0u));
    bytes += static_cast<char>(ch);
    m_edit->SendChars(bytes);
}

textview::CharFormat CPkdView::GetSelectionCharFormat() const {
    CHARFORMAT2 cf;
    m_edit->GetSelectionCharFormat(cf);
    textview::CharFormat format;
    format.face = cf.szFaceName;
    format.heightTwips = cf.yHeight;
    format.color = cf.crTextColor;
    format.bold = (cf.dwEffects & CFE_BOLD) != 0;
    format.italic = (cf.dwEffects & CFE_ITALIC) != 0;
    format.underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
    format.strikeOut = (cf.dwEffects & CFE_STRIKEOUT) != 0;
    return format;
}

void CPkdView::SetSelectionCharFormat(const textview::CharFormat& format) {
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
    cf.yHeight = format.heightTwips;
    cf.crTextColor = format.color;
    cf.dwEffects = (format.bold ? CFE_BOLD : 0u) | (format.italic ? CFE_ITALIC : 0u) |
                   (format.underline ? CFE_UNDERLINE : 0u) | (format.strikeOut ? CFE_STRIKEOUT : 0u);
    std::strncpy(cf.szFaceName, format.face.c_str(), LF_FACESIZE - 1);
    m_edit->SetSelectionCharFormat(cf);
}

void CPkdView::ChangeSelectionCharFormat(const textview::CharFormatChange& change) {
    CHARFORMAT2 cf;
    if (change.heightTwips) {
        cf.dwMask |= CFM_SIZE;
        cf.yHeight = *change.heightTwips;
    }
    if (change.face) {
        cf.dwMask |= CFM_FACE;
        std::strncpy(cf.szFaceName, change.face->c_str(), LF_FACESIZE - 1);
    }
    if (change.charSet) {
        cf.dwMask |= CFM_CHARSET;
        cf.bCharSet = static_cast<BYTE>(*change.charSet);
    }
    if (change.script) {
        cf.dwMask |= CFM_SUPERSCRIPT;
        cf.dwEffects |= *change.script > 0 ? CFE_SUPERSCRIPT : *change.script < 0 ? CFE_SUBSCRIPT : 0u;
    }
    if (change.offsetTwips) {
        cf.dwMask |= CFM_OFFSET;
        cf.yOffset = *change.offsetTwips;
    }
    m_edit->SetSelectionCharFormat(cf);
}

int CPkdView::SelectionOffsetTwips() const {
    CHARFORMAT2 cf;
    m_edit->GetSelectionCharFormat(cf);
    return cf.yOffset;
}

bool CPkdView::EditCommand(int id) { return m_edit->OnEditCommand(id); }

int CPkdView::TrackPopupMenu(const std::vector<textview::PopupRow>& rows, POINT screen) {
    std::vector<platform::ui::PopupItem> items;
    for (const textview::PopupRow& row : rows) items.push_back({row.id, row.text, false});
    return platform::ui::trackPopupMenu(this, items, QPoint(screen.x, screen.y));
}
