#include "codecs/archive/lz_match_window.h"

#include "codecs/archive/crc32.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace codecs::archive {
namespace {

constexpr std::int32_t kWindowSize = 65536;
constexpr std::int32_t kMaxDistance = 32768;
constexpr std::int32_t kSlideShift = 32768;
// Sliding here keeps a whole longest match (258 bytes) inside the window.
constexpr std::int32_t kSlideAt = kWindowSize - 258;
constexpr int kMaxMatch = 258;
constexpr int kMinMatch = 3;
// How many leading bytes of a and b agree, from `from` up to `limit`,
// eight at a time (never reading past `limit`).
int commonLength(const unsigned char* a, const unsigned char* b, int from, int limit) {
    int n = from;
    while (n + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + (__builtin_ctzll(x ^ y) >> 3);
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

}  // namespace

LzMatchWindow::LzMatchWindow()
    : m_window(new unsigned char[kWindowSize]),
      m_links(new std::int32_t[kWindowSize]),
      m_heads(new std::int32_t[kWindowSize]) {}

void LzMatchWindow::DeflateStream(const Reader& read, DeflateEncoder& encoder) {
    m_read = &read;
    // Only the heads need clearing: a link is written when its position
    // enters a chain, before any walk can reach it.
    std::fill(m_heads.get(), m_heads.get() + kWindowSize, -1);
    m_fill = m_position = 0;
    m_crc = 0;
    m_inputBytes = 0;
    Fill();
    while (m_position < m_fill) {
        const Match match = FindLongestMatch();
        if (match.length >= kMinMatch) {
            encoder.AppendMatch(match.length, match.distance);
            for (int i = 0; i < match.length; ++i) Advance();
        } else {
            encoder.AppendLiteral(m_window[m_position]);
            Advance();
        }
    }
    encoder.WriteFinalBlock();
    m_read = nullptr;
}

void LzMatchWindow::Fill() {
    while (m_fill < kWindowSize) {
        const std::size_t got = (*m_read)(reinterpret_cast<char*>(m_window.get()) + m_fill,
                                          static_cast<std::size_t>(kWindowSize - m_fill));
        if (got == 0) return;
        m_crc = crc32(std::string_view(reinterpret_cast<const char*>(m_window.get()) + m_fill, got), m_crc);
        m_fill += static_cast<std::int32_t>(got);
        m_inputBytes += got;
    }
}

void LzMatchWindow::Advance() {
    if (++m_position < kSlideAt) return;
    std::copy(m_window.get() + kSlideShift, m_window.get() + kWindowSize, m_window.get());
    const auto down = [](std::int32_t p) { return p >= kSlideShift ? p - kSlideShift : -1; };
    // Links of the upper half move down; those left in the upper half are
    // stale until their positions enter their chains again.
    for (std::int32_t i = 0; i < kSlideShift; ++i) m_links[i] = down(m_links[i + kSlideShift]);
    for (std::int32_t i = 0; i < kWindowSize; ++i) m_heads[i] = down(m_heads[i]);
    m_position -= kSlideShift;
    m_fill = std::max(0, m_fill - kSlideShift);
    Fill();
}

LzMatchWindow::Match LzMatchWindow::FindLongestMatch() {
    const unsigned char* w = m_window.get();
    const std::int32_t pos = m_position;
    const unsigned hash = static_cast<unsigned>(w[pos]) << 8 | (pos + 1 < m_fill ? w[pos + 1] : 0);
    const std::int32_t lowest = std::max(0, pos - kMaxDistance);
    const int limit = std::min(m_fill - pos, kMaxMatch);
    Match best;
    // Two bytes at the end cannot start a match, and the hash of the last
    // byte names no real pair.
    if (limit >= kMinMatch) {
        for (std::int32_t candidate = m_heads[hash]; candidate >= lowest; candidate = m_links[candidate]) {
            // A longer match must also agree at the best length so far.
            if (best.length > 0 && w[candidate + best.length] != w[pos + best.length]) continue;
            const int length = commonLength(w + candidate, w + pos, 2, limit);
            if (length > best.length) {
                best = {length, pos - candidate};
                if (length >= limit) break;
            }
        }
    }
    m_links[pos] = m_heads[hash];
    m_heads[hash] = pos;
    return best;
}

}  // namespace codecs::archive
