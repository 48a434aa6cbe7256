#pragma once
// The paragraph runs of a Word 97 document: what its paragraph properties
// say about tables, read from the formatted disk pages (FKPs) its bin
// table names, and the table definitions that row ends carry. The character
// pages give the stretches of text marked as deleted revisions, which the
// text reader skips.
//
// Run kinds: 9 no properties, 0 an ordinary paragraph, 7 a paragraph in a
// table cell, 6 a table row end, 26 to 125 a row end that carries a table
// definition (26 + t mod 100, t its row in the definitions); the text
// reader turns the last into 6 once it met the row end, and WordRunClass
// writes 5.
//
// Page numbers, positions and property sizes are the file's: a page
// outside the main stream, a page that does not begin where the bin table
// says, or properties that run past their page are passed over.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace convert::word {

inline constexpr int kRunEntries = 16000;
inline constexpr int kTableDefRows = 1000;
inline constexpr int kTableDefEntries = 100;
inline constexpr unsigned char kKindNoProperties = 9;
inline constexpr unsigned char kKindParagraph = 0;
inline constexpr unsigned char kKindInCell = 7;
inline constexpr unsigned char kKindRowEnd = 6;
inline constexpr unsigned char kKindFirstDefinition = 26;

// A table row's definition: entry 0 the number of edges that follow (cells
// + 1), entry 1 the left edge, entries 2 on the right edge of each cell
// from the left edge; in units of 80 twips.
using TableDef = std::array<int, kTableDefEntries>;

struct ParagraphRuns {
    std::vector<unsigned char> run_kind;  // by run, in text order
    std::vector<std::size_t> run_end;     // the data position where each run ends
    std::vector<TableDef> table_def = std::vector<TableDef>(kTableDefRows, TableDef{});
    int defCount = 0;

    // The run that holds the data position `pos`: the first whose end lies
    // beyond it; -1 when none does.
    int runAt(std::size_t pos) const;
    // The cell-mark code of a cell mark in run k: 5 after properties-less
    // runs, 3 for a row end that closes the table, 6 for one with more
    // rows, 7 for a cell end.
    unsigned char WordRunClass(int k);
};

// Where the main stream lies in the data; FKP pages are its 512-byte pages.
struct MainStream {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Fills the runs and table definitions from the paragraph pages that the
// bin table of `count` pages at `bte` in the data names (a PLCF: count + 1
// file positions, then count page numbers), page after page in text order.
void ScanWordFkp(std::string_view in, MainStream main, std::size_t bte, int count, ParagraphRuns& runs);

// A stretch of main-stream text, as data positions [from, to).
struct TextRange {
    std::size_t from;
    std::size_t to;
};
// The stretches the character bin table at `bte` marks as deleted.
std::vector<TextRange> readDeletedText(std::string_view in, MainStream main, std::size_t bte, int count);

// True when a bin table of `count` pages at `bte` rises and names pages of
// the main stream that begin where it says: one of them at least, or every
// one (the test that finds a bin table whose stream the compound step
// could not place, where a table a few bytes off must not pass).
bool isBinTable(std::string_view in, MainStream main, std::size_t bte, int count, bool everyPage);

}  // namespace convert::word
