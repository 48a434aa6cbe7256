// The fake control's default key processing: caret movement and the
// editing keys, in the control's positions.
#include "platform/vk_codes.h"
#include "textview/pane/fake_text_control.h"

#include <algorithm>

namespace test {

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
    default: return m_caret;
    }
}

void FakeTextControl::ScrollToCaret() {
    const int line = static_cast<int>(LineFromChar(m_caret));
    if (line < m_firstVisible) m_firstVisible = line;
    else if (line >= m_firstVisible + visibleLines) m_firstVisible = line - visibleLines + 1;
}

void FakeTextControl::DefaultKeyDown(unsigned vk, bool shift, bool ctrl) {
    defaultKeys.push_back(vk);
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
    const long target = collapse ? (vk == platform::VK_LEFT ? from : to) : Clamp(KeyTarget(vk, ctrl));
    if (!shift) m_anchor = target;
    m_caret = target;
    ScrollToCaret();
}

}  // namespace test
