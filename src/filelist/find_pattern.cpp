#include "filelist/find_pattern.h"

#include "doc/byte_search.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstring>

// Speed: a piece that begins with literal bytes is sought with findBytes (or,
// ignoring case, with memchr on both cases of its first letter) and only
// the candidates are matched; a candidate inside a double-byte character
// is told apart by the parity of the lead-range bytes before it. A file's
// text is thus passed once at memory speed when it holds no hit.

namespace filelist {
namespace {

bool isLead(unsigned char c) { return platform::isLeadByte(c); }
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

std::size_t charLen(std::string_view s, std::size_t i) { return platform::charLength(s, i); }

// The byte after a backslash: the escapes of the search command.
char escapedByte(unsigned char c) {
    switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '%':
    case '*':
    case '!':
    case '#':
    case '\\': return static_cast<char>(c);
    default: return static_cast<char>(c >= 0x60 && c <= 0x7C ? c - 0x60 : c);
    }
}

char wildcardByte(unsigned char c) {
    switch (c) {
    case '%': return static_cast<char>(kFindAnyChar);
    case '*': return static_cast<char>(kFindGap);
    case '#': return static_cast<char>(kFindExcludedChar);
    case '!': return static_cast<char>(kFindExcludedStart);
    default: return static_cast<char>(c);
    }
}

struct Attempt {
    bool matched = false;
    std::size_t end = 0;       // just past the match
    std::size_t mismatch = 0;  // where it failed
};

// One piece over one text. The byte search's state carries over from one
// call to the next as long as the starts only move on, as they do over the
// hits of a scan.
class PieceMatcher {
public:
    PieceMatcher(std::string_view text, const FindPiece& piece, const FindOptions& options);

    // MatchPatternAt without a limit, and with one.
    bool firstMatch(std::size_t pos, FindMatch& match);
    bool matchWithin(std::size_t pos, int limit, FindMatch& match) const;

private:
    Attempt attemptAt(std::size_t pos) const;
    bool isStop(std::size_t pos) const;
    // The first candidate start at or after `from` (a character start).
    std::size_t nextCandidate(std::size_t from);
    bool sameChar(std::size_t at, std::size_t len, std::string_view pattern, std::size_t k, std::size_t plen) const;
    bool excludedFollows(std::size_t at) const;
    std::size_t findByte(unsigned char c, std::size_t from) const;
    std::size_t literalHead() const;

    std::string_view m_text;
    const FindPiece& m_piece;
    const FindOptions& m_options;
    // How candidates are sought: by the literal head of m_head bytes
    // (either case of its letters when m_folded), by its first byte (also
    // as a capital when m_bothCases), or at every start when the piece
    // begins with a wildcard.
    bool m_seeks = false;
    std::size_t m_head = 0;
    bool m_bothCases = false, m_folded = false;
    // The piece is its literal head of more than one byte, which the byte
    // search compares byte for byte: a candidate is a match as it stands.
    bool m_wholeLiteral = false;
    std::size_t m_boundary = 0;  // a known character start at or before every candidate
    std::size_t m_nextSmall = 0, m_nextCapital = 0;
    bool m_seekReady = false;
};

PieceMatcher::PieceMatcher(std::string_view text, const FindPiece& piece, const FindOptions& options)
    : m_text(text), m_piece(piece), m_options(options) {
    const std::string& p = m_piece.search;
    m_seeks = !p.empty() && static_cast<unsigned char>(p[0]) != kFindAnyChar &&
              static_cast<unsigned char>(p[0]) != kFindExcludedChar;
    if (!m_seeks) return;
    m_head = m_options.pdfText ? std::min<std::size_t>(1, literalHead()) : literalHead();
    m_bothCases = !m_options.matchCase && p[0] >= 'a' && p[0] <= 'z';
    m_folded = !m_options.matchCase && std::any_of(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(m_head),
                                                   [](char c) { return c >= 'a' && c <= 'z'; });
    m_wholeLiteral = m_head > 1 && m_head == p.size() && !m_folded && !m_piece.hasExcluded && !m_options.pdfText;
}

bool PieceMatcher::sameChar(std::size_t at, std::size_t len, std::string_view pattern, std::size_t k,
                            std::size_t plen) const {
    if (len != plen) return false;
    if (len == 2) return m_text[at] == pattern[k] && m_text[at + 1] == pattern[k + 1];
    unsigned char c = static_cast<unsigned char>(m_text[at]);
    if (!m_options.matchCase) c = lower(c);
    return c == static_cast<unsigned char>(pattern[k]);
}

// Whether the excluded text (byte 29 there matching anything) stands at `at`.
bool PieceMatcher::excludedFollows(std::size_t at) const {
    const std::string& ex = m_piece.excluded;
    for (std::size_t k = 0; k < ex.size();) {
        if (at >= m_text.size()) return false;
        const std::size_t len = charLen(m_text, at);
        const std::size_t plen = platform::charLength(ex, k);
        if (static_cast<unsigned char>(ex[k]) != kFindAnyChar && !sameChar(at, len, ex, k, plen)) return false;
        at += len;
        k += static_cast<unsigned char>(ex[k]) == kFindAnyChar ? 1 : plen;
    }
    return true;
}

Attempt PieceMatcher::attemptAt(std::size_t pos) const {
    const std::string& p = m_piece.search;
    const std::string& ex = m_piece.excluded;
    std::size_t i = pos, k = 0, exAt = 0;
    int excludedPositions = 0, excludedEqual = 0;
    while (k < p.size()) {
        if (i >= m_text.size()) return {false, 0, i};
        if (m_options.pdfText && i > pos && m_text[i] == ' ') {
            ++i;
            continue;
        }
        const unsigned char pc = static_cast<unsigned char>(p[k]);
        const std::size_t len = charLen(m_text, i);
        if (pc == kFindAnyChar) {
            ++k;
        } else if (pc == kFindExcludedChar) {
            ++excludedPositions;
            if (exAt < ex.size()) {
                const std::size_t plen = platform::charLength(ex, exAt);
                if (sameChar(i, len, ex, exAt, plen)) ++excludedEqual;
                exAt += plen;
            }
            ++k;
        } else {
            const std::size_t plen = platform::charLength(p, k);
            if (!sameChar(i, len, p, k, plen)) return {false, 0, i};
            k += plen;
        }
        i += len;
    }
    if (m_piece.hasExcluded) {
        const bool excluded = excludedPositions > 0 ? excludedEqual == excludedPositions : excludedFollows(i);
        if (excluded) return {false, 0, pos};
    }
    return {true, i, i};
}

// A gap ends at a line end (unless it may cross them) and, with the word
// option, at a space or a full-width space.
bool PieceMatcher::isStop(std::size_t pos) const {
    if (pos >= m_text.size()) return true;
    const char c = m_text[pos];
    if (!m_options.acrossLines && (c == '\r' || c == '\n')) return true;
    if (!m_options.wordGaps) return false;
    return c == ' ' || m_text.compare(pos, 2, "\x81\x40") == 0;
}

std::size_t PieceMatcher::findByte(unsigned char c, std::size_t from) const {
    if (from >= m_text.size()) return m_text.size();
    const void* hit = std::memchr(m_text.data() + from, c, m_text.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - m_text.data()) : m_text.size();
}

// The literal bytes the piece begins with (whole characters), which the
// byte search looks for (either case of their letters when case does not
// matter).
std::size_t PieceMatcher::literalHead() const {
    const std::string& p = m_piece.search;
    std::size_t k = 0;
    while (k < p.size()) {
        const unsigned char c = static_cast<unsigned char>(p[k]);
        if (c == kFindAnyChar || c == kFindExcludedChar) break;
        const std::size_t len = platform::charLength(p, k);
        if (len == 2 && k + 1 >= p.size()) break;
        k += len;
    }
    return k;
}

std::size_t PieceMatcher::nextCandidate(std::size_t from) {
    const std::string& p = m_piece.search;
    const std::size_t n = m_text.size();
    if (!m_seeks) return from;
    const unsigned char first = static_cast<unsigned char>(p[0]);
    if (!m_seekReady || from < m_boundary) {
        m_boundary = from;
        m_nextSmall = m_nextCapital = from;
        m_seekReady = true;
    }
    std::size_t at = from;
    while (true) {
        std::size_t candidate;
        if (m_head > 1) {
            const auto seek = m_folded ? doc::findBytesFolded : doc::findBytes;
            const char* hit = at < n ? seek(m_text.data() + at, n - at, p.data(), m_head) : nullptr;
            candidate = hit ? static_cast<std::size_t>(hit - m_text.data()) : n;
        } else {
            if (m_nextSmall < at) m_nextSmall = findByte(first, at);
            if (m_bothCases && m_nextCapital < at) m_nextCapital = findByte(first - 32, at);
            candidate = m_bothCases ? std::min(m_nextSmall, m_nextCapital) : m_nextSmall;
        }
        if (candidate >= n) return n;
        if (charStartAtOrBefore(m_text, candidate, m_boundary) == candidate) {
            m_boundary = candidate;
            return candidate;
        }
        m_boundary = candidate + 1;
        at = candidate + 1;
    }
}

bool PieceMatcher::matchWithin(std::size_t pos, int limit, FindMatch& match) const {
    // A gap: each start within the limit, up to a stop.
    const std::size_t n = m_text.size();
    const std::size_t last = std::min(n, pos + static_cast<std::size_t>(limit));
    for (std::size_t at = pos; at <= last && at <= n; at += at < n ? charLen(m_text, at) : 1) {
        const Attempt a = attemptAt(at);
        if (a.matched) {
            match = {at, a.end};
            return true;
        }
        if (at >= last || isStop(a.mismatch) || isStop(at)) return false;
    }
    return false;
}

bool PieceMatcher::firstMatch(std::size_t pos, FindMatch& match) {
    const std::size_t n = m_text.size();
    for (std::size_t at = pos; at <= n;) {
        at = nextCandidate(at);
        if (at > n || (at == n && !m_piece.search.empty())) return false;
        if (m_wholeLiteral) {
            match = {at, at + m_head};
            return true;
        }
        const Attempt a = attemptAt(at);
        if (a.matched) {
            match = {at, a.end};
            return true;
        }
        if (at >= n) return false;
        at += charLen(m_text, at);
    }
    return false;
}

}  // namespace

std::string convertFindText(std::string_view typed, bool matchCase) {
    std::size_t skip = 0;
    while (skip < typed.size() && (typed[skip] == '%' || typed[skip] == '*')) ++skip;
    std::string text(typed.substr(skip));
    if (!matchCase) text = platform::makeLower(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isLead(c) && i + 1 < text.size()) {
            out += text.substr(i, 2);
            ++i;
        } else if (c == '\\' && i + 1 < text.size()) {
            out += escapedByte(static_cast<unsigned char>(text[++i]));
        } else {
            out += wildcardByte(c);
        }
    }
    return out;
}

std::vector<FindPiece> splitFindPattern(std::string_view pattern) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (int gaps = 0; gaps < 2; ++gaps) {
        const std::size_t gap = pattern.find(static_cast<char>(kFindGap), from);
        if (gap == std::string_view::npos) break;
        parts.push_back(pattern.substr(from, gap - from));
        from = gap + 1;
    }
    parts.push_back(pattern.substr(from));
    std::vector<FindPiece> pieces;
    for (std::string_view part : parts) {
        FindPiece piece;
        const std::size_t bang = part.find(static_cast<char>(kFindExcludedStart));
        piece.search = std::string(part.substr(0, bang));
        if (bang != std::string_view::npos) {
            piece.excluded = std::string(part.substr(bang + 1));
            piece.hasExcluded = true;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool MatchPatternAt(std::string_view text, std::size_t pos, int limit, const FindPiece& piece,
                    const FindOptions& options, FindMatch& match) {
    PieceMatcher matcher(text, piece, options);
    return limit > 0 ? matcher.matchWithin(pos, limit, match) : matcher.firstMatch(pos, match);
}

std::size_t scanForHits(std::string_view text, const std::vector<FindPiece>& pieces, const FindOptions& options,
                        const std::function<bool(const FindHit&)>& onHit, std::size_t from, std::size_t startLimit) {
    if (pieces.empty()) return text.size();
    // The first piece is sought over the whole text with one matcher: its
    // search goes on where the last hit ended.
    PieceMatcher head(text, pieces[0], options);
    std::size_t pos = from;
    while (pos < text.size()) {
        FindMatch first;
        const bool found = head.firstMatch(pos, first);
        if (!found || first.start >= startLimit) {
            // No first piece starts from pos to the limit: a later scan
            // may begin anywhere in between.
            return startLimit >= text.size() || pos >= startLimit ? pos : charStartAtOrBefore(text, startLimit, pos);
        }
        FindHit hit{first.end, 0};
        bool whole = true;
        std::size_t end = first.end;
        for (std::size_t k = 1; k < pieces.size() && whole; ++k) {
            FindMatch next;
            whole = MatchPatternAt(text, end, kFindGapLimit, pieces[k], options, next);
            if (!whole) break;
            if (k == 1) hit.gap = next.end - first.end;
            if (k == 2) hit.end = end;
            end = next.end;
        }
        // The scan goes on after the match, and at least one character on
        // after an empty one.
        const std::size_t step = first.start < text.size() ? first.start + charLen(text, first.start) : text.size();
        if (!whole) {
            pos = std::max(first.end, step);
            continue;
        }
        if (!onHit(hit)) return pos;
        pos = std::max(hit.end, step);
    }
    return pos;
}

std::size_t charStartAtOrBefore(std::string_view text, std::size_t pos, std::size_t known) {
    // A byte that cannot lead ends a character, so the byte after it starts
    // one; from there the lead-range bytes before `pos` pair off.
    std::size_t start = pos;
    while (start > known && isLead(static_cast<unsigned char>(text[start - 1]))) --start;
    return (pos - start) % 2 == 0 ? pos : pos - 1;
}

std::size_t findHitSpan(const std::vector<FindPiece>& pieces) {
    std::size_t span = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        // Each pattern byte takes at most a double-byte character of the
        // text, and so does each excluded byte read after the match; a
        // later piece starts within the gap, and the stop test after a
        // mismatch reads one character more.
        span += 2 * (pieces[k].search.size() + pieces[k].excluded.size()) + 4;
        if (k > 0) span += static_cast<std::size_t>(kFindGapLimit);
    }
    return span;
}

namespace {

// A line begins at a line feed, and at a byte other than CR or LF after a CR.
bool beginsLine(std::string_view text, std::size_t i) {
    const char c = text[i];
    return c == '\n' || (c != '\r' && i > 0 && text[i - 1] == '\r');
}

// The line starts in [from, end) by beginsLine, one pass in blocks of 255
// bytes: a count of one block fits a byte, so the compiler keeps sixteen
// of them in a vector register, where a count of the whole size would
// widen each compared byte to 64 bits (three times slower).
std::size_t countLineStarts(const unsigned char* t, std::size_t from, std::size_t end) {
    std::size_t starts = 0;
    std::size_t i = from;
    if (i == 0 && i < end) starts += t[i++] == '\n';
    while (i < end) {
        const std::size_t blockEnd = std::min(end, i + 255);
        unsigned char block = 0;
        for (; i < blockEnd; ++i) {
            const unsigned char c = t[i];
            block += (c == '\n') | ((t[i - 1] == '\r') & (c != '\r') & (c != '\n'));
        }
        starts += block;
    }
    return starts;
}

}  // namespace

// One counting pass that the compiler vectorises, then a short walk back
// to the last line start: the lines of a big file are counted at memory
// speed.
void advanceHitPlace(std::string_view text, std::size_t from, std::size_t end, HitPlace& place) {
    end = std::min(end, text.size());
    const std::size_t starts = countLineStarts(reinterpret_cast<const unsigned char*>(text.data()), from, end);
    if (starts > 0) {
        place.line += static_cast<int>(starts);
        std::size_t i = end;
        while (i > from && !beginsLine(text, i - 1)) --i;
        place.lineStart = static_cast<std::ptrdiff_t>(i - 1);
    }
    place.column = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(end) - place.lineStart);
}

std::string hitExcerpt(std::string_view text, const HitPlace& place, std::size_t end, std::size_t& excerptStart) {
    static constexpr char kMark[] = "\x81\xA1";  // ■
    // A line that starts before a window of the text is shown from its
    // start, a character start; such a hit's column exceeds the reach.
    std::size_t start = static_cast<std::size_t>(std::max<std::ptrdiff_t>(place.lineStart, 0));
    // A long line shows the 80 bytes before the match end, from a
    // character start.
    while (place.column > kExcerptBefore && start + kExcerptBefore < end) start += charLen(text, start);
    excerptStart = start;
    std::string out;
    std::size_t copied = 0, lineFeeds = 0, markAt = std::string::npos, lastChar = 0;
    for (std::size_t i = start; i < text.size() && copied < kExcerptMost;) {
        if (i == end) {
            markAt = out.size();
            out += kMark;
        }
        const std::size_t len = std::min(charLen(text, i), kExcerptMost - copied);
        lastChar = out.size();
        out.append(text.substr(i, len));
        copied += len;
        const char c = text[i];
        i += len;
        if (c == '\r' || (c == '\n' && ++lineFeeds == 2)) break;
        if (i == end && (i >= text.size() || copied >= kExcerptMost)) {
            markAt = out.size();
            out += kMark;
        }
    }
    // The last character (the line end, or one cut by the length) goes,
    // unless the mark follows it.
    if (markAt == std::string::npos || lastChar > markAt) out.erase(lastChar);
    return out;
}

}  // namespace filelist
