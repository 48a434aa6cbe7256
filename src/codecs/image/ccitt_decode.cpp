#include "codecs/image/ccitt_decode.h"

#include "codecs/image/ccitt_codes.h"

#include <algorithm>

namespace codecs::image {
namespace {

// The data as a stream of bits; reading past the end gives 0 and marks it.
class Bits {
public:
    Bits(std::string_view data, bool lowFirst) : m_data(data), m_lowFirst(lowFirst) {}
    unsigned next() {
        if (m_at >= m_data.size() * 8) {
            m_ended = true;
            return 0;
        }
        const auto byte = static_cast<unsigned char>(m_data[m_at / 8]);
        const unsigned shift = m_lowFirst ? m_at % 8 : 7 - m_at % 8;
        ++m_at;
        return byte >> shift & 1u;
    }
    unsigned peek() {
        const std::size_t at = m_at;
        const unsigned bit = next();
        m_at = at;
        return bit;
    }
    void toByte() { m_at = (m_at + 7) / 8 * 8; }
    bool ended() const { return m_ended || m_at >= m_data.size() * 8; }
    std::size_t at() const { return m_at; }
    void seek(std::size_t at) { m_at = at; }

private:
    std::string_view m_data;
    bool m_lowFirst;
    std::size_t m_at = 0;
    bool m_ended = false;
};

// One run of `black`: make-up codes up to the terminating one; -1 for no code.
long readRun(Bits& in, bool black) {
    long total = 0;
    for (;;) {
        unsigned code = 0;
        int run = kNoCode;
        for (int bits = 1; bits <= kLongestRunCode && run == kNoCode; ++bits) {
            code = code << 1 | in.next();
            run = ccittRun(black, bits, code);
        }
        if (run == kNoCode || in.ended()) return -1;
        total += run;
        if (run < 64) return total;
    }
}

// An end-of-line code (eleven or more zeros, then a 1) when one comes next.
bool skipEndOfLine(Bits& in) {
    const std::size_t start = in.at();
    int zeros = 0;
    while (!in.ended() && in.peek() == 0) in.next(), ++zeros;
    if (zeros >= 11 && !in.ended()) {
        in.next();
        return true;
    }
    in.seek(start);
    return false;
}

enum class Mode { pass, horizontal, vertical, none };

// A two-dimensional mode code; `offset` is a vertical mode's b1 offset.
Mode readMode(Bits& in, long& offset) {
    if (in.next()) return offset = 0, Mode::vertical;
    if (in.next()) return offset = in.next() ? 1 : -1, Mode::vertical;  // 011, 010
    if (in.next()) return Mode::horizontal;                              // 001
    if (in.next()) return Mode::pass;                                    // 0001
    if (in.next()) return offset = in.next() ? 2 : -2, Mode::vertical;   // 000011, 000010
    if (in.next()) return offset = in.next() ? 3 : -3, Mode::vertical;   // 0000011, 0000010
    return Mode::none;
}

// The rows being decoded: the coding row's pixels (1 black) against the
// changes of colour of the row above, which starts white.
class Rows {
public:
    Rows(std::size_t width, std::size_t rows)
        : m_width(static_cast<long>(width)), m_row(width, 0), m_changesAbove{m_width, m_width} {
        m_out.reserve((width + 7) / 8 * rows);
    }
    long width() const { return m_width; }
    void run(long from, long to, bool black) {
        std::fill(m_row.begin() + std::clamp(from, 0L, m_width), m_row.begin() + std::clamp(to, 0L, m_width),
                  black ? 1 : 0);
    }
    // b1, the first change on the row above right of a0 to the colour
    // opposite `black`, and b2, the change after it. a0 only grows along
    // a row, so the search goes on from where the last one stopped.
    void b1b2(long a0, bool black, long& b1, long& b2) {
        while (m_changesAbove[m_next] <= a0 && m_changesAbove[m_next] < m_width) ++m_next;
        std::size_t i = m_next;
        if ((i % 2 == 1) != black) ++i;  // even changes turn black, odd ones white
        b1 = m_changesAbove[std::min(i, m_changesAbove.size() - 1)];
        b2 = m_changesAbove[std::min(i + 1, m_changesAbove.size() - 1)];
    }
    void finishRow() {
        const std::size_t start = m_out.size();
        m_out.resize(start + (m_row.size() + 7) / 8, 0);
        m_changesAbove.clear();
        unsigned char before = 0;
        for (std::size_t x = 0; x < m_row.size(); ++x) {
            if (m_row[x]) m_out[start + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
            if (m_row[x] != before) m_changesAbove.push_back(static_cast<long>(x));
            before = m_row[x];
        }
        m_changesAbove.insert(m_changesAbove.end(), {m_width, m_width});
        m_next = 0;
        std::fill(m_row.begin(), m_row.end(), 0);
    }
    std::vector<unsigned char> take() { return std::move(m_out); }

private:
    long m_width;
    std::vector<unsigned char> m_row, m_out;
    std::vector<long> m_changesAbove;  // where the row above changes colour, then the width twice
    std::size_t m_next = 0;
};

bool oneDimensionalRow(Bits& in, Rows& rows) {
    long a0 = 0;
    bool black = false;
    while (a0 < rows.width()) {
        const long run = readRun(in, black);
        if (run < 0) return false;
        const long a1 = std::min(a0 + run, rows.width());
        rows.run(a0, a1, black);
        a0 = a1;
        black = !black;
    }
    return true;
}

bool twoDimensionalRow(Bits& in, Rows& rows) {
    long a0 = -1;
    bool black = false;
    while (a0 < rows.width()) {
        long offset = 0, b1 = 0, b2 = 0;
        const Mode mode = readMode(in, offset);
        if (in.ended() || mode == Mode::none) return false;
        rows.b1b2(a0, black, b1, b2);
        const long from = std::max(a0, 0L);
        if (mode == Mode::pass) {
            rows.run(from, b2, black);
            a0 = b2;
        } else if (mode == Mode::horizontal) {
            const long first = readRun(in, black), second = first < 0 ? -1 : readRun(in, !black);
            if (second < 0) return false;
            const long a1 = std::min(from + first, rows.width()), a2 = std::min(a1 + second, rows.width());
            rows.run(from, a1, black);
            rows.run(a1, a2, !black);
            a0 = a2;
        } else {
            const long a1 = std::clamp(b1 + offset, from, rows.width());
            rows.run(from, a1, black);
            a0 = a1;
            black = !black;
        }
    }
    return true;
}

}  // namespace

std::vector<unsigned char> CcittDecode(std::string_view data, std::size_t width, std::size_t rows,
                                       const CcittOptions& options) {
    Bits in(data, options.leastSignificantFirst);
    Rows out(width, rows);
    for (std::size_t r = 0; r < rows && !in.ended(); ++r) {
        bool twoD = options.form == CcittForm::t6 || options.form == CcittForm::t6ByteRows;
        if (options.form == CcittForm::t4 && skipEndOfLine(in) && options.twoDimensional) twoD = in.next() == 0;
        const bool complete = twoD ? twoDimensionalRow(in, out) : oneDimensionalRow(in, out);
        if (!complete) break;
        out.finishRow();
        if (options.form == CcittForm::modifiedHuffman || options.form == CcittForm::t6ByteRows) in.toByte();
    }
    return out.take();
}

}  // namespace codecs::image
