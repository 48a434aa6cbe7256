#include "doc/byte_search.h"

#include "platform/sjis.h"

#include <emmintrin.h>

#include <cstring>

namespace doc {

namespace {

// Folded, a small letter of the needle is compared with bit 0x20 set in
// the text byte: that takes the letter and its capital, nothing else.
char foldBit(char c) { return c >= 'a' && c <= 'z' ? '\x20' : '\0'; }
char small(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A text byte agrees as it stands or lowered: a trail byte of the needle
// that reads as a capital stays a capital there.
bool agrees(char text, char needle) { return text == needle || small(text) == needle; }

bool sameFolded(const char* a, const char* b, std::size_t m) {
    for (std::size_t i = 0; i < m; ++i)
        if (!agrees(a[i], b[i])) return false;
    return true;
}

// Compared in line, not by memcmp: a call inside the filter loop makes the
// compiler keep the loop's vectors on the stack, which halves its speed.
bool same(const char* a, const char* b, std::size_t m) {
    for (std::size_t i = 0; i < m; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The 16-at-a-time filter on two bytes of the needle (each in both cases
// when folded, by one OR with its fold bit), with `rest` checking the whole needle. The first filter
// byte is the needle's first, or its second when the first is a Shift-JIS
// lead byte: lead bytes (0x82, 0x83) stand every few bytes in Japanese
// text, their trail bytes tell the characters apart.
template <bool Folded>
const char* search(const char* hay, std::size_t n, const char* needle, std::size_t m) {
    if (m == 0) return hay;
    if (m > n) return nullptr;
    const std::size_t p = m > 2 && platform::isLeadByte(static_cast<unsigned char>(needle[0])) ? 1 : 0;
    const std::size_t q = m - 1;
    const __m128i first = _mm_set1_epi8(needle[p]), firstFold = _mm_set1_epi8(foldBit(needle[p]));
    const __m128i last = _mm_set1_epi8(needle[q]), lastFold = _mm_set1_epi8(foldBit(needle[q]));
    auto rest = [&](const char* at) {
        return Folded ? sameFolded(at, needle, m) : same(at, needle, m);
    };
    // The places among 16 from `i` where both filter bytes agree.
    auto candidates = [&](std::size_t i) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + q));
        if (Folded) {
            a = _mm_or_si128(a, firstFold);
            b = _mm_or_si128(b, lastFold);
        }
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    };
    auto hitAmong = [&](std::size_t i, unsigned mask) -> const char* {
        for (; mask; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (rest(hay + at)) return hay + at;
        }
        return nullptr;
    };
    std::size_t i = 0;
    for (; i + q + 16 <= n; i += 16) {
        const unsigned mask = candidates(i);
        // Most blocks hold no candidate: their path is laid out straight.
        if (mask) [[unlikely]] {
            if (const char* hit = hitAmong(i, mask)) return hit;
        }
    }
    if (i + m > n) return nullptr;
    // The last places as one block that overlaps the one before, the places
    // already looked at left out: a line is short, and a byte-wise tail
    // would cost as much as the rest.
    if (n >= q + 16) {
        const std::size_t last16 = n - q - 16;
        return hitAmong(last16, candidates(last16) & ~((1u << (i - last16)) - 1));
    }
    for (; i + m <= n; ++i) {
        const bool head = Folded ? agrees(hay[i], needle[0]) : hay[i] == needle[0];
        if (head && rest(hay + i)) return hay + i;
    }
    return nullptr;
}

}  // namespace

const char* findBytes(const char* hay, std::size_t n, const char* needle, std::size_t m) {
    if (m == 1) return static_cast<const char*>(std::memchr(hay, needle[0], n));
    return search<false>(hay, n, needle, m);
}

const char* findBytesFolded(const char* hay, std::size_t n, const char* needle, std::size_t m) {
    return search<true>(hay, n, needle, m);
}

}  // namespace doc
