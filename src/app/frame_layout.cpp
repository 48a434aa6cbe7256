/*
 * Computes the frame's geometry and toolbar choices from plain numbers, without touching a widget.
 * nextLayout gives the state that follows a layout together with its splitter sizes, and
 * sideDisplayRect gives the window rectangle of a side view. toolbarGroup reduces the screen's
 * state to a group number, which toolbarButtonShown combines with the list focus to decide on one
 * button.
 */
#include "app/frame_layout.h"

#include "convert/file_kind.h"
#include "doc/list_layout.h"
#include "res/command_ids.h"

#include <algorithm>

namespace app {
namespace {

int atLeast0(int v) { return std::max(v, 0); }

// A small window can push a difference below zero: w = 100 with s = 150 gives a textCol of -52,
// which becomes 0 here.
LayoutStep clamped(LayoutStep step) {
    for (int& v : step.outer) v = atLeast0(v);
    for (int& v : step.inner) v = atLeast0(v);
    return step;
}

}  // namespace

std::optional<LayoutStep> nextLayout(int state, int w, int h, int s) {
    // The height left for the panes, at least 30: h = 700 gives 640, h = 80 gives 30.
    const int H = std::max(h - 60, 30);
    const int half = w / 2 - 5;
    const int textCol = w - (s + 2);
    // Lists with text, lists only and text only follow each other in a ring. The one-list states
    // lead through list 1 and list 2 into that ring and are not reached from it. The vertical
    // states run the same way.
    switch (state) {
    case doc::kLayoutList2WithText:
    // With w = 800, h = 700 and s = 200, the lists get 200 of the 640 pixels and the text 440; the
    // lists share the width as 395 and 405.
    case doc::kLayoutTextOnly: return clamped({doc::kLayoutListsWithText, {s, H - s}, {half, w - half}});
    case doc::kLayoutListsWithText: return clamped({doc::kLayoutListsOnly, {H, 0}, {half, w - half}});
    case doc::kLayoutListsOnly: return clamped({doc::kLayoutTextOnly, {0, H}, {w, 0}});
    case doc::kLayoutOneListStart: return clamped({doc::kLayoutList1WithText, {s, H - s}, {w, 0}});
    case doc::kLayoutList1WithText: return clamped({doc::kLayoutList2WithText, {s, H - s}, {0, w}});
    case doc::kLayoutVertical:
    case doc::kLayoutVerticalList2WithText:
    case doc::kLayoutVerticalTextOnly:
        return clamped({doc::kLayoutVerticalListsWithText, {textCol, s + 12}, {H / 2, H - H / 2}});
    case doc::kLayoutVerticalListsWithText: return clamped({doc::kLayoutVerticalListsOnly, {0, w + 10}, {H / 2, H - H / 2}});
    case doc::kLayoutVerticalListsOnly: return clamped({doc::kLayoutVerticalTextOnly, {w, 10}, {H, 0}});
    case doc::kLayoutVerticalOneListStart: return clamped({doc::kLayoutVerticalList1WithText, {textCol, s + 12}, {H, 0}});
    case doc::kLayoutVerticalList1WithText:
        return clamped({doc::kLayoutVerticalList2WithText, {textCol, s + 12}, {0, H}});
    default: return std::nullopt;
    }
}

RECT sideDisplayRect(int sideView, const RECT& desktop, bool richTextOnSide1) {
    const int right = desktop.right;
    switch (sideView) {
    case 1: {
        int width = right / 2;
        int x = right - width;
        if (richTextOnSide1) {
            width = std::min(width, 600);
            // On a desktop 1920 wide the width is cut from 960 to 600 and x is 1260, which leaves
            // 60 pixels free on the right.
            x = right - 60 - width;
        }
        return {x, 0, x + width, desktop.bottom};
    }
    case 4:
    case 5: {
        const int width = right / 4;
        // On a desktop 1920 wide the width is 480: view 4 runs from x = 1420 to 1900, view 5 from
        // 20 to 500.
        const int x = sideView == 4 ? 3 * width - 20 : 20;
        return {x, 20, x + width, 20 + 500};
    }
    default: return {0, 0, right / 2, desktop.bottom};  // 0 and 9: the left half
    }
}

int toolbarGroup(int kind, int source, int focus, int toolbarAlt) {
    // The order of the tests is the precedence: a source view wins over focus and toolbar_alt, and
    // these win over the file kind.
    if (source > 0) return 6;
    if (focus == 2 || toolbarAlt == 1) return 3;
    if (convert::isMediaKind(kind)) return 1;
    if (convert::isImageKind(kind)) return 2;
    if (kind == convert::kKindPdf && focus == 0) return 4;
    if (kind == convert::kKindCsv && focus == 0) return 5;
    return 0;
}

bool toolbarButtonShown(int id, bool listFocus, int group) {
    const bool L = listFocus;
    const bool viewerGroup = group == 1 || group == 2 || group == 3;
    switch (id) {
    case res::kCmdGoBack: case res::kCmdGoForward: case res::kCmdReload: case res::kCmdSyncLists:
    case res::kCmdSaveSourceCompressed: case res::kCmdSaveSourceCompressedCiphered:
        return L;
    case res::kCmdPageDown: case res::kCmdPageUp: case res::kCmdWrap: case res::kCmdFontToggle: return !L;
    case res::kCmdBackUndo: case res::kCmdForwardRedo: return !L && group != 0;
    case res::kCmdUndoAction: case res::kCmdRedoAction: return !L && group == 0;
    // Groups 1 to 3 get neither Replace nor Search; in the others the list focus decides which of
    // the two appears.
    case res::kCmdReplace: return !L && !viewerGroup;
    case res::kCmdSearch: return L && !viewerGroup;
    default: return true;
    }
}

}  // namespace app
