#include "doc/text_search_literal.h"

#include "doc/text_search.h"
#include "doc/text_search_shared.h"
#include "platform/frame_window.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

// What the walk does for such a pattern, and so what this road does: it
// looks at the start position and at each hit's end as characters (a
// trail byte there is passed with its lead byte), and between them seeks
// the next place where the pattern stands at a character start. The seek
// stops at the first stop byte wherever it stands, a trail byte included:
// NUL and the line feed (and byte 6 in the line mode) end a line; a
// forward search stops only at a NUL before its first hit, and after it at
// the end of the hit's line.

namespace doc::search_detail {
namespace {

// Bits of a 16-place mask below its lowest set bit (all when none is set).
unsigned below(unsigned mask) { return mask ? (mask & (0u - mask)) - 1 : ~0u; }

// Copies src[0, n), n < 32, by two moves that overlap in the middle: the
// call of memcpy for a line's rest would cost as much as its search.
void copyShort(unsigned char* dst, const unsigned char* src, int n) {
    const auto two = [&](auto word) {
        constexpr int w = sizeof word;
        std::memcpy(&word, src, w);
        std::memcpy(dst, &word, w);
        std::memcpy(&word, src + n - w, w);
        std::memcpy(dst + n - w, &word, w);
    };
    if (n >= 16) two(__m128i{});
    else if (n >= 8) two(std::uint64_t{});
    else if (n >= 4) two(std::uint32_t{});
    else if (n >= 2) two(std::uint16_t{});
    else if (n == 1) dst[0] = src[0];
}

// The lowest `n` bits of a 16-place mask.
unsigned lowBits(int n) { return n >= 16 ? 0xFFFFu : n <= 0 ? 0u : (1u << n) - 1; }

// `Folded` when the search ignores case and the literal holds letters.
template <bool Folded>
class LiteralWalk {
public:
    LiteralWalk(const char* text, int end, std::string_view literal, const TwoByteFilter& filter, int* hitPos,
                int* hitLen, int maxHits)
        : m_t(reinterpret_cast<const unsigned char*>(text)), m_end(end), m_lit(literal),
          m_m(static_cast<int>(literal.size())), m_filter(filter), m_hitPos(hitPos), m_hitLen(hitLen),
          m_maxHits(maxHits) {}

    int hits() const { return m_hits; }

    // Takes the hits from `pos` (a character start) on to the first stop
    // byte or the end of the text, and returns where it stopped; earlier
    // where the user stopped the search with Esc.
    template <class Stops>
    int line(int pos, const Stops& stops) {
        while (pos < m_end) {
            const unsigned char c = m_t[pos];
            if (stops.holds(c)) return pos;
            if (!startsHit(pos)) {
                pos += isSearchLeadByte(c) && pos + 1 < m_end ? 2 : 1;
                pos = seek(pos, stops);
                if (pos >= m_end || stops.holds(m_t[pos])) return pos;
            }
            take(pos);
            pos += m_m;
            if (stopped()) return pos;
        }
        return pos;
    }

    // The first place at or after `from` (a character start) where the
    // literal stands at a character start, or the first stop byte before
    // it, or the end of the text. The stop bytes and the literal's first
    // and last bytes are compared 16 places at a time in one pass.
    template <class Stops>
    int seek(int from, const Stops& stops) {
        int base = from;  // a character start at or before every place looked at
        const auto hitAmong = [&](int at, unsigned places) {
            for (; places; places &= places - 1) {
                const int place = at + __builtin_ctz(places);
                if (!matches(place)) continue;
                if (startsCharacter(m_t, place, base)) return place;
                base = place + 1;  // `place` is a trail byte
            }
            return -1;
        };
        // Most lines of a text are shorter than a block: one shorter than
        // the literal needs only its stop bytes.
        if (m_end - from < m_m) return from + static_cast<int>(stops.first(m_t + from, static_cast<std::size_t>(m_end - from)));
        const int q = m_m - 1;
        int i = from;
        for (; i + q + 16 <= m_end; i += 16) {
            const unsigned stop = stops.among16(m_t + i);
            const unsigned places = candidates(i) & below(stop);
            if (places) [[unlikely]] {
                if (const int hit = hitAmong(i, places); hit >= 0) return hit;
            }
            if (stop) return i + __builtin_ctz(stop);
        }
        if (m_end >= q + 16) {
            // The last places as one block that ends where the text ends,
            // the places before `i` left out (they may lie before `from`):
            // a line is short, and a byte-wise tail would cost as much as
            // the rest. Then the stop bytes after the last place a hit can
            // begin, from the 16 bytes at the end.
            const int last = m_end - q - 16;
            const unsigned fresh = i - last < 16 ? ~((1u << (i - last)) - 1) : 0u;
            const unsigned stop = stops.among16(m_t + last) & fresh;
            if (const int hit = hitAmong(last, candidates(last) & fresh & below(stop)); hit >= 0) return hit;
            if (stop) return last + __builtin_ctz(stop);
            const int rest = std::max(i, last + 16);
            if (m_end - rest <= 16) {
                const int tail = m_end - 16;
                const unsigned after = stops.among16(m_t + tail) >> (rest - tail);
                return after ? rest + __builtin_ctz(after) : m_end;
            }
            return rest + static_cast<int>(stops.first(m_t + rest, static_cast<std::size_t>(m_end - rest)));
        }
        if (q < 16) {
            // A text shorter than a block and the literal: its rest is
            // copied into a block of zeros, which a literal never holds
            // and whose stop bits past the text are cut off.
            alignas(16) unsigned char block[64] = {};
            const int n = m_end - i;
            copyShort(block, m_t + i, n);
            for (int k = 0; k < n; k += 16) {
                const unsigned stop = stops.among16(block + k) & lowBits(n - k);
                const unsigned places = m_filter.candidates<Folded>(reinterpret_cast<const char*>(block),
                                                                    static_cast<std::size_t>(k)) &
                                        lowBits(n - q - k) & below(stop);
                if (const int hit = hitAmong(i + k, places); hit >= 0) return hit;
                if (stop) return i + k + __builtin_ctz(stop);
            }
            return m_end;
        }
        for (; i < m_end; ++i) {
            if (stops.holds(m_t[i])) return i;
            if (firstAgrees(m_t[i]) && hitAmong(i, 1) >= 0) return i;
        }
        return m_end;
    }

    void take(int at) {
        if (m_hits < m_maxHits) {
            if (m_hitPos) m_hitPos[m_hits] = at;
            if (m_hitLen) m_hitLen[m_hits] = m_m;
        }
        ++m_hits;
    }

private:
    unsigned candidates(int i) const {
        return m_filter.candidates<Folded>(reinterpret_cast<const char*>(m_t), static_cast<std::size_t>(i));
    }
    bool firstAgrees(unsigned char c) const {
        const unsigned char want = static_cast<unsigned char>(m_lit[0]);
        return c == want || (Folded && lowerAscii(c) == want);
    }
    // The literal at `pos`; a caller knows whether `pos` starts a character.
    bool matches(int pos) const {
        if (Folded) return textStartsWith(m_t, pos, m_end, m_lit, true);
        if (m_end - pos < m_m) return false;
        for (int k = 0; k < m_m; ++k)
            if (m_t[pos + k] != static_cast<unsigned char>(m_lit[static_cast<std::size_t>(k)])) return false;
        return true;
    }
    bool startsHit(int pos) const { return firstAgrees(m_t[pos]) && matches(pos); }
    // One step a hit, polled as the walk polls.
    bool stopped() {
        if (--m_stepsToPoll > 0) return false;
        m_stepsToPoll = kEscPollSteps;
        return g_frame && g_frame->CheckEscAbort();
    }

    const unsigned char* m_t;
    int m_end;
    std::string_view m_lit;
    int m_m;
    const TwoByteFilter& m_filter;
    int* m_hitPos;
    int* m_hitLen;
    int m_maxHits;
    int m_hits = 0;
    int m_stepsToPoll = kEscPollSteps;
};

}  // namespace

LiteralSearch::LiteralSearch(std::string literal, bool hasLetters)
    : m_literal(std::move(literal)), m_hasLetters(hasLetters), m_exact(m_literal.data(), m_literal.size(), false),
      m_folded(m_literal.data(), m_literal.size(), true),
      m_lineModeEnd(0, '\n', static_cast<unsigned char>(kFieldSeparator)) {}

template <bool Folded>
int LiteralSearch::searchAs(const TwoByteFilter& filter, const char* text, int textEnd, int scanMode, int* textPos,
                            int* hitPos, int* hitLen, int maxHits) const {
    LiteralWalk<Folded> walk(text, textEnd, m_literal, filter, hitPos, hitLen, maxHits);
    int pos = std::clamp(*textPos, 0, textEnd);
    if (scanMode == kScanLine) {
        *textPos = walk.line(pos, m_lineModeEnd);
        return walk.hits();
    }
    pos = walk.seek(pos, m_nul);
    if (pos < textEnd && text[pos] != 0) {
        walk.take(pos);
        pos = walk.line(pos + static_cast<int>(m_literal.size()), m_lineEnd);
    }
    *textPos = pos;
    return walk.hits();
}

int LiteralSearch::search(const char* text, int textEnd, bool ignoreCase, int scanMode, int* textPos, int* hitPos,
                          int* hitLen, int maxHits) const {
    maxHits = hitPos || hitLen ? std::max(maxHits, 0) : 0;
    textEnd = std::max(textEnd, 0);
    const int hits = ignoreCase && m_hasLetters
                         ? searchAs<true>(m_folded, text, textEnd, scanMode, textPos, hitPos, hitLen, maxHits)
                         : searchAs<false>(m_exact, text, textEnd, scanMode, textPos, hitPos, hitLen, maxHits);
    // The places no hit took (filled after the search: a line's one place
    // is mostly taken).
    if (hitPos)
        for (int k = std::min(hits, maxHits); k < maxHits; ++k) hitPos[k] = -1;
    return hits;
}

}  // namespace doc::search_detail
