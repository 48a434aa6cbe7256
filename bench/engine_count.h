#pragma once
// Counting every hit of a typed find text with the search engine, as a
// caller that counts a text's hits does: the escapes decoded, the pattern
// prepared once, then one counting walk over the whole text.

#include "doc/text_search.h"
#include "doc/text_search_pattern.h"

#include <string>
#include <string_view>

namespace bench {

inline long countWithEngine(std::string_view text, std::string typedSjis) {
    doc::decodeSearchEscapes(typedSjis, 1);
    std::string pattern, replacement;
    int options = doc::prepareSearchPattern(typedSjis, pattern, replacement, '#');
    const doc::SearchPattern prepared(pattern, replacement);
    int pos = 0, outPos = 0;
    const int hits = doc::searchText(text.data(), nullptr, prepared, &pos, &outPos, static_cast<int>(text.size()), 0,
                                     &options, nullptr, nullptr, 0, doc::kScanCount);
    return hits < 0 ? 0 : hits;
}

}  // namespace bench
