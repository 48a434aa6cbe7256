#pragma once
// The row filters of the PNG standard as both sides use them: the Paeth
// predictor that the reader undoes, and the writer's choice of a filter
// for each row of a colour picture.

#include <cstddef>
#include <cstdlib>
#include <string>

namespace codecs::image {

// The neighbour among left (a), above (b) and upper left (c) nearest to
// a + b - c, ties broken in that order.
inline unsigned char pngPaeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
    return static_cast<unsigned char>(pb <= pc ? b : c);
}

// Appends the filter byte and the `n` filtered bytes of `row`, whose row
// above is `prior` (zeros for the first row) and whose pixels are `bpp`
// bytes: of None, Sub, Up, Average and Paeth the filter whose bytes, read
// as signed, have the least sum of magnitudes, so that the smooth runs of
// photographs deflate well.
void appendFilteredRow(std::string& out, const unsigned char* row, const unsigned char* prior, std::size_t n,
                       std::size_t bpp);

}  // namespace codecs::image
