// The fake control's default key and character processing (caret
// movement, the editing keys, typing) in the control's positions, its
// scrolling, edit commands and popup menu.
#include "platform/framework_ids.h"
#include "platform/sjis.h"
#include "platform/vk_codes.h"
#include "textview/pane/fake_text_control.h"

#include <algorithm>

namespace test {

// Moves the caret and edits the text in whole positions, as the default handling of keys,
// characters and edit commands. DefaultKeyDown records the key, edits at once for Insert, Delete
// and Backspace, and otherwise takes the new caret from KeyTarget, whose result may lie past the
// text's end until the caller clamps it. DefaultChar holds a lead byte in m_leadByte until the
// next byte completes the character, then TypeBytes puts it in through Replace. Each caret move
// and each typed character ends in ScrollToCaret.
long FakeTextControl::KeyTarget(unsigned vk, bool ctrl) const {
    const long line = LineFromChar(m_caret);
    const long lineStart = LineIndex(static_cast<int>(line));
    const int lastLine = GetLineCount() - 1;
    // The end of a line is before its CR or soft break; the last line's
    // is the text's end.
    const auto lineEnd = [this, lastLine](long l) {
        return l < lastLine ? LineIndex(static_cast<int>(l) + 1) - 1 : GetTextLength();
    };
    const auto sameColumn = [&](long target) {
        target = std::clamp<long>(target, 0, lastLine);
        return std::min(LineIndex(static_cast<int>(target)) + (m_caret - lineStart), lineEnd(target));
    };
    switch (vk) {
    case platform::VK_LEFT: return m_caret - 1;
    case platform::VK_RIGHT: return m_caret + 1;
    case platform::VK_UP: return line == 0 ? 0 : sameColumn(line - 1);
    case platform::VK_DOWN: return line == lastLine ? GetTextLength() : sameColumn(line + 1);
    case platform::VK_PRIOR: return sameColumn(line - visibleLines);
    case platform::VK_NEXT: return sameColumn(line + visibleLines);
    case platform::VK_HOME: return ctrl ? 0 : lineStart;
    case platform::VK_END: return ctrl ? GetTextLength() : lineEnd(line);
    default: return -1;
    }
}

void FakeTextControl::ScrollToCaret() {
    const int line = static_cast<int>(LineFromChar(m_caret));
    if (line < m_firstVisible) m_firstVisible = line;
    else if (line >= m_firstVisible + visibleLines) m_firstVisible = line - visibleLines + 1;
}

void FakeTextControl::DefaultKeyDown(unsigned vk, bool shift, bool ctrl) {
    defaultKeys.push_back(vk);
    keys.push_back({vk, shift, ctrl});
    long from = 0, to = 0;
    GetSel(from, to);
    switch (vk) {
    case platform::VK_INSERT: overwrite = !overwrite; return;
    case platform::VK_DELETE: Replace(from, from == to ? to + 1 : to, {}); return;
    case platform::VK_BACK: Replace(from == to ? from - 1 : from, to, {}); return;
    default: break;
    }
    // An arrow across a selection without Shift collapses it at its end
    // in the arrow's direction.
    const bool collapse = !shift && from != to && (vk == platform::VK_LEFT || vk == platform::VK_RIGHT);
    const long moved = KeyTarget(vk, ctrl);
    // With a selection made backwards to the text's start, Left asks for -1 but must still
    // collapse to 0, so a collapse passes this check.
    if (moved < 0 && !collapse) return;  // a key that moves nothing
    const long target = collapse ? (vk == platform::VK_LEFT ? from : to) : Clamp(moved);
    // With Shift the anchor stays where it is, and the selection runs from it to the new caret.
    if (!shift) m_anchor = target;
    m_caret = target;
    ScrollToCaret();
}

void FakeTextControl::TypeBytes(std::string_view sjis) {
    long from = 0, to = 0;
    GetSel(from, to);
    // Only an empty selection is widened, so a real one is replaced as it is. The length check
    // also keeps the index inside m_chars.
    if (overwrite && from == to && from < GetTextLength() && !EndsLine(m_chars[static_cast<std::size_t>(from)])) ++to;
    Replace(from, to, CharsOf(sjis, FormatAt(from)));
    ScrollToCaret();
}

void FakeTextControl::DefaultChar(unsigned ch) {
    defaultChars.push_back(ch);
    if (ch == '\b') {
        DefaultKeyDown(platform::VK_BACK, false, false);
        // DefaultKeyDown has just recorded a Backspace key. It is taken back, so that a typed
        // character shows in defaultChars alone.
        defaultKeys.pop_back();
        keys.pop_back();
        return;
    }
    if (ch == '\r' || ch == '\t') {
        const char c = static_cast<char>(ch);
        TypeBytes(std::string_view(&c, 1));
        return;
    }
    if (ch < 0x20 || ch > 0xFF) return;
    // Only a first byte is tested, because a trail byte can have a value in the lead byte range
    // too.
    if (m_leadByte == 0 && platform::isLeadByte(static_cast<unsigned char>(ch))) {
        m_leadByte = ch;
        return;
    }
    std::string bytes;
    if (m_leadByte != 0) bytes += static_cast<char>(m_leadByte);
    m_leadByte = 0;
    bytes += static_cast<char>(ch);
    TypeBytes(bytes);
}

bool FakeTextControl::EditCommand(int id) {
    long from = 0, to = 0;
    GetSel(from, to);
    switch (id) {
    case platform::kIdEditCut:
        // The text is copied before Replace removes it.
        clipboard = GetTextRange(from, to);
        Replace(from, to, {});
        break;
    case platform::kIdEditCopy: clipboard = GetTextRange(from, to); break;
    case platform::kIdEditPaste: ReplaceSel(clipboard, true); break;
    case platform::kIdEditSelectAll: SetSel(0, -1); break;
    case platform::kIdEditUndo: break;
    default: return false;
    }
    editCommands.push_back(id);
    return true;
}

int FakeTextControl::TrackPopupMenu(const std::vector<textview::PopupRow>& rows, POINT screen) {
    popups.push_back(rows);
    popupPoint = screen;
    return popupChoice;
}

}  // namespace test
