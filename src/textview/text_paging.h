#pragma once
// The offset arithmetic of a text shown page by page (and the read of a
// page from its file): where a page read
// from the file is cut, where the page before one begins, and how the
// page's bytes become the text the pane shows. A page always ends at a
// line start, or, for a line longer than the whole read, at a character
// boundary, so no byte is lost or shown twice at the joins.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class File;
}

namespace textview::paging {

// Reads `count` bytes at `offset` into `out`: the bytes got (fewer when
// the file shrank meanwhile), or -1 on a failed seek or read or when
// memory runs out.
std::int64_t readAt(platform::File& file, std::int64_t offset, std::string& out, std::int64_t count);

// Lines per page when a read holds only `lines` complete lines: rounded
// down to thousands above 1,000, to five hundreds above 500, else to
// hundreds; never below 100.
int fittedPageStep(int lines);

// The end of the longest prefix of `text` that splits no CP932 character
// and is at most `cut` bytes long (text starts at a character boundary).
std::size_t charBoundaryBefore(std::string_view text, std::size_t cut);

// How a forward read from a page start is cut.
struct PageCut {
    std::size_t keep = 0;  // bytes of the read that form the page
    int page_step = 0;     // the lines per page from now on
    bool reaches_end = false;
};
// `read` begins at the page start; `toEnd` says it holds the file's end.
PageCut cutPage(std::string_view read, bool toEnd, int pageStep);

// The start of the page that ends at the end of `before` (the bytes just
// before the current page): the start of the line `lines` lines back, or
// the earliest line start inside `before` when it holds fewer lines.
// `atFileStart` says `before` begins at the file's start, which is a line
// start too. `stepped` receives the lines actually gone back; with none
// found the result is before.size().
std::size_t pageStartBefore(std::string_view before, int lines, bool atFileStart, int* stepped);

// Lines (line feeds) in the text.
long countLines(std::string_view text);

// Status text of a text page: its number, first line and start offset;
// a negative lineBase is unknown.
std::string pageStatusText(int lineBase, int pageStep, long long start);

// The page's bytes as the pane shows them: 0x10 dropped; in the source
// view (sourceView) control bytes other than CR and LF become 0x7F, for
// plain text kinds (plainKind) control bytes other than CR, LF and TAB
// become "."; with the vertical rules (dropDel) 0x7F bytes go.
std::string pageDisplayText(std::string_view page, bool sourceView, bool plainKind, bool dropDel);

}  // namespace textview::paging
