// The fake control's geometry and scrolling for the mouse.
#include "textview/pane/fake_text_control.h"

#include <algorithm>

namespace test {

// Lays the text on a pixel grid and shifts it by the scroll positions. PosFromChar subtracts
// scrollPos, so text scrolled out gives negative coordinates; Scroll changes scrollPos and, for
// vertical lines and pages, the first visible line as well.
POINT FakeTextControl::PosFromChar(long pos) const {
    pos = Clamp(pos);
    const long line = LineFromChar(pos);
    int x = 0;
    // One byte and one double-byte character before pos give x = 8 + 16 = 24.
    for (long i = LineIndex(static_cast<int>(line)); i < pos; ++i)
        x += m_chars[static_cast<std::size_t>(i)].code > 0xFF ? 2 * kCharWidth : kCharWidth;
    return POINT{x - scrollPos[0], static_cast<int>(line) * kLineHeight - scrollPos[1]};
}

void FakeTextControl::Scroll(bool vertical, int code, int pos) {
    scrolls.push_back({vertical, code});
    const int page = vertical ? client.bottom - client.top : client.right - client.left;
    const int line = vertical ? kLineHeight : kCharWidth;
    int& at = scrollPos[vertical];
    switch (code) {
    case textview::kScrollLineUp: at -= line; break;
    case textview::kScrollLineDown: at += line; break;
    case textview::kScrollPageUp: at -= page; break;
    case textview::kScrollPageDown: at += page; break;
    default: at = pos; break;
    }
    // A limit of 101 with a page of 400 would give -299, so the upper bound is held at 0.
    at = std::clamp(at, 0, std::max(0, scrollLimit[vertical] - page));
    // The text's lines follow a vertical line or page scroll.
    if (vertical && code >= textview::kScrollLineUp && code <= textview::kScrollPageDown) {
        const int lines = code >= textview::kScrollPageUp ? visibleLines : 1;
        // This relies on the down codes being odd.
        LineScroll(code % 2 == 1 ? lines : -lines, 0);
    }
}

}  // namespace test
