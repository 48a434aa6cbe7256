#pragma once
// The update modes (update_mode) a view update carries. Bit 0 makes the
// text pane load new content; bits 1 and 2 make the lists re-read what
// they show. The values are fixed: panes and stored state share them.

namespace doc {

enum UpdateMode : int {
    kUpdateNone = 0,
    kUpdateText = 1,            // the text pane alone redisplays
    kUpdateListsOnly = 2,       // the lists alone; the text pane keeps its file
    kUpdateTextAndLists = 3,
    kUpdateOtherList = 4,       // after a move: the other list re-reads its folder
    kUpdateListRebuild = 6,     // list rebuild without a text reload
    kUpdateAfterLoad = 7,       // everything after a file or folder was loaded
    kUpdateNextPage = 11,       // the text pane turns to its next page
    kUpdatePreviousPage = 13,   // the text pane turns to its previous page
    kUpdateRunFromList = 15,    // as 7; a macro or program was run from a list
    kUpdateTableTextAbove = 16, // above: the text buffer holds a table text to copy
    kUpdateTableCopied = 33,    // what kUpdateTableCopyOnly leaves behind
    kUpdateTableCopyOnly = 65,  // copy the table text and stop
};

constexpr bool loadsText(int mode) { return (mode & kUpdateText) != 0; }
constexpr bool reachesLists(int mode) { return mode > kUpdateText; }
// Bit 1: the focused list shows the active path afresh.
constexpr bool refreshesFocusedList(int mode) { return (mode & 2) != 0; }
// Bit 2: the other list re-reads its folder even when it holds entries.
constexpr bool rereadsOtherList(int mode) { return (mode & kUpdateOtherList) != 0; }
constexpr bool carriesTableText(int mode) { return mode > kUpdateTableTextAbove; }

}  // namespace doc
