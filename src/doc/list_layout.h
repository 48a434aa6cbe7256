#pragma once
// The pane layouts (list_split) the frame steps through. Values below
// kLayoutVertical put the lists above the text, the others put them on
// its right; a vertical layout is its horizontal one plus
// kLayoutVerticalOffset. The settings file stores the value.

namespace doc {

enum ListLayout : int {
    kLayoutList2WithText = 0,
    kLayoutListsWithText = 1,
    kLayoutListsOnly = 2,
    kLayoutTextOnly = 3,
    kLayoutOneListStart = 4,  // the step into the one-list layouts
    kLayoutList1WithText = 8,
    kLayoutVertical = 9,
    kLayoutVerticalList2WithText = 10,
    kLayoutVerticalListsWithText = 11,
    kLayoutVerticalListsOnly = 12,
    kLayoutVerticalTextOnly = 13,
    kLayoutVerticalOneListStart = 14,
    kLayoutVerticalList1WithText = 18,
    kLayoutKeysOff = 92,  // the text pane takes no typing; arrows and paging still move
};

constexpr int kLayoutVerticalOffset = 10;

constexpr bool isVerticalLayout(int layout) { return layout >= kLayoutVertical; }
constexpr bool showsListsOnly(int layout) { return layout == kLayoutListsOnly || layout == kLayoutVerticalListsOnly; }

// With Shift the layout key leaves the main cycle for the one-list
// layouts; without it, it leaves them for the main cycle again.
constexpr int enterOneListLayouts(int layout) {
    if (layout >= kLayoutList2WithText && layout <= kLayoutTextOnly) return kLayoutOneListStart;
    if (layout >= kLayoutVerticalList2WithText && layout <= kLayoutVerticalTextOnly) return kLayoutVerticalOneListStart;
    return layout;
}
constexpr int leaveOneListLayouts(int layout) {
    if (layout >= kLayoutOneListStart && layout <= kLayoutList1WithText) return kLayoutList2WithText;
    if (layout > kLayoutVerticalTextOnly) return kLayoutVerticalList2WithText;
    return layout;
}

}  // namespace doc
