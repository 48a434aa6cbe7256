/*
 * Filters one row for a PNG writer by trying all five filters and keeping the cheapest. One
 * template does both jobs through its callback: the trial passes only add up magnitudes, and a
 * last pass with the winner appends the bytes, so no trial row is stored. Predictions come from
 * the unfiltered bytes, which the reader has restored by the time it needs them.
 */
#include "codecs/image/png_filter.h"

#include <cstdint>
#include <limits>

namespace codecs::image {
namespace {

// The values are the filter bytes written to the file, and the trial loop counts through them.
enum Filter { kNone, kSub, kUp, kAverage, kPaeth };

// Calls put(filtered byte) for each byte of the row under `filter`.
template <int filter, class Put>
void filterRow(const unsigned char* row, const unsigned char* prior, std::size_t n, std::size_t bpp, Put put) {
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prior[i];
        const int c = i >= bpp ? prior[i - bpp] : 0;
        int predicted = 0;
        if constexpr (filter == kSub) predicted = a;
        if constexpr (filter == kUp) predicted = b;
        if constexpr (filter == kAverage) predicted = (a + b) >> 1;
        if constexpr (filter == kPaeth) predicted = pngPaeth(a, b, c);
        // The difference wraps modulo 256: 3 predicted as 5 gives 254, and adding 5 back gives 3.
        put(static_cast<unsigned char>(row[i] - predicted));
    }
}

template <class Put>
void filterRowBy(int filter, const unsigned char* row, const unsigned char* prior, std::size_t n, std::size_t bpp,
                 Put put) {
    // Choosing here, once per row, keeps the filter test out of the byte loop.
    switch (filter) {
    case kSub: return filterRow<kSub>(row, prior, n, bpp, put);
    case kUp: return filterRow<kUp>(row, prior, n, bpp, put);
    case kAverage: return filterRow<kAverage>(row, prior, n, bpp, put);
    case kPaeth: return filterRow<kPaeth>(row, prior, n, bpp, put);
    default: return filterRow<kNone>(row, prior, n, bpp, put);
    }
}

}  // namespace

void appendFilteredRow(std::string& out, const unsigned char* row, const unsigned char* prior, std::size_t n,
                       std::size_t bpp) {
    int best = kNone;
    std::uint64_t bestSum = std::numeric_limits<std::uint64_t>::max();
    for (int filter = kNone; filter <= kPaeth; ++filter) {
        std::uint64_t sum = 0;
        // 254 stands for -2 and counts 2.
        filterRowBy(filter, row, prior, n, bpp, [&sum](unsigned char v) { sum += v < 128 ? v : 256u - v; });
        // On a tie the lower-numbered filter stays.
        if (sum < bestSum) {
            bestSum = sum;
            best = filter;
        }
    }
    out += static_cast<char>(best);
    filterRowBy(best, row, prior, n, bpp, [&out](unsigned char v) { out += static_cast<char>(v); });
}

}  // namespace codecs::image
