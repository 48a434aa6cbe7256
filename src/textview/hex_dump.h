#pragma once
// The hexadecimal dump of a file, one page at a time: each line shows 16
// bytes with their offset, the bytes as Shift-JIS characters and the byte
// pairs as UTF-16 code units. A page is read straight from the file at
// its start and is at most as many lines as fit the output limit, so the
// dump of a file of any size costs one page's read.
//
// Line layout (CR LF at the end):
//   4 characters: the offset's digits above the six (offset >> 24) on
//     every 32nd line of the page, from its first, once the offset
//     passes 16 MB; else blanks;
//   the offset's low six digits, blank padded, and 2 blanks;
//   16 bytes "xx " (lower-case hexadecimal, one more blank after the
//     eighth), "**" past the file's end;
//   unless bytesOnly: 5 blanks, 16 characters (32 when wide) from the
//     line's offset on, 5 blanks, 8 UTF-16 code units (16 when wide) in
//     Shift-JIS, low byte first.
// The character column is always valid Shift-JIS: a double-byte character
// shows when both its bytes lie in the column, a lead byte without its
// trail and every byte that is no character (controls, 0x7F, 0x80, 0xA0,
// 0xFD and up) shows as "."; "*" past the end. In single-byte mode bytes
// above 0x7F are folded to ASCII where a Western fold exists, else shown
// as blanks. In the UTF-16 column a zero pair is a blank, a pair past the
// end is U+25A0, a unit Shift-JIS lacks is "?", controls are blanks, and
// in single-byte mode all but ASCII (and "?") are blanks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class File;
}

namespace textview::hexdump {

constexpr std::size_t kLineBytes = 16;

struct Layout {
    bool wide = false;        // 32 characters and 16 code units a line
    bool bytesOnly = false;   // offset and bytes alone
    bool singleByte = false;  // the Western single-byte character column
};

// The longest line the layout makes, its line end included.
std::size_t maxLineWidth(const Layout& layout);
// How many lines are sure to fit in `limit` bytes of output (at least 1).
std::size_t linesWithin(std::size_t limit, const Layout& layout);

// Appends the lines of data[0, count) to `out`; data[0] lies at file
// offset `start`. The character columns may read past `count`; bytes past
// data.size() are past the file's end.
void appendLines(std::string& out, std::string_view data, std::size_t count, std::uint64_t start, const Layout& layout);

struct Page {
    std::string text;
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // offset after the last byte shown
};

// Reads from the open file of `length` bytes the page of at most `lines`
// lines at `start` (past the end: an empty page) and makes its text;
// false when the file cannot be read.
bool readPage(platform::File& file, std::int64_t length, std::int64_t start, std::size_t lines, const Layout& layout, Page& page);

}  // namespace textview::hexdump
