#pragma once
// What the document shows (doc_state): nothing, a file, or a file opened
// again by the pane's own command, which keeps the current paths.

namespace doc {

enum DocState : int {
    kDocNothingShown = 0,
    kDocFileShown = 1,    // counts up with each redisplay of the same file
    kDocReopening = 99,
};

constexpr bool showsFile(int state) { return state > kDocNothingShown; }

}  // namespace doc
