#pragma once
// The text pane's find and replace, the parts that need no control: the
// byte walks that turn offsets of a searched window or of the document's
// own text into control positions (a double-byte character is one
// position, and so is a CR LF pair), the typed forms of the search texts,
// the "name:value" rule of table searches and the replace-all pass over a
// whole text. The pane (text_pane_search_*.cpp) reads the control and
// moves its selection around them.

#include "doc/text_search.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace textview::search {

// Bytes 0x01 and 0x03 (the engine's forms of '%' and '&') back as typed.
std::string typedForm(std::string text);

// The control positions of the first `bytes` bytes of `text`: a lead byte
// takes its trail byte with it, and CR LF is one paragraph end.
long positionsOfBytes(std::string_view text, std::size_t bytes);
// The byte offset where position `pos` of `text` begins (same walk); the
// text's length when it holds fewer positions.
std::size_t bytesOfPositions(std::string_view text, long pos);

// The lines an unwrapped control makes of `text`: one more at each CR LF,
// lone CR, lone LF and soft break (0x0B). None of them is ever a trail
// byte, so the count needs no character walk and runs at memory speed.
long lineBreaksOf(std::string_view text);

// The line breaks of one text as lineBreaksOf counts them, found as far
// into it as asked and kept, so that a count over a part found before is
// a lookup. The text is the one of the key given to keepFor; any other
// key starts again.
class LineBreakIndex {
public:
    // Keeps what was found for the same key, forgets it for another.
    void keepFor(std::string_view text, unsigned long textVersion);
    // Finds the breaks of the text up to byte `end` (at most its length);
    // false when no memory was left for them, and then the index holds
    // nothing and no key.
    bool extendTo(std::size_t end);
    std::size_t scanned() const { return m_scanned; }
    // lineBreaksOf(text.substr(from, to - from)), for to <= scanned().
    long breaksIn(std::size_t from, std::size_t to) const;

private:
    void scanTo(std::size_t end);
    // Breaks whose last byte lies below `at`.
    long breaksBefore(std::size_t at) const;

    std::string_view m_text;
    unsigned long m_version = 0;
    std::size_t m_scanned = 0;
    // The offset after each break's last byte (the LF of CR LF), rising.
    std::vector<std::uint32_t> m_ends;
};

// The value a table or rich-text search text of the form name ':' value
// looks for: the text after the first ':' at index 1 or later that no '\'
// precedes, when it is at least two bytes long and the text does not begin
// with '&' (typed or as byte 3). Otherwise the text itself.
std::string valueAfterName(const std::string& text);

// The whole text with every hit of the prepared pattern replaced, in one
// pass over it; `options` as searchText takes them (the replace bit is
// added). A pattern without a line end is run over the text in parts of
// about 256 KB cut after a paragraph end, and `stopRequested` is asked
// after each part (and after the whole text). `stopped` when it said yes
// (the text is then not to be used); `outOfMemory` when no buffer for the
// result could be had.
struct ReplaceAllResult {
    std::string text;
    int count = 0;
    bool stopped = false;
    bool outOfMemory = false;
};
ReplaceAllResult replaceAll(std::string_view text, std::string_view pattern, std::string_view replacement,
                            int options, const std::function<bool()>& stopRequested);

}  // namespace textview::search
