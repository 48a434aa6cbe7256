#include "doc/byte_search.h"

#include "doc/byte_filter.h"

#include <emmintrin.h>

#include <cstring>

namespace doc {

namespace {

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

// The two-byte filter (byte_filter.h) over the text, with `rest` checking
// the whole needle where it passes.
template <bool Folded>
const char* search(const char* hay, std::size_t n, const char* needle, std::size_t m) {
    if (m == 0) return hay;
    if (m > n) return nullptr;
    const TwoByteFilter filter(needle, m, Folded);
    const std::size_t q = m - 1;
    auto rest = [&](const char* at) {
        return Folded ? sameFolded(at, needle, m) : same(at, needle, m);
    };
    auto candidates = [&](std::size_t i) { return filter.candidates<Folded>(hay, i); };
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

// 16 bytes at a time, the last 16 overlapping the block before (a line is
// short, and a byte-wise tail would cost as much as the rest).
std::size_t findByteOf(const unsigned char* p, std::size_t n, unsigned char a, unsigned char b, unsigned char c) {
    if (n < 16) {
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] == a || p[i] == b || p[i] == c) return i;
        return n;
    }
    const __m128i va = _mm_set1_epi8(static_cast<char>(a));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    const __m128i vc = _mm_set1_epi8(static_cast<char>(c));
    const auto firstIn = [&](std::size_t i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        return static_cast<unsigned>(_mm_movemask_epi8(any));
    };
    for (std::size_t i = 0; i + 16 <= n; i += 16)
        if (const unsigned mask = firstIn(i)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    if (const unsigned mask = firstIn(n - 16)) return n - 16 + static_cast<std::size_t>(__builtin_ctz(mask));
    return n;
}

const char* findBytes(const char* hay, std::size_t n, const char* needle, std::size_t m) {
    if (m == 1) return static_cast<const char*>(std::memchr(hay, needle[0], n));
    return search<false>(hay, n, needle, m);
}

const char* findBytesFolded(const char* hay, std::size_t n, const char* needle, std::size_t m) {
    return search<true>(hay, n, needle, m);
}

}  // namespace doc
