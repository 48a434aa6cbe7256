#pragma once
// Counting every hit of a typed find text with the search engine, as the
// text pane's find walks a text: the escapes decoded, the pattern prepared
// once, then forward scans from each hit line on.

#include "doc/text_search.h"
#include "doc/text_search_pattern.h"

#include <string>

namespace bench {

inline long countWithEngine(const std::string& text, std::string typedSjis) {
    doc::decodeSearchEscapes(typedSjis, 1);
    std::string pattern, replacement;
    const int options = doc::prepareSearchPattern(typedSjis, pattern, replacement, '#');
    const doc::SearchPattern prepared(pattern, replacement);
    long hits = 0;
    int pos = 0;
    const int end = static_cast<int>(text.size());
    while (pos < end) {
        int outPos = 0, callOptions = options, hitPos[1], hitLen[1];
        const int n = doc::searchText(text.data(), nullptr, prepared, &pos, &outPos, end, 0, &callOptions, hitPos,
                                      hitLen, 1, doc::kScanForward);
        if (n <= 0) break;
        hits += n;
        ++pos;
    }
    return hits;
}

}  // namespace bench
