#include "codecs/archive/lz_match_window.h"

#include "codecs/archive/crc32.h"

#include <algorithm>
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

}  // namespace

LzMatchWindow::LzMatchWindow() : m_window(kWindowSize), m_links(kWindowSize), m_heads(kWindowSize) {}

void LzMatchWindow::DeflateStream(const Reader& read, DeflateEncoder& encoder) {
    m_read = &read;
    std::fill(m_links.begin(), m_links.end(), -1);
    std::fill(m_heads.begin(), m_heads.end(), -1);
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
        const std::size_t got = (*m_read)(reinterpret_cast<char*>(m_window.data()) + m_fill,
                                          static_cast<std::size_t>(kWindowSize - m_fill));
        if (got == 0) return;
        m_crc = crc32(std::string_view(reinterpret_cast<const char*>(m_window.data()) + m_fill, got), m_crc);
        m_fill += static_cast<std::int32_t>(got);
        m_inputBytes += got;
    }
}

void LzMatchWindow::Advance() {
    if (++m_position < kSlideAt) return;
    std::copy(m_window.begin() + kSlideShift, m_window.end(), m_window.begin());
    const auto down = [](std::int32_t p) { return p >= kSlideShift ? p - kSlideShift : -1; };
    // Links of the upper half move down; those left in the upper half are
    // stale until their positions enter their chains again.
    for (std::int32_t i = 0; i < kSlideShift; ++i) m_links[i] = down(m_links[i + kSlideShift]);
    for (std::int32_t& head : m_heads) head = down(head);
    m_position -= kSlideShift;
    m_fill = std::max(0, m_fill - kSlideShift);
    Fill();
}

LzMatchWindow::Match LzMatchWindow::FindLongestMatch() {
    const unsigned char* w = m_window.data();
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
            int length = 2;
            while (length < limit && w[candidate + length] == w[pos + length]) ++length;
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
