#pragma once
// The zigzag order of the 64 DCT coefficients (T.81 Figure A.6): entry k
// is the natural (row-major) position of the k-th coefficient in the
// order the file stores them.

#include <array>
#include <cstdint>

namespace codecs::image {

inline constexpr int kZigzagToNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Entry k: the place of the k-th coefficient when the block is stored
// column by column (8 · column + row), as the inverse DCT takes it.
inline constexpr auto kZigzagToColumnMajor = [] {
    std::array<int, 64> t{};
    for (int k = 0; k < 64; ++k) t[k] = kZigzagToNatural[k] % 8 * 8 + kZigzagToNatural[k] / 8;
    return t;
}();

// Entry [column][b]: the bits, in zigzag order (bit k for the k-th
// coefficient), of the coefficients of `column` whose rows are the set bits
// of b. Or-ing the entries of a block's eight columns turns a mask of its
// non-zero coefficients stored column by column into one in zigzag order.
inline constexpr auto kColumnBitsToZigzag = [] {
    std::array<std::array<std::uint64_t, 256>, 8> t{};
    int zigzagOf[64]{};
    for (int k = 0; k < 64; ++k) zigzagOf[kZigzagToColumnMajor[k]] = k;
    for (int column = 0; column < 8; ++column)
        for (int b = 0; b < 256; ++b)
            for (int row = 0; row < 8; ++row)
                if (b >> row & 1) t[column][b] |= std::uint64_t{1} << zigzagOf[8 * column + row];
    return t;
}();

}  // namespace codecs::image
