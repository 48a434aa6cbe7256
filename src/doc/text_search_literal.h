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

#include <emmintrin.h>

#include <string>
#include <string_view>

namespace doc::search_detail {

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
    std::size_t first(const unsigned char* p, std::size_t n) const;

private:
    unsigned char m_a, m_b, m_c;
    __m128i m_va, m_vb, m_vc;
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
    StopBytes m_nul{0, 0, 0};
    StopBytes m_lineEnd{0, '\n', 0};
    StopBytes m_lineModeEnd;
};

}  // namespace doc::search_detail
