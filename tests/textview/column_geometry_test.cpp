// The column arithmetic of the text pane: columns of characters, the
// characters of a column, and the TAB conversions, over single lines.
#include "textview/column_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textview::TabStops;

// Stops every `columns` columns of width w, as the pane's paragraph format
// sets them (stop i at i * step / 2).
TabStops stopsEvery(int columns, int w) {
    TabStops stops;
    for (int i = 0; i < 32; ++i) stops.rgx[static_cast<std::size_t>(i)] = i * columns * w;
    return stops;
}

TabStops defaultTabs() {
    TabStops stops;
    stops.defaultTabs = true;
    return stops;
}

const std::string kWide = "\x82\xA0";  // a double-byte character

TEST(ColumnGeometry, ColumnOfCharCountsTabsWideCharactersAndLetters) {
    struct Case {
        std::string line;
        int chars;
        TabStops stops;
        int width;
        int column;
        int field;
    };
    const Case cases[] = {
        {"a\tb", 2, defaultTabs(), 105, 8, 1},          // the TAB reaches 840 twips
        {"a\tb", 1, defaultTabs(), 105, 1, 0},
        {kWide + "x", 2, stopsEvery(8, 90), 90, 3, 0},  // wide counts twice, one position
        {"ab\tc\td", 5, stopsEvery(4, 90), 90, 8, 2},
        {"abc", 2, stopsEvery(4, 10), 10, 0, 0},        // W below 20
        {"", 3, stopsEvery(4, 90), 90, 0, 0},
    };
    for (const Case& c : cases) {
        textview::ColumnWalkOptions o;
        o.width = c.width;
        o.stops = c.stops;
        const textview::ColumnOfCharResult r = textview::ColumnOfChar(c.line, c.chars, o);
        EXPECT_EQ(r.column, c.column) << c.line << " at " << c.chars;
        EXPECT_EQ(r.field, c.field) << c.line << " at " << c.chars;
    }
}

TEST(ColumnGeometry, TabsCountAsCharactersWhenAsked) {
    textview::ColumnWalkOptions o;
    o.width = 105;
    o.stops = defaultTabs();
    o.tabsAsChars = true;
    EXPECT_EQ(textview::ColumnOfChar("a\tb", 2, o).column, 2);
}

TEST(ColumnGeometry, CharOfColumnStepsBeforeATabOnlyInMode2) {
    struct Case {
        std::string line;
        int col;
        int mode;
        int chars;
    };
    const Case cases[] = {
        {"a\tb", 4, 2, 1},  // the column lies in the TAB's gap: before the TAB
        {"a\tb", 4, 0, 2},  // after it
        {"a\tb", 3, 1, 3},  // the TAB as one character
        {"a\tb", 9, 0, 3},
        {"", 5, 0, 0},      // an empty line
        {"abc", 0, 0, 0},   // a target below 1
        {kWide + "b", 2, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textview::CharOfColumn(c.line, c.col, c.mode, 105, defaultTabs()), c.chars)
            << c.line << " col " << c.col << " mode " << c.mode;
}

TEST(ColumnGeometry, ExpandTabsFillsToTheNextStopAndReportsTheColumnOfAByte) {
    const TabStops stops = stopsEvery(4, 90);
    struct Case {
        std::string line;
        int byteIndex;
        std::string text;
        int column;
    };
    const Case cases[] = {
        {"a\tb", 2, "a   b", 4},
        {"abcd\te", 0, "abcd    e", 0},   // a TAB at a stop reaches the next one
        {kWide + "\tx", 3, kWide + "  x", 4},
        {"\t\t", 9, "        ", 7},         // the index not met: the last column
        {"ab\r", 0, "ab", 0},               // the line ends at its CR
    };
    for (const Case& c : cases) {
        const textview::ExpandedLine r = textview::ExpandTabsInLine(c.line, c.byteIndex, 90, stops);
        EXPECT_EQ(r.text, c.text) << c.line;
        EXPECT_EQ(r.column, c.column) << c.line;
    }
    EXPECT_EQ(textview::ExpandTabsInLine("", 0, 90, stops).column, -1);
}

TEST(ColumnGeometry, CompressReplacesOnlyBlankRunsEndingOnAStop) {
    const TabStops stops = stopsEvery(3, 90);
    struct Case {
        std::string line;
        std::string packed;
    };
    const Case cases[] = {
        {"   text", "\ttext"},      // three blanks end on the first stop
        {"  text", "  text"},       // two end one column short
        {"ab cd", "ab\tcd"},        // a single blank ending on a stop
        {"abc   d", "abc\td"},
        {kWide + " x", kWide + "\tx"},
        {"a\t  x", "a\t  x"},       // blanks after a TAB short of the next stop
    };
    for (const Case& c : cases) EXPECT_EQ(textview::compressSpacesInLine(c.line, 90, stops), c.packed) << c.line;
}

TEST(ColumnGeometry, ExpandThenCompressGivesTheTabsBack) {
    const TabStops stops = stopsEvery(8, 90);
    for (const std::string& line : {std::string("a\tbc\td"), std::string("\t\tx"), std::string("abcdefgh\ti"), kWide + "\t" + kWide}) {
        const std::string expanded = textview::ExpandTabsInLine(line, 0, 90, stops).text;
        EXPECT_EQ(textview::compressSpacesInLine(expanded, 90, stops), line) << line;
    }
}

TEST(ColumnGeometry, StopsBeyondTheTableComeEvery720Twips) {
    TabStops stops;
    stops.rgx[31] = 2000;
    EXPECT_EQ(stops.stop(31), 2000);
    EXPECT_EQ(stops.stop(32), 720 + 1440);
    EXPECT_EQ(stops.stop(34), 3 * 720 + 1440);
    EXPECT_EQ(defaultTabs().stop(3), 2520);
}

TEST(ColumnGeometry, LeadByteTrackingSkipsTrailBytes) {
    int state = 0;
    const std::string text = "\x81\x5C" "a";  // a trail byte 0x5C is no backslash
    std::string leads;
    for (char c : text) {
        const int before = state;
        textview::TrackLeadByte(static_cast<unsigned char>(c), &state);
        leads += static_cast<char>('0' + before);
    }
    EXPECT_EQ(leads, "010");
    EXPECT_EQ(textview::MakeSpaces(3), "   ");
    EXPECT_EQ(textview::MakeSpaces(-1), "");
}

TEST(ColumnGeometry, CaretFieldCountsSeparatorsBeforeTheSelectionEnd) {
    const std::string wide = "\x95\x5C";  // one character, trail byte 0x5C
    const struct {
        const char* name;
        std::string line;
        long a, b;
        int style;
        bool commas;
        int field;
        long byteStart, byteEnd;
    } cases[] = {
        {"start of line", "a\tb", 0, 0, 0, false, 0, 0, 0},
        {"after a tab", "ab\tcd\te", 4, 4, 0, false, 1, 4, 4},
        {"double-byte counts once", wide + "\t" + wide + "x", 2, 4, 0, false, 1, 3, 6},
        {"commas outside quotes", "\"a,b\",c", 6, 6, 0, true, 1, 6, 6},
        {"commas not counted without the flag", "a,b", 3, 3, 0, false, 0, 3, 3},
        {"style 2 counts no tabs", "a\tb", 3, 3, 2, false, 0, 3, 3},
    };
    for (const auto& c : cases) {
        const textview::CaretFieldResult r = textview::caretFields(c.line, c.a, c.b, c.style, c.commas);
        EXPECT_EQ(r.field, c.field) << c.name;
        EXPECT_EQ(r.byteStart, c.byteStart) << c.name;
        EXPECT_EQ(r.byteEnd, c.byteEnd) << c.name;
    }
}

}  // namespace
