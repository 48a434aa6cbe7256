#pragma once
// The 16-places-at-a-time filter of the byte searches: it compares two
// bytes of a needle (the last, and the first or, after a Shift-JIS lead
// byte, the second) with 16 places of a text at once, each in both cases
// when folded, by one OR with its fold bit. Only the places where both
// agree need a look at the whole needle: on Japanese text, where a few
// lead bytes (0x82, 0x83) stand every few bytes, their trail bytes tell
// the characters apart, so far fewer places pass than with a first-byte
// filter. Inline, as the callers' scan loops keep its vectors in registers.

#include "platform/sjis.h"

#include <emmintrin.h>

#include <cstddef>

namespace doc {

class TwoByteFilter {
public:
    // `needle[0, m)`, m >= 1; `folded` for a needle whose ASCII letters are
    // small, to take either case of them in the text.
    TwoByteFilter(const char* needle, std::size_t m, bool folded)
        : m_first(m > 2 && platform::isLeadByte(static_cast<unsigned char>(needle[0])) ? 1 : 0), m_last(m - 1) {
        m_firstByte = _mm_set1_epi8(needle[m_first]);
        m_lastByte = _mm_set1_epi8(needle[m_last]);
        m_firstFold = _mm_set1_epi8(folded ? foldBit(needle[m_first]) : '\0');
        m_lastFold = _mm_set1_epi8(folded ? foldBit(needle[m_last]) : '\0');
    }

    // The offset of the needle's last byte: the filter of the places
    // [i, i + 16) reads hay[i, i + lastOffset() + 16).
    std::size_t lastOffset() const { return m_last; }

    // Bit k set where hay[i + k] may begin the needle; `Folded` as the
    // filter was made.
    template <bool Folded>
    unsigned candidates(const char* hay, std::size_t i) const {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m_first));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m_last));
        if (Folded) {
            a = _mm_or_si128(a, m_firstFold);
            b = _mm_or_si128(b, m_lastFold);
        }
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, m_firstByte), _mm_cmpeq_epi8(b, m_lastByte))));
    }

private:
    // Folded, a small letter of the needle is compared with bit 0x20 set in
    // the text byte: that takes the letter and its capital, nothing else.
    static char foldBit(char c) { return c >= 'a' && c <= 'z' ? '\x20' : '\0'; }

    std::size_t m_first;
    std::size_t m_last;
    __m128i m_firstByte, m_lastByte, m_firstFold, m_lastFold;
};

}  // namespace doc
