#include "doc/text_search_literal.h"

#include "doc/byte_filter.h"
#include "doc/byte_search.h"
#include "doc/text_search.h"
#include "doc/text_search_shared.h"
#include "platform/frame_window.h"

#include <emmintrin.h>

#include <algorithm>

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

// The bytes that end a seek, tested one at a time or 16 at a time.
class StopBytes {
public:
    StopBytes(unsigned char a, unsigned char b, unsigned char c)
        : m_a(a), m_b(b), m_c(c), m_va(_mm_set1_epi8(static_cast<char>(a))),
          m_vb(_mm_set1_epi8(static_cast<char>(b))), m_vc(_mm_set1_epi8(static_cast<char>(c))) {}
    bool holds(unsigned char x) const { return x == m_a || x == m_b || x == m_c; }
    // Bit k set where p[k] is one, k < 16.
    unsigned among16(const unsigned char* p) const {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, m_va), _mm_cmpeq_epi8(v, m_vb)), _mm_cmpeq_epi8(v, m_vc));
        return static_cast<unsigned>(_mm_movemask_epi8(any));
    }
    // The offset of the first in p[0, n), or n.
    std::size_t first(const unsigned char* p, std::size_t n) const { return findByteOf(p, n, m_a, m_b, m_c); }

private:
    unsigned char m_a, m_b, m_c;
    __m128i m_va, m_vb, m_vc;
};

// Bits of a 16-place mask below its lowest set bit (all when none is set).
unsigned below(unsigned mask) { return mask ? (mask & (0u - mask)) - 1 : ~0u; }

// `Folded` when the search ignores case and the literal holds letters.
template <bool Folded>
class LiteralWalk {
public:
    LiteralWalk(const char* text, int end, std::string_view literal, int* hitPos, int* hitLen, int maxHits)
        : m_t(reinterpret_cast<const unsigned char*>(text)), m_end(end), m_lit(literal),
          m_m(static_cast<int>(literal.size())), m_filter(literal.data(), literal.size(), Folded), m_hitPos(hitPos),
          m_hitLen(hitLen), m_maxHits(maxHits) {}

    int hits() const { return m_hits; }

    // Takes the hits from `pos` (a character start) on to the first stop
    // byte or the end of the text, and returns where it stopped; earlier
    // where the user stopped the search with Esc.
    int line(int pos, const StopBytes& stops) {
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
    int seek(int from, const StopBytes& stops) {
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
        if (m_end - from >= q + 16) {
            // The last places as one block overlapping the one before, the
            // places already looked at left out; then the stop bytes after
            // the last place a hit can begin.
            const int last = m_end - q - 16;
            const unsigned fresh = ~((1u << (i - last)) - 1);
            const unsigned stop = stops.among16(m_t + last) & fresh;
            if (const int hit = hitAmong(last, candidates(last) & fresh & below(stop)); hit >= 0) return hit;
            if (stop) return last + __builtin_ctz(stop);
            const int rest = last + 16;
            return rest + static_cast<int>(stops.first(m_t + rest, static_cast<std::size_t>(m_end - rest)));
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
    TwoByteFilter m_filter;
    int* m_hitPos;
    int* m_hitLen;
    int m_maxHits;
    int m_hits = 0;
    int m_stepsToPoll = kEscPollSteps;
};

template <bool Folded>
int run(const char* text, int textEnd, std::string_view literal, int scanMode, int* textPos, int* hitPos, int* hitLen,
        int maxHits) {
    LiteralWalk<Folded> walk(text, textEnd, literal, hitPos, hitLen, maxHits);
    int pos = std::clamp(*textPos, 0, textEnd);
    if (scanMode == kScanLine) {
        *textPos = walk.line(pos, StopBytes(0, '\n', static_cast<unsigned char>(kFieldSeparator)));
        return walk.hits();
    }
    pos = walk.seek(pos, StopBytes(0, 0, 0));
    if (pos < textEnd && text[pos] != 0) {
        walk.take(pos);
        pos = walk.line(pos + static_cast<int>(literal.size()), StopBytes(0, '\n', 0));
    }
    *textPos = pos;
    return walk.hits();
}

}  // namespace

int searchLiteral(const char* text, int textEnd, std::string_view literal, bool folded, int scanMode,
                  int* textPos, int* hitPos, int* hitLen, int maxHits) {
    maxHits = hitPos || hitLen ? std::max(maxHits, 0) : 0;
    if (hitPos) std::fill(hitPos, hitPos + maxHits, -1);
    textEnd = std::max(textEnd, 0);
    return folded ? run<true>(text, textEnd, literal, scanMode, textPos, hitPos, hitLen, maxHits)
                  : run<false>(text, textEnd, literal, scanMode, textPos, hitPos, hitLen, maxHits);
}

}  // namespace doc::search_detail
