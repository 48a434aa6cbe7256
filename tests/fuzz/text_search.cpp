// Fuzz target: a typed find text and a text to search, as the text pane's
// find gets them. The first byte picks option bits the caller adds (whole
// word, space as a boundary, a field range); the find text runs to the
// first byte 0xFF, the text is the rest. Every scan mode walks the text,
// and the counting walk must find the hits that forward scans from each
// hit line's end on find. The line mode without output and the forward
// mode must give what the general walk gives, whichever road searchText
// takes for the pattern.
#include "doc/text_search.h"
#include "doc/text_search_pattern.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kStored = 16;
constexpr int kFieldBits = 1 << 25;

struct Hits {
    int count = 0;
    std::vector<int> stored;  // position, length, ...
};

int searchFrom(const std::string& text, const doc::SearchPattern& pattern, int options, int* pos, int scan,
               Hits& hits) {
    int outPos = 0, hitPos[kStored] = {2, 0}, hitLen[kStored] = {2, 0};  // field 2 when the range bits are set
    const int n = doc::searchText(text.data(), nullptr, pattern, pos, &outPos, static_cast<int>(text.size()), 0,
                                  &options, hitPos, hitLen, kStored, scan);
    if (n < 0) return n;
    hits.count += n;
    for (int i = 0; i < std::min(n, kStored); ++i) hits.stored.insert(hits.stored.end(), {hitPos[i], hitLen[i]});
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = std::min(input.find('\xFF'), input.size());
    std::string typed(input.substr(0, split));
    const std::string text(input.substr(std::min(split + 1, input.size())));
    const int extra = (data[0] & 1 ? doc::kOptWholeWord : 0) | (data[0] & 2 ? doc::kOptSpaceIsBoundary : 0) |
                      (data[0] & 4 ? kFieldBits : 0);

    doc::decodeSearchEscapes(typed, 1);
    std::string patternText, replacement;
    const int prepared = doc::prepareSearchPattern(typed, patternText, replacement, '#');
    if (prepared == doc::kSearchTooLong) return 0;
    const int options = prepared | extra;
    const doc::SearchPattern pattern(patternText, replacement);
    const int end = static_cast<int>(text.size());

    Hits byScans;
    for (int pos = 0; pos < end; ++pos)
        if (searchFrom(text, pattern, options, &pos, doc::kScanForward, byScans) < 0) return 0;
    Hits counted;
    int pos = 0;
    searchFrom(text, pattern, options, &pos, doc::kScanCount, counted);
    if (counted.count != byScans.count || pos != end) std::abort();
    counted.stored.resize(std::min(counted.stored.size(), byScans.stored.size()));
    byScans.stored.resize(counted.stored.size());
    if (counted.stored != byScans.stored) std::abort();

    for (int start : {0, end / 2, end})
        for (int scan : {doc::kScanLine, doc::kScanForward}) {
            int posA = start, posB = start, optA = options, optB = options, outA = 0, outB = 0;
            int hitPosA[kStored] = {2, 0}, hitLenA[kStored] = {2, 0}, hitPosB[kStored] = {2, 0}, hitLenB[kStored] = {2, 0};
            const int a = doc::searchText(text.data(), nullptr, pattern, &posA, &outA, end, 0, &optA, hitPosA, hitLenA,
                                          kStored, scan);
            const int b = doc::search_detail::walkSearch(text.data(), nullptr, pattern, &posB, &outB, end, 0, &optB,
                                                         hitPosB, hitLenB, kStored, scan);
            if (a != b || posA != posB || optA != optB || outA != outB ||
                !std::equal(hitPosA, hitPosA + kStored, hitPosB) || !std::equal(hitLenA, hitLenA + kStored, hitLenB))
                std::abort();
        }

    // The line walk with output and the backward scan, for their bounds.
    std::vector<char> out(text.size() + 64);
    for (int start : {0, end / 2, end}) {
        int lineOptions = options, linePos = start, outPos = 0, hitPos[kStored] = {2}, hitLen[kStored] = {2};
        doc::searchText(text.data(), out.data(), pattern, &linePos, &outPos, end, static_cast<int>(out.size()),
                        &lineOptions, hitPos, hitLen, kStored, doc::kScanLine);
        Hits back;
        int backPos = start;
        searchFrom(text, pattern, options, &backPos, doc::kScanBackward, back);
    }
    return 0;
}
