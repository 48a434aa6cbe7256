#pragma once
// The token scanner the Office Open XML converters walk their parts with.
// There is no XML parser: an element is found by its literal opening text
// ("<w:tbl"), an attribute by its name with the equals sign and the
// opening quote ("w=\""), and a value is read straight after the match.
// Entities are not decoded here.
//
// A search starts at a byte offset into the part and keeps a nesting
// depth of '<' and '>' from there (a backslash before either is taken as
// a plain byte): started inside a tag it looks only at the rest of that
// tag, started between tags it is bounded only by its length limit. No
// search reads more than 1,500 bytes (500 for a tag skip, 199 for a
// number-format code) from where it began, so a converter that calls it at
// each tag of a part stays linear in the part's size. Bytes outside the
// text (before its start or past its end) read as zero, so a position
// anywhere is safe.

#include <string_view>

namespace convert::ooxml {

// The modes. A search that does not find its token gives 0 and leaves the
// position where it was; callers cannot tell that from a found value of 0.
enum XmlScanMode : int {
    kScanNumber = 0,        // the decimal value after the token
    kScanColumn = 1,        // up to 4 column letters after the token, A = 1, in base 26
    kScanNumberFormat = 2,  // the class of the spreadsheet number-format code after the token
    kScanMove = 7,          // 1 when found, the position moved just after the token
    kScanFind = 8,          // 1 when found, the position unchanged
    kScanSkipTag = 9,       // no search: the position moved just after the '>' ending the current tag
    // Added to a search mode: step back one byte, skip to the end of the
    // current tag and search from there. A repeated call lands on the same
    // '>' again, so several attributes of the element after a tag can be
    // read in any order.
    kScanAfterTag = 10,
    // Added to any mode: the search goes on past the end of the tag in
    // which it started (still within its length limit).
    kScanNoStop = 20,
};

// Searches `text` from *pos for `token` (at least two bytes; a shorter one
// finds nothing) and acts by `mode` (XmlScanMode). `text` should hold the
// part's bytes with the slack the loader leaves after them.
//
// kScanNumber: an opening double quote is skipped, a '-' makes the value
// negative, then at most 10 decimal digits are read; digits followed by
// "in" are inches and give points (x 72). No fraction is read. A value past
// the range of int is held at its end.
//
// kScanNumberFormat packs class x 1000 + decimals: 549 a number with a
// thousands or decimal mark (548, 550, 551 with a yen, dollar or euro
// sign), 9 a percentage, 11 scientific, dates and times by their parts
// (14 year-month-day, 22 with a time, 31 with the Japanese year, month and
// day marks, 552 to 560 the day, month and year orders and times); a code
// with no such mark gives its decimal count alone.
int ScanXmlToken(std::string_view token, std::string_view text, int* pos, int mode);

}  // namespace convert::ooxml
