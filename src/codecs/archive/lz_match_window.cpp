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
constexpr int kMaxMatch = 258;
constexpr int kMinMatch = 3;
// Sliding here keeps a whole longest match, and the one after it that the
// lazy evaluation looks at, inside the window.
constexpr std::int32_t kSlideAt = kWindowSize - kMaxMatch - kMinMatch - 1;
constexpr std::int32_t kHashSize = 1 << 15;
constexpr std::int32_t kLinkMask = kMaxDistance - 1;
// The search effort: chains are walked at most this far; a match this
// long is taken without looking further; once the match in hand is good,
// the walk for a longer one is cut to a quarter; a match this long is not
// weighed against the next position's.
constexpr int kChainBound = 128;
constexpr int kNiceLength = 128;
constexpr int kGoodLength = 8;
constexpr int kLazyLength = 16;
// A three-byte match this far back costs more bits than its literals.
constexpr int kTooFar = 4096;

unsigned hashAt(const unsigned char* w) {
    return ((static_cast<unsigned>(w[0]) << 10) ^ (static_cast<unsigned>(w[1]) << 5) ^ w[2]) & (kHashSize - 1);
}

// How many leading bytes of a and b agree, up to `limit`, eight at a time
// (never reading past `limit`).
int commonLength(const unsigned char* a, const unsigned char* b, int limit) {
    int n = 0;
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
      m_links(new std::uint16_t[kMaxDistance]),
      m_heads(new std::uint16_t[kHashSize]) {}

void LzMatchWindow::DeflateStream(const Reader& read, DeflateEncoder& encoder) {
    m_read = &read;
    // Only the heads need clearing: a link is written when its position
    // enters a chain, before any walk can reach it.
    std::fill(m_heads.get(), m_heads.get() + kHashSize, 0);
    m_fill = m_position = 0;
    m_crc = 0;
    m_inputBytes = 0;
    Fill();
    // The match found at the position before, waiting for the lazy
    // comparison with the match at this one.
    Match previous;
    bool literalPending = false;
    while (m_position < m_fill) {
        SlideIfNeeded();
        const std::int32_t head = Insert(m_position);
        Match current;
        if (head >= 0 && previous.length < kLazyLength && m_position - head < kMaxDistance) {
            current = FindLongestMatch(head, previous.length >= kGoodLength ? kChainBound / 4 : kChainBound);
            if (current.length == kMinMatch && current.distance > kTooFar) current = {};
        }
        if (previous.length >= kMinMatch && current.length <= previous.length) {
            encoder.AppendMatch(previous.length, previous.distance);
            // The match began one position back; its later positions enter
            // their chains as the window moves over them.
            std::int32_t end = m_position - 1 + previous.length;
            while (++m_position < end) {
                end -= SlideIfNeeded();
                Insert(m_position);
            }
            previous = {};
            literalPending = false;
            continue;
        }
        if (literalPending) encoder.AppendLiteral(m_window[m_position - 1]);
        literalPending = true;
        previous = current;
        ++m_position;
    }
    if (literalPending) encoder.AppendLiteral(m_window[m_position - 1]);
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

std::int32_t LzMatchWindow::SlideIfNeeded() {
    if (m_position < kSlideAt) return 0;
    std::copy(m_window.get() + kSlideShift, m_window.get() + kWindowSize, m_window.get());
    const auto down = [](std::uint16_t& v) { v = v > kSlideShift ? static_cast<std::uint16_t>(v - kSlideShift) : 0; };
    std::for_each(m_links.get(), m_links.get() + kMaxDistance, down);
    std::for_each(m_heads.get(), m_heads.get() + kHashSize, down);
    m_position -= kSlideShift;
    m_fill = std::max(0, m_fill - kSlideShift);
    Fill();
    return kSlideShift;
}

std::int32_t LzMatchWindow::Insert(std::int32_t pos) {
    // The last two bytes start no match and have no three-byte hash.
    if (pos + kMinMatch > m_fill) return -1;
    const unsigned hash = hashAt(m_window.get() + pos);
    const std::uint16_t head = m_heads[hash];
    m_links[pos & kLinkMask] = head;
    m_heads[hash] = static_cast<std::uint16_t>(pos + 1);
    return head - 1;
}

LzMatchWindow::Match LzMatchWindow::FindLongestMatch(std::int32_t head, int chainBound) const {
    const unsigned char* w = m_window.get();
    const std::int32_t pos = m_position;
    // Strictly nearer than 32 KiB: the link of the position 32 KiB back
    // now holds the link of this one.
    const std::int32_t lowest = std::max(pos - kMaxDistance, -1);
    const int limit = std::min(m_fill - pos, kMaxMatch);
    Match best;
    for (std::int32_t candidate = head; candidate > lowest && chainBound-- > 0;
         candidate = m_links[candidate & kLinkMask] - 1) {
        // A longer match must also agree at the best length so far.
        if (best.length > 0 && w[candidate + best.length] != w[pos + best.length]) continue;
        const int length = commonLength(w + candidate, w + pos, limit);
        if (length > best.length) {
            best = {length, pos - candidate};
            if (length >= limit || length >= kNiceLength) break;
        }
    }
    if (best.length < kMinMatch) return {};
    return best;
}

}  // namespace codecs::archive
