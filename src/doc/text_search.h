#pragma once
// The text search engine: walks a Shift-JIS text buffer, matches a pattern
// prepared by doc::prepareSearchPattern (text_search_pattern.h), and either
// records the hits or copies the text with the replacements expanded into
// an output buffer.
//
// The walk goes character by character, so a trail byte is never matched on
// its own. It reads only text[0 .. text_end) (an end anchor counts text_end
// as a line end without reading there) and writes only out[0 .. out_cap).

#include <memory>
#include <string_view>

#include "doc/text_search_pattern.h"

namespace doc {

struct CompiledPattern;
class SearchPattern;

namespace search_detail {
// The general walk alone: searchText takes it wherever the road for plain
// literals (text_search_literal.h) does not apply. The tests hold the two
// roads to the same results.
int walkSearch(const char* text, char* out, const SearchPattern& pattern, int* text_pos, int* out_pos, int text_end,
               int out_cap, int* options, int* hit_pos, int* hit_len, int max_hits, int scan_mode);
}  // namespace search_detail

// A prepared pattern and replacement compiled once, for the callers that
// search again and again with the same text (the walk's fixed cost then
// goes). Refused, as searchText refuses them, when beyond the work areas.
class SearchPattern {
public:
    SearchPattern(std::string_view pattern, std::string_view replacement);
    ~SearchPattern();
    SearchPattern(SearchPattern&&) noexcept;
    SearchPattern& operator=(SearchPattern&&) noexcept;
    bool tooLong() const { return m_tooLong; }

private:
    friend int searchText(const char*, char*, const SearchPattern&, int*, int*, int, int, int*, int*, int*, int,
                          int);
    friend int search_detail::walkSearch(const char*, char*, const SearchPattern&, int*, int*, int, int, int*, int*,
                                         int*, int, int);
    bool m_tooLong;
    std::unique_ptr<CompiledPattern> m_compiled;
};

enum SearchScanMode {
    kScanLine = 0,      // one line (or field), written to out when out is given
    kScanBackward = 1,  // the first line with a hit, going back line by line
    kScanForward = 2,   // the first line with a hit, going forward
    // Every hit to text_end, as forward scans from each hit line's end on
    // would find them, in one call: for the callers that count the hits or
    // want the first few. The replace bit has no effect, *options is left
    // as it is, *text_pos ends at text_end (or where Esc stopped the walk).
    kScanCount = 3,
};

// Searches `text` from *text_pos. Without the replace bit, the first
// max_hits hits go to hit_pos/hit_len (positions in `text`; unused entries
// are -1) and every hit is counted. With scan_mode 0 the walked text, with
// the replacements when the replace bit is set, goes to out from *out_pos.
// *text_pos and *out_pos tell where the walk stopped: on the line feed (or
// byte 6, NUL) that ended the line, or at text_end. With the field-range
// bits, hit_pos[0] and hit_len[0] give the first and the last field on
// entry. *options is rewritten when the counter bit is set, so the next call
// continues the numbering. A long walk polls Esc through g_frame; once the
// user stops, nothing more is matched (the line mode still copies the rest
// of its line to out). Returns the number of hits, or kSearchTooLong
// (nothing done) for a pattern or replacement beyond the work areas.
// This form compiles the pattern at each call, which costs more than the
// search of a short line: a caller that searches line after line or text
// after text compiles a SearchPattern once.
int searchText(const char* text, char* out, std::string_view pattern,
               std::string_view replacement, int* text_pos, int* out_pos, int text_end,
               int out_cap, int* options, int* hit_pos, int* hit_len, int max_hits,
               int scan_mode);

// The same with a prepared pattern.
int searchText(const char* text, char* out, const SearchPattern& pattern, int* text_pos, int* out_pos,
               int text_end, int out_cap, int* options, int* hit_pos, int* hit_len, int max_hits,
               int scan_mode);

}  // namespace doc
