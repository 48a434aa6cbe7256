#include "textview/search_window.h"

#include "textview/column_geometry.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace textview::search {

namespace {

// Room the replacements first get beyond the text's own length; a result
// that needs more is made again in a buffer twice as large.
constexpr std::size_t kOutputSlack = 100000;

// Bytes the character at `i` takes in the walk: a double-byte character
// and a CR LF pair are one position each.
std::size_t stepAt(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (i + 1 < text.size() && (isLeadByte(c) || (c == '\r' && text[i + 1] == '\n'))) return 2;
    return 1;
}

constexpr int kPartBytes = 256 * 1024;

// The bytes a line walk of the engine ends on.
bool isWalkEnd(char c) { return c == '\n' || c == 0 || c == doc::kFieldSeparator; }

// A replacement that the engine writes as it stands: no capture, counter
// or typed control byte in it.
bool isLiteral(std::string_view replacement) {
    for (std::size_t i = 0; i < replacement.size(); i += stepAt(replacement, i)) {
        const unsigned char c = static_cast<unsigned char>(replacement[i]);
        const bool typedControl = c > doc::kTypedControlBase && c <= doc::kTypedControlBase + 3;
        if (c == doc::kAnyChar || c == doc::kAnyRun || c == doc::kCounter || typedControl) return false;
        const bool digitAfter = i + 1 < replacement.size() && replacement[i + 1] >= '0' && replacement[i + 1] <= '9';
        if (c == '\\' && digitAfter) return false;
    }
    return true;
}

// A literal replacement at the hits the engine's counting walk finds, the
// text between them copied as blocks: a walk at the speed of the byte
// search, none that copies character by character. Nothing when a hit
// is empty (left to the line walk, which knows where the next one starts).
std::optional<ReplaceAllResult> replaceAtHits(std::string_view text, const doc::SearchPattern& prepared,
                                              std::string_view replacement, int options,
                                              const std::function<bool()>& stopRequested) {
    const int end = static_cast<int>(text.size());
    ReplaceAllResult result;
    // Room for a hit every 64 bytes: one walk records them all in any
    // common text; a denser one is walked again with the count it gave.
    std::vector<int> at;
    std::vector<int> len;
    int count = 0;
    for (std::size_t room = text.size() / 64 + 1024;; room = static_cast<std::size_t>(count)) {
        try {
            at.assign(room, -1);
            len.assign(room, -1);
        } catch (const std::bad_alloc&) {
            result.outOfMemory = true;
            return result;
        }
        int pos = 0;
        int outPos = 0;
        int opts = options & ~doc::kOptReplace;
        count = doc::searchText(text.data(), nullptr, prepared, &pos, &outPos, end, 0, &opts, at.data(), len.data(),
                                static_cast<int>(room), doc::kScanCount);
        if (stopRequested && stopRequested()) {
            result.stopped = true;
            return result;
        }
        if (count <= static_cast<int>(room)) break;
    }
    if (count <= 0) {
        result.text = text;
        return result;
    }
    std::size_t removed = 0;
    for (int i = 0; i < count; ++i) {
        if (len[static_cast<std::size_t>(i)] <= 0) return std::nullopt;
        removed += static_cast<std::size_t>(len[static_cast<std::size_t>(i)]);
    }
    try {
        result.text.reserve(text.size() - removed + static_cast<std::size_t>(count) * replacement.size());
    } catch (const std::bad_alloc&) {
        result.outOfMemory = true;
        return result;
    }
    std::size_t from = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t hit = static_cast<std::size_t>(at[static_cast<std::size_t>(i)]);
        result.text.append(text.substr(from, hit - from));
        result.text.append(replacement);
        from = hit + static_cast<std::size_t>(len[static_cast<std::size_t>(i)]);
    }
    result.text.append(text.substr(from));
    result.count = count;
    return result;
}

// The engine's own replace, line walk by line walk: any replacement, and
// the text in parts of about 256 KB when the pattern spans no line end so
// that the user can stop it in between.
ReplaceAllResult replaceLineByLine(std::string_view text, std::string_view pattern, const doc::SearchPattern& prepared,
                                   int options, const std::function<bool()>& stopRequested) {
    ReplaceAllResult result;
    const int end = static_cast<int>(text.size());
    const bool inParts = pattern.find_first_of("\r\n") == std::string_view::npos;
    std::size_t cap = text.size() + kOutputSlack;
    int unusedPos[1] = {-1};
    int unusedLen[1] = {-1};
    for (;;) {
        try {
            result.text.resize(cap);
        } catch (const std::bad_alloc&) {
            result.outOfMemory = true;
            result.text.clear();
            return result;
        }
        int textPos = 0;
        int outPos = 0;
        int count = 0;
        bool full = false;
        // One walk covers a line of the text: the control's own text has no
        // line feeds and goes in one, a text with them a line per walk.
        int opts = options | doc::kOptReplace;  // the engine carries a counter on in it
        while (textPos < end && !full) {
            int partEnd = end;
            if (inParts && end - textPos > kPartBytes) {
                const std::size_t cr = text.find('\r', static_cast<std::size_t>(textPos + kPartBytes));
                if (cr != std::string_view::npos) partEnd = static_cast<int>(cr) + 1;
            }
            const int hits = doc::searchText(text.data(), result.text.data(), prepared, &textPos, &outPos, partEnd,
                                             static_cast<int>(cap), &opts, unusedPos, unusedLen, 0, doc::kScanLine);
            if (hits > 0) count += hits;
            if (stopRequested && stopRequested()) {
                result.stopped = true;
                result.text.clear();
                return result;
            }
            // The walk stops on the line feed, NUL or field byte that ended
            // its line, which goes over as it is; anywhere else the output
            // was full.
            if (textPos >= partEnd) continue;
            const bool lineEnd = isWalkEnd(text[static_cast<std::size_t>(textPos)]);
            if (!lineEnd || static_cast<std::size_t>(outPos) >= cap) full = true;
            else result.text[static_cast<std::size_t>(outPos++)] = text[static_cast<std::size_t>(textPos++)];
        }
        if (!full) {
            result.text.resize(static_cast<std::size_t>(outPos));
            result.count = count;
            return result;
        }
        if (cap > static_cast<std::size_t>(INT32_MAX) / 2) {
            result.outOfMemory = true;
            result.text.clear();
            return result;
        }
        cap *= 2;
    }
}

}  // namespace

std::string typedForm(std::string text) {
    for (char& c : text) {
        if (c == doc::kAnyChar) c = '%';
        else if (c == doc::kAnyRun) c = '&';
    }
    return text;
}

long positionsOfBytes(std::string_view text, std::size_t bytes) {
    long positions = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); i += stepAt(text, i)) ++positions;
    return positions;
}

std::size_t bytesOfPositions(std::string_view text, long pos) {
    std::size_t i = 0;
    for (long n = 0; n < pos && i < text.size(); ++n) i += stepAt(text, i);
    return i;
}

namespace {

// The line breaks of lineBreaksOf in the whole rounds of 32 bytes from
// `i` on (moved past them), for processors with AVX2: a long text is
// counted in half the time of the 16-byte lanes.
__attribute__((target("avx2"))) long lineBreaksAvx2(const char* p, std::size_t n, std::size_t& i) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i vt = _mm256_set1_epi8(0x0B);
    long breaks = 0;
    while (i + 33 <= n) {
        __m256i lanes = _mm256_setzero_si256();
        for (int round = 0; round < 255 && i + 33 <= n; ++round, i += 32) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
            const __m256i isCr = _mm256_cmpeq_epi8(a, cr);
            const __m256i ends =
                _mm256_or_si256(_mm256_or_si256(isCr, _mm256_cmpeq_epi8(a, lf)), _mm256_cmpeq_epi8(a, vt));
            const __m256i pairs = _mm256_and_si256(isCr, _mm256_cmpeq_epi8(next, lf));
            lanes = _mm256_add_epi8(_mm256_sub_epi8(lanes, ends), pairs);
        }
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        breaks += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
                  _mm256_extract_epi64(sums, 3);
    }
    return breaks;
}

}  // namespace

long lineBreaksOf(std::string_view text) {
    // Sixteen bytes at a time (after the rounds of 32 where the processor
    // has AVX2): each lane counts its line-end bytes less
    // the CRs that an LF follows (CR LF counts once), at most 255 rounds
    // before the lanes are summed. None of these bytes is a trail byte, so
    // no character walk is needed.
    const std::size_t n = text.size();
    const char* p = text.data();
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i vt = _mm_set1_epi8(0x0B);
    static const bool avx2 = __builtin_cpu_supports("avx2");
    std::size_t i = 0;
    long breaks = avx2 ? lineBreaksAvx2(p, n, i) : 0;
    while (i + 17 <= n) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 17 <= n; ++round, i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const __m128i isCr = _mm_cmpeq_epi8(a, cr);
            const __m128i ends = _mm_or_si128(_mm_or_si128(isCr, _mm_cmpeq_epi8(a, lf)), _mm_cmpeq_epi8(a, vt));
            const __m128i pairs = _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf));
            lanes = _mm_add_epi8(_mm_sub_epi8(lanes, ends), pairs);  // a match compares as -1
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        breaks += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
    for (; i < n; ++i) {
        const char c = p[i];
        breaks += c == '\n' || c == 0x0B || (c == '\r' && (i + 1 == n || p[i + 1] != '\n'));
    }
    return breaks;
}

void LineBreakIndex::keepFor(std::string_view text, unsigned long textVersion) {
    if (text.data() == m_text.data() && text.size() == m_text.size() && textVersion == m_version) return;
    m_text = text;
    m_version = textVersion;
    m_scanned = 0;
    m_ends.clear();
}

bool LineBreakIndex::extendTo(std::size_t end) {
    try {
        scanTo(end);
        return true;
    } catch (const std::bad_alloc&) {
        *this = LineBreakIndex();
        return false;
    }
}

void LineBreakIndex::scanTo(std::size_t end) {
    end = std::min(end, m_text.size());
    const char* p = m_text.data();
    const auto note = [&](std::size_t at) {
        // A CR that an LF follows is not the break's last byte.
        if (p[at] == '\r' && at + 1 < m_text.size() && p[at + 1] == '\n') return;
        m_ends.push_back(static_cast<std::uint32_t>(at + 1));
    };
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i vt = _mm_set1_epi8(0x0B);
    std::size_t i = m_scanned;
    for (; i + 16 <= end; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf)), _mm_cmpeq_epi8(a, vt));
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends)); mask != 0; mask &= mask - 1)
            note(i + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
    for (; i < end; ++i)
        if (p[i] == '\r' || p[i] == '\n' || p[i] == 0x0B) note(i);
    m_scanned = std::max(m_scanned, end);
}

long LineBreakIndex::breaksBefore(std::size_t at) const {
    return static_cast<long>(std::upper_bound(m_ends.begin(), m_ends.end(), at) - m_ends.begin());
}

long LineBreakIndex::breaksIn(std::size_t from, std::size_t to) const {
    if (to <= from) return 0;
    // A part that ends between CR and LF counts the CR as a break of its own.
    const bool cutPair = m_text[to - 1] == '\r' && to < m_text.size() && m_text[to] == '\n';
    return breaksBefore(to) - breaksBefore(from) + (cutPair ? 1 : 0);
}

std::string valueAfterName(const std::string& text) {
    if (text.empty() || text[0] == '&' || text[0] == doc::kAnyRun) return text;
    std::size_t before = 0;  // the character before i
    for (std::size_t i = stepAt(text, 0); i < text.size(); before = i, i += stepAt(text, i)) {
        if (text[i] != ':' || (i - before == 1 && text[before] == '\\')) continue;
        return text.size() - i - 1 >= 2 ? text.substr(i + 1) : text;
    }
    return text;
}

ReplaceAllResult replaceAll(std::string_view text, std::string_view pattern, std::string_view replacement,
                            int options, const std::function<bool()>& stopRequested) {
    const doc::SearchPattern prepared(pattern, replacement);
    if (prepared.tooLong()) return ReplaceAllResult{std::string(text), 0, false, false};
    if (isLiteral(replacement) && pattern != "|") {
        std::optional<ReplaceAllResult> done = replaceAtHits(text, prepared, replacement, options, stopRequested);
        if (done) return std::move(*done);
    }
    return replaceLineByLine(text, pattern, prepared, options, stopRequested);
}

}  // namespace textview::search
