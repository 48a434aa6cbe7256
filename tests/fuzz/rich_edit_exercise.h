#pragma once
// What the RTF fuzz target does with one input, shared with the ordinary
// test that replays the inputs that once failed: stream the bytes into a
// shown control, ask the display-line queries, then write the content out
// as RTF and read that into a second control. A fault shows as a sanitizer
// report or a hang, so nothing here compares results.

#include "platform/ui/rich_edit_test_support.h"

#include <algorithm>
#include <string>

namespace fuzz {

inline void askLineQueries(platform::ui::CRichEditCtrl& ctrl) {
    int lines = ctrl.GetLineCount();
    for (int line = 0; line < std::min(lines, 64); ++line) {
        int start = ctrl.LineIndex(line);
        ctrl.LineLength(start);
        ctrl.GetLineText(line, 64);
    }
    ctrl.LineIndex(lines);
    long length = ctrl.GetTextLength();
    for (long pos : {0L, length / 2, length, length + 1}) {
        ctrl.LineFromChar(pos);
        ctrl.PosFromChar(pos);
    }
}

inline void exerciseRichEdit(const std::string& data) {
    auto ctrl = test::makeRichEdit();
    test::streamIn(*ctrl, SF_RTF, data, 1000);
    askLineQueries(*ctrl);
    auto again = test::makeRichEdit();
    test::streamIn(*again, SF_RTF, test::streamOut(*ctrl, SF_RTF));
    askLineQueries(*again);
}

}  // namespace fuzz
