#pragma once
// Eight 16-bit samples in one vector (GCC's vector extensions; one SSE2
// register on x86-64), so the JPEG codec's transforms and colour
// conversions work on eight columns of a block at once. The compiler turns
// mulHigh into one pmulhw, but not in every context: inlined into the
// encoder's long loop bodies, g++ 12 gave up on the vector form and
// multiplied lane by lane, three times slower, so those callers are kept
// out of line ([[gnu::noinline]]); the inverse DCT, a straight run of
// vector code, keeps its vector multiplies inlined (checked in its
// disassembly, 15 % faster than out of line).

#include <cstdint>
#include <cstring>

namespace codecs::image {

// A second copy of a function for processors with AVX2, chosen when the
// program starts: 256-bit vectors for the loops the compiler vectorises,
// three-operand forms for the 128-bit ones; both give the same results.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define JPEG_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define JPEG_VECTOR_CLONES
#endif

using Lanes16 = std::int16_t __attribute__((vector_size(16)));
using ULanes16 = std::uint16_t __attribute__((vector_size(16)));

inline Lanes16 loadLanes(const std::int16_t* p) {
    Lanes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeLanes(std::int16_t* p, Lanes16 v) { std::memcpy(p, &v, sizeof v); }

inline Lanes16 splat(int value) {
    const auto v = static_cast<std::int16_t>(value);
    return Lanes16{v, v, v, v, v, v, v, v};
}

// (a · b) >> 16 per lane: the high half of the signed product, rounded down.
inline Lanes16 mulHigh(Lanes16 a, Lanes16 b) {
    Lanes16 r;
    for (int i = 0; i < 8; ++i) r[i] = static_cast<std::int16_t>((a[i] * b[i]) >> 16);
    return r;
}

inline ULanes16 asUnsigned(Lanes16 v) { return reinterpret_cast<ULanes16>(v); }
inline Lanes16 asSigned(ULanes16 v) { return reinterpret_cast<Lanes16>(v); }

// Transposes the 8 × 8 matrix held as eight row vectors, in place.
template <typename Vector>
[[gnu::always_inline]] inline void transpose(Vector (&m)[8]) {
    Vector a[8], b[8];
    for (int i = 0; i < 8; i += 2) {
        a[i] = __builtin_shufflevector(m[i], m[i + 1], 0, 8, 1, 9, 2, 10, 3, 11);
        a[i + 1] = __builtin_shufflevector(m[i], m[i + 1], 4, 12, 5, 13, 6, 14, 7, 15);
    }
    // a[0]: 00 10 01 11 02 12 03 13, a[1]: 04 14 ..., a[2]: 20 30 21 31 ...
    for (int i = 0; i < 8; i += 4) {
        for (int h = 0; h < 2; ++h) {
            b[i + 2 * h] = __builtin_shufflevector(a[i + h], a[i + 2 + h], 0, 1, 8, 9, 2, 3, 10, 11);
            b[i + 2 * h + 1] = __builtin_shufflevector(a[i + h], a[i + 2 + h], 4, 5, 12, 13, 6, 7, 14, 15);
        }
    }
    // b[0]: 00 10 20 30 01 11 21 31, b[1]: 02 12 22 32 03 13 23 33,
    // b[2]: 04 14 24 34 05 15 25 35, b[3]: 06 .. 37; b[4..7] the same for rows 4 to 7.
    for (int j = 0; j < 4; ++j) {
        m[2 * j] = __builtin_shufflevector(b[j], b[4 + j], 0, 1, 2, 3, 8, 9, 10, 11);
        m[2 * j + 1] = __builtin_shufflevector(b[j], b[4 + j], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

}  // namespace codecs::image
