#pragma once
// The two roads by which the text pane's find calls the search engine,
// made as the pane makes them, counting what grep -c counts: the lines
// that hold a hit.
// - The line walk: one call in the line mode for each line, its text up
//   to its CR (the control's line), writing nothing, with room for the
//   first hit, as the pane searches line after line down.
// - Forward scans: one call in the forward mode from the start, then from
//   each hit line's end on, as the pane's jump in the document's text
//   finds the next line with a hit.
// The find text goes through the escape decoding and the preparation of
// the find command, is folded when case does not matter, and is compiled
// once for the whole walk.

#include "doc/text_search.h"
#include "doc/text_search_pattern.h"

#include <cstring>
#include <string>
#include <string_view>

namespace bench {

struct PaneFind {
    // `typedSjis` as the find dialog hands it over (Shift-JIS).
    PaneFind(std::string typedSjis, bool matchCase) {
        doc::decodeSearchEscapes(typedSjis, 1);
        std::string replacement;
        doc::prepareSearchPattern(typedSjis, pattern, replacement, '#');
        options = doc::kOptSpaceIsBoundary;
        if (matchCase) options |= doc::kOptCaseSensitive;
        else pattern = doc::foldSearchCase(pattern);
        compiled = doc::SearchPattern(pattern, "");
    }
    std::string pattern;
    int options = 0;
    doc::SearchPattern compiled{"", ""};
};

inline long linesByLineWalk(std::string_view text, const PaneFind& find) {
    long lines = 0;
    int hitPos[1], hitLen[1];
    for (std::size_t start = 0; start < text.size();) {
        const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
        const std::string_view line = text.substr(start, end - start);
        int textPos = 0, outPos = 0, opts = find.options;
        if (!line.empty() && doc::searchText(line.data(), nullptr, find.compiled, &textPos, &outPos,
                                             static_cast<int>(line.size()), 0, &opts, hitPos, hitLen, 1,
                                             doc::kScanLine) > 0)
            ++lines;
        start = end + 1;
    }
    return lines;
}

inline long linesByForwardScans(std::string_view text, const PaneFind& find) {
    long lines = 0;
    int hitPos[1], hitLen[1];
    for (int pos = 0; pos < static_cast<int>(text.size());) {
        int outPos = 0, opts = find.options;
        if (doc::searchText(text.data(), nullptr, find.compiled, &pos, &outPos, static_cast<int>(text.size()), 0, &opts,
                            hitPos, hitLen, 1, doc::kScanForward) <= 0)
            break;
        ++lines;
        ++pos;  // past the line feed that ended the hit's line
    }
    return lines;
}

}  // namespace bench
