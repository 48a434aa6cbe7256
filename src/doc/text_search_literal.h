#pragma once
// The search's road for a plain literal: a pattern of whole characters
// with no wildcard, class, anchor, CR LF or byte 6, searched with at most
// the case and space-boundary options in the line mode without output or
// in the forward mode. Such a search needs none of the general walk's
// set-up (elements, captures, fields, counters), so it runs as one pass
// that finds the stop bytes and the literal's places together. It gives
// exactly what the walk gives: the same hits (non-overlapping, at
// character starts), the same counts and the same *text_pos.

#include "doc/byte_filter.h"
#include "doc/byte_search.h"

#include <emmintrin.h>

#include <string>
#include <string_view>

namespace doc::search_detail {

// The `N` bytes that end a seek, tested one at a time or 16 at a time
// (a seek across lines looks for a NUL alone, with one compare).
template <int N>
class StopBytes {
public:
    template <class... Bytes>
    explicit StopBytes(Bytes... bytes) : m_bytes{static_cast<unsigned char>(bytes)...} {
        for (int k = 0; k < N; ++k) m_v[k] = _mm_set1_epi8(static_cast<char>(m_bytes[k]));
    }
    bool holds(unsigned char x) const {
        for (int k = 0; k < N; ++k)
            if (x == m_bytes[k]) return true;
        return false;
    }
    // Bit k set where p[k] is one, k < 16.
    unsigned among16(const unsigned char* p) const {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i any = _mm_cmpeq_epi8(v, m_v[0]);
        for (int k = 1; k < N; ++k) any = _mm_or_si128(any, _mm_cmpeq_epi8(v, m_v[k]));
        return static_cast<unsigned>(_mm_movemask_epi8(any));
    }
    // The offset of the first in p[0, n), or n.
    std::size_t first(const unsigned char* p, std::size_t n) const {
        return findByteOf(p, n, m_bytes[0], m_bytes[N / 2], m_bytes[N - 1]);
    }

private:
    unsigned char m_bytes[N];
    __m128i m_v[N];
};

// A literal made ready once for search after search: its filters and the
// stop bytes of each mode, which would cost more to set up than the search
// of a short line.
class LiteralSearch {
public:
    // `literal` of whole characters; `hasLetters` when it holds small
    // single-byte letters (a search that ignores case takes it only while
    // it holds no capital).
    LiteralSearch(std::string literal, bool hasLetters);

    // Searches text[0, textEnd) from *textPos in `scanMode` (kScanLine or
    // kScanForward). The first maxHits hits go to hitPos/hitLen (either may
    // be null; unused entries of hitPos are -1); returns the number of hits.
    int search(const char* text, int textEnd, bool ignoreCase, int scanMode, int* textPos, int* hitPos, int* hitLen,
               int maxHits) const;

private:
    template <bool Folded>
    int searchAs(const TwoByteFilter& filter, const char* text, int textEnd, int scanMode, int* textPos, int* hitPos,
                 int* hitLen, int maxHits) const;

    std::string m_literal;
    bool m_hasLetters;
    TwoByteFilter m_exact;
    TwoByteFilter m_folded;
    StopBytes<1> m_nul{0};
    StopBytes<2> m_lineEnd{0, '\n'};
    StopBytes<3> m_lineModeEnd;
};

}  // namespace doc::search_detail
