#pragma once
// The text pane's column arithmetic over one line of Shift-JIS text: a
// half-width character is one column, a double-byte character two, and a
// TAB reaches the next tab stop of its paragraph. The pane reads the line
// and the paragraph's tab stops from its control and hands them here, so
// the walks test without a control. Every walk reads at most
// kLineReadMax bytes of a line and stops at its CR or NUL.

#include <array>
#include <string>
#include <string_view>

namespace textview {

inline constexpr int kLineReadMax = 9000;

// The tab-stop sequence of a paragraph, in twips. With default tabs the
// k-th stop (k from 1) lies at 840 k; otherwise at rgx[k] for k up to 31
// and every 720 twips after rgx[31] beyond (rgx[0] is not used).
struct TabStops {
    bool defaultTabs = false;
    std::array<int, 32> rgx{};

    int stop(int k) const;
};

// A byte that starts a double-byte character.
bool isLeadByte(unsigned char c);
// The lead/trail step: state 0 becomes 1 on a lead byte; 1 returns to 0.
void TrackLeadByte(unsigned char c, int* state);
// n blanks, empty for n <= 0.
std::string MakeSpaces(int n);

// Column width in twips of font size index s: 15 (s + 3); of a rich-text
// character of yHeight twips for the measuring walks.
inline int columnWidthOfSize(int sizeIndex) { return 15 * (sizeIndex + 3); }
inline int richColumnWidth(int yHeight) { return 15 * ((yHeight + 20) / 30); }

// Control positions the bytes take: a double-byte character is one.
long positionsOf(std::string_view sjis);

// The line up to its first CR or NUL (at most kLineReadMax bytes), never
// ending inside a double-byte character.
std::string_view lineToEnd(std::string_view line);

// The display column of the character `chars` positions into the line
// (a double-byte character is one position), and the TAB-separated field
// it lies in. W below 20 gives column 0.
struct ColumnOfCharResult {
    int column = 0;
    int field = 0;
};
struct ColumnWalkOptions {
    int width = 0;             // W, twips per column
    TabStops stops;
    bool tabsAsChars = false;  // TABs count as ordinary characters
    bool gridStyle = false;    // blank + '_' or '.' separate fields after 30
};
ColumnOfCharResult ColumnOfChar(std::string_view line, int chars, const ColumnWalkOptions& options);

// The characters from the line start needed to reach column `col`; mode 1
// counts TABs as characters; mode 2 steps back before a TAB whose gap holds
// the column.
int CharOfColumn(std::string_view line, int col, int mode, int width, const TabStops& stops);

// The line with every TAB replaced by blanks up to its tab stop, and the
// column at which byte `byteIndex` of the original line lies (the last
// column when the line is shorter); -1 for an empty line.
struct ExpandedLine {
    std::string text;
    int column = -1;
};
ExpandedLine ExpandTabsInLine(std::string_view line, int byteIndex, int width, const TabStops& stops);

// The line with every run of blanks that ends exactly on a tab stop
// replaced by one TAB.
std::string compressSpacesInLine(std::string_view line, int width, const TabStops& stops);

// The field of the caret's line that the selection [a, b) ends in (a and b
// in control positions from the line start), and the byte offsets of a
// and b in the line. TABs separate fields (not in style 2), and so does a
// ',' outside double quotes with `commas`; in grid style 3 a '_' or '.'
// before a blank does once 30 fields are passed.
struct CaretFieldResult {
    int field = 0;
    long byteStart = 0;
    long byteEnd = 0;
};
CaretFieldResult caretFields(std::string_view line, long a, long b, int style, bool commas);

}  // namespace textview
