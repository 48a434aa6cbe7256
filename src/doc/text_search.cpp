#include "doc/text_search.h"

#include "doc/byte_search.h"
#include "doc/text_search_literal.h"
#include "doc/text_search_shared.h"
#include "platform/frame_window.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Matching model: the prepared pattern is compiled into elements (literal
// bytes and characters, one-character wildcards and classes, runs, the
// CR LF pair, a negative look-ahead). A run is matched lazily and only the
// last run is widened when a later element fails, as the search language
// defines; a run at the very end of the pattern takes the rest of the line.
// The line and word checks come after the match: a hit they reject is a
// failed attempt, and the walk tries again one character further on.
//
// What follows a run depends only on where the run began: from there the
// run widens to each end in turn until the elements after it match (and a
// later run takes over) or the run meets a line end. So once an attempt
// fails, every run it passed is known to fail when it begins anywhere
// between its entry and the last end it was widened to, and later attempts
// that reach the run there fail at once. Without this, "a#b" over a long
// line of "a" widens the run to the line end again for every start:
// quadratic in the line.

namespace doc {
namespace search_detail {

constexpr int kMaxCaptures = 200;
constexpr std::size_t kMaxLookAhead = 100;
constexpr int kFieldAll = 9999;

enum class Op { Byte, Pair, CrLf, Any, Run, Class, NotChar, NotText, Never };

struct Element {
    Op op;
    unsigned char a = 0;  // the byte, lead byte, class letter
    unsigned char b = 0;  // trail byte
    bool pair = false;    // NotChar: its character is double-byte
    std::string_view text;  // NotText
    int capture = -1;       // capture number, -1 for none
};

}  // namespace search_detail

// A pattern and replacement after the line anchors are taken off, compiled.
struct CompiledPattern {
    std::string text;  // the look-aheads of elems point into it
    std::string replacement;
    std::vector<search_detail::Element> elems;
    int captureCount = 0;
    bool startAnchor = false;
    bool endAnchor = false;
    // A lone "|": the pattern is the character at the start position, so
    // each walk compiles its own.
    bool loneBar = false;
    // A run before the last element: the walk remembers failed runs.
    bool innerRun = false;
    // The literal bytes a hit must begin with (folded when the search
    // ignores case): findBytes finds them much faster than a walk. The
    // seek looks for its whole characters, `seekHead` bytes.
    std::string literalHead;
    std::size_t seekHead = 0;
    bool headHasLetters = false;
    // The pattern is its sought head alone: a head found at a character
    // start is a hit of its length, with no element left to match.
    bool headIsWhole = false;
    // Whole, with no anchor and no byte 6: the literal road may search it
    // (text_search_literal.h); a search that ignores case only while it
    // holds no capital, which the walk would take only as it stands.
    std::optional<search_detail::LiteralSearch> literal;
    bool literalHasCapitals = false;
};

namespace search_detail {
namespace {

// The bytes a seek for a pattern's head takes at a time while it also
// looks for a NUL: they stay in the cache for the second look.
constexpr int kSeekSlice = 64 * 1024;

// The offset of the first byte that is `small` or its capital, or `n`: one
// pass over 16 bytes at a time.
std::size_t findEitherCase(const unsigned char* p, std::size_t n, unsigned char small) {
    const __m128i lo = _mm_set1_epi8(static_cast<char>(small));
    const __m128i up = _mm_set1_epi8(static_cast<char>(small - 32));
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lo), _mm_cmpeq_epi8(v, up)));
        if (mask) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    for (; i < n; ++i)
        if (p[i] == small || p[i] == small - 32) return i;
    return n;
}

bool isClassLetter(unsigned char c) { return c != 0 && std::strchr("NAEHKZnaekzPC", c) != nullptr; }

// A character a wildcard may take: not a control byte other than a tab.
bool isRunByte(unsigned char c) { return c >= 0x20 || c == '\t'; }

// Bytes that make a word: digits, and 0x40 and above.
bool isWordByte(unsigned char c) { return (c >= 0x30 && c <= 0x39) || c >= 0x40; }

bool isPair(unsigned char lead, unsigned char trail, const char* set) {
    for (const char* p = set; *p; p += 2) {
        if (lead == static_cast<unsigned char>(p[0]) && trail == static_cast<unsigned char>(p[1])) return true;
    }
    return false;
}

// Character classes (byte 1, "~", letter). `len` is 1 or 2.
bool classMatches(unsigned char letter, unsigned char c, unsigned char t, int len) {
    bool dbcs = len == 2;
    bool fullDigit = dbcs && c == 0x82 && t >= 0x4F && t <= 0x58;
    bool fullAlnum = dbcs && ((c == 0x81 && t >= 0x40) || (c == 0x82 && t < 0x9B));
    bool printable = !dbcs && c >= 0x21 && c <= 0x7E && c != '"';
    bool halfKana = !dbcs && c >= 0xA1 && c <= 0xDF;
    switch (letter) {
    case 'N': return fullDigit;
    case 'A': return fullAlnum;
    case 'E': return fullAlnum && !fullDigit;
    case 'H': return dbcs && c == 0x82 && t >= 0x9F && t <= 0xF1;
    case 'K':
        return dbcs && ((c == 0x83 && t >= 0x40 && t <= 0x96) ||
                        isPair(c, t, "\x81\x5B\x81\x41\x81\x42\x81\x45\x81\x4A\x81\x4B\x81\x75\x81\x76"));
    case 'Z': return dbcs;
    case 'n': return !dbcs && c >= '0' && c <= '9';
    case 'a': return printable;
    case 'e': return printable && !(c >= '0' && c <= '9');
    case 'k': return halfKana;
    case 'z': return printable || halfKana;
    case 'P': return dbcs && isPair(c, t, "\x93\x73\x93\xB9\x95\x7B\x8C\xA7");  // 都道府県
    case 'C': return dbcs && isPair(c, t, "\x8E\x73\x92\xAC\x91\xBA");          // 市町村
    default: return false;
    }
}

std::vector<Element> compilePattern(std::string_view p, int& captureCount) {
    std::vector<Element> out;
    captureCount = 0;
    auto capture = [&](Element& e) {
        if (captureCount < kMaxCaptures) e.capture = captureCount++;
    };
    std::size_t n = p.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        Element e{Op::Byte, c};
        if (c == static_cast<unsigned char>(kAnyChar)) {
            unsigned char next = i + 1 < n ? p[i + 1] : 0;
            unsigned char letter = i + 2 < n ? p[i + 2] : 0;
            if (next == '~' && letter == '!') {
                e.op = Op::NotText;
                e.text = p.substr(i + 3, kMaxLookAhead);
                i = n;
            } else if (next == '~' && isClassLetter(letter)) {
                e.op = Op::Class;
                e.a = letter;
                capture(e);
                i += 3;
            } else if (next == '!' && i + 2 < n) {
                e.op = Op::NotChar;
                e.a = letter;
                e.pair = isSearchLeadByte(letter) && i + 3 < n;
                e.b = e.pair ? p[i + 3] : 0;
                capture(e);
                i += e.pair ? 4 : 3;
            } else {
                e.op = Op::Any;
                capture(e);
                i += 1;
            }
        } else if (c == static_cast<unsigned char>(kAnyRun)) {
            e.op = Op::Run;
            capture(e);
            i += 1;
        } else if (c == '\r') {
            // CR LF of the pattern is one element: the text's line feed is
            // matched only with the carriage return before it.
            e.op = Op::CrLf;
            i += (i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
        } else if (c >= kTypedControlBase + 1 && c <= kTypedControlBase + 3) {
            e.op = Op::Never;
            i += 1;
        } else if (isSearchLeadByte(c) && i + 1 < n) {
            e.op = Op::Pair;
            e.b = p[i + 1];
            i += 2;
        } else {
            i += 1;
        }
        out.push_back(e);
    }
    return out;
}

// Written by each element a match passes before anything reads it, so the
// 200 of a walk are not cleared.
struct Capture {
    int start;
    int end;
};

// One call of searchText.
class SearchWalk {
public:
    SearchWalk(const char* text, int textEnd, int options)
        : m_t(reinterpret_cast<const unsigned char*>(text)), m_end(textEnd), m_options(options) {}
    SearchWalk(const SearchWalk&) = delete;
    SearchWalk& operator=(const SearchWalk&) = delete;

    // The compiled pattern (kept by the caller for the walk); a lone "|"
    // is compiled here with the character at the start position.
    void setPattern(const CompiledPattern& pattern, int startPos);
    int run(char* out, int* textPos, int* outPos, int outCap, int* options, int* hitPos,
            int* hitLen, int maxHits, int scanMode);

private:
    enum class LineEnd { TextEnd, LineFeed, Nul, Field, OutFull };

    int charLen(int pos) const {
        return (isSearchLeadByte(m_t[pos]) && pos + 1 < m_end) ? 2 : 1;
    }
    bool caseSensitive() const { return (m_options & kOptCaseSensitive) != 0; }
    bool isLineBoundary(unsigned char c) const {
        return c < 0x20 || (c == ' ' && (m_options & kOptSpaceIsBoundary));
    }
    bool startOk(int pos) const;
    bool endOk(int pos) const;
    bool matchElement(const Element& e, int pos, int& len) const;
    bool textStartsWith(int pos, std::string_view s) const {
        return search_detail::textStartsWith(m_t, pos, m_end, s, !caseSensitive());
    }
    bool matchAt(int start, int& hitEnd);
    bool failAttempt(int runsPassed, int lastRunEnd);
    // Counts a step of work; true once the user stopped the search with Esc.
    bool stopped() {
        if (--m_stepsToPoll > 0) return m_stopped;
        m_stepsToPoll = kEscPollSteps;
        if (!m_stopped && g_frame && g_frame->CheckEscAbort()) m_stopped = true;
        return m_stopped;
    }

    bool put(char c);
    bool putText(const char* s, int n);
    bool copyChar(int& pos);
    bool expandReplacement();
    void takeHit(int start, int end);
    LineEnd walkLine(int& pos);
    // The bytes that end a seek before a candidate: none, a NUL (where the
    // walk crosses lines), or what ends the walk's line (a NUL, the line
    // feed, and in the line mode byte 6).
    enum class Stops { None, Nul, Line };
    // The next candidate, else the end of the text; a stop byte before it
    // is returned instead.
    int seekCandidate(int from, Stops stops);
    // The first stop byte in [from, to), else `to`; what it passed is kept.
    // A walk that writes out copies whole characters, so there a stop byte
    // that is a trail byte is passed, as the character walk passes it;
    // `charStart` is a character start at or before `from`.
    int firstStop(int from, int to, Stops stops, int charStart);
    bool startsChar(int pos, int known) const { return startsCharacter(m_t, pos, known); }
    // The seek keeps what it found ahead; a walk that goes back forgets it.
    void forgetSeek() { m_nextCandidate = -1, m_noNulBefore = m_noLineStopBefore = m_noHeadFrom = m_noHeadBefore = 0; }
    // Copies text[pos, to) to out as copyChar would, character by
    // character once out cannot hold it all; moves pos on.
    bool copySpan(int& pos, int to);
    void scanForward(int& pos);
    void scanBackward(int& pos);
    void countAll(int& pos);
    void countBySeek(int& pos);
    // The pattern begins with literal bytes and the walk counts no fields
    // or "$N" hits: the seek may pass the text between candidates.
    bool seeksByHead() const {
        const Op first = m_p->elems.empty() ? Op::Never : m_p->elems.front().op;
        return (first == Op::Byte || first == Op::Pair) && !m_fieldMode && !m_prefixN;
    }
    int lineStartBefore(int pos) const;

    const unsigned char* m_t;
    int m_end;
    int m_options;
    const CompiledPattern* m_pattern = nullptr;  // as the caller gave it
    const CompiledPattern* m_p = nullptr;        // as this walk matches it
    std::unique_ptr<CompiledPattern> m_loneBar;  // only for a lone "|"
    Capture m_caps[kMaxCaptures];
    // Per run element: the positions [from, to] where a run that begins
    // there is known to fail (from > to while none); the runs the current
    // attempt passed, each with the last end it was widened to.
    struct Span {
        int from = 1;
        int to = 0;
    };
    std::vector<Span> m_runFails;
    struct RunEntry {
        std::size_t element;
        Span span;
    };
    std::vector<RunEntry> m_runsPassed;
    int m_stepsToPoll = kEscPollSteps;
    bool m_stopped = false;

    // Output and hits.
    char* m_out = nullptr;
    int m_opos = 0;
    int m_outCap = 0;
    bool m_emit = false;
    bool m_lineMode = false;  // one line (or field) a call: byte 6 ends it too
    bool m_replace = false;
    int* m_hitPos = nullptr;
    int* m_hitLen = nullptr;
    int m_maxHits = 0;
    int m_hits = 0;
    int m_startPos = 0;

    // Options that shape the walk.
    bool m_fieldMode = false;
    int m_fieldFirst = 1;
    int m_fieldLast = kFieldAll;
    int m_field = 1;
    bool m_prefixN = false;
    int m_takeFrom = 1;
    int m_takeCount = 1;
    int m_seen = 0;
    bool m_counter = false;
    int m_counterValue = 0;
    int m_counterWidth = 0;
    bool m_numbered = false;
    int m_numberedHit = 0;
    int m_numberedResult = -9999;

    // The seek's state: the next place it found, the places before which
    // no NUL and no line stop stand, and a part [from, before) in which no
    // head begins (a seek that a stop ended found no candidate there).
    int m_nextCandidate = -1;
    int m_noHeadFrom = 0;
    int m_noHeadBefore = 0;
    int m_noNulBefore = 0;
    int m_noLineStopBefore = 0;
};

}  // namespace
}  // namespace search_detail

namespace {

using namespace search_detail;

// The pattern after its line anchors, `startChar` standing for a lone "|".
void compileInto(CompiledPattern& c, std::string_view pattern, std::string_view replacement,
                 std::string_view startChar) {
    std::string p(pattern);
    c.replacement.assign(replacement);
    // A leading "\|" is a literal "|": it never becomes an end anchor too.
    std::size_t literalBar = std::string::npos;
    if (p.size() >= 2 && p[0] == '\\' && p[1] == '|') {
        p.erase(0, 1);
        literalBar = 0;
    } else if (!p.empty() && p[0] == '|') {
        c.startAnchor = true;
        p.erase(0, 1);
        if (p.empty()) {
            c.loneBar = true;
            p.assign(startChar);
            c.replacement += p;
        }
    }
    // The end anchor: a "|" that is a character of its own, not a trail byte;
    // "\|" there is a literal "|".
    std::size_t last = std::string::npos;
    std::size_t beforeLast = std::string::npos;
    for (std::size_t i = 0; i < p.size();
         i += (isSearchLeadByte(static_cast<unsigned char>(p[i])) && i + 1 < p.size()) ? 2 : 1) {
        beforeLast = last;
        last = i;
    }
    if (pattern.size() >= 2 && last != std::string::npos && last != literalBar && last == p.size() - 1 &&
        p[last] == '|') {
        if (beforeLast != std::string::npos && beforeLast + 1 == last && p[beforeLast] == '\\') {
            p.erase(beforeLast, 1);
        } else {
            c.endAnchor = true;
            p.erase(last);
        }
    }
    c.text = std::move(p);
    c.elems = compilePattern(c.text, c.captureCount);
    for (std::size_t k = 0; k + 1 < c.elems.size(); ++k) c.innerRun = c.innerRun || c.elems[k].op == Op::Run;
    for (const Element& e : c.elems) {
        if (e.op == Op::Byte) c.literalHead += static_cast<char>(e.a);
        else if (e.op == Op::Pair) c.literalHead += {static_cast<char>(e.a), static_cast<char>(e.b)};
        else break;
    }
    // Whole characters only: a lead byte is never sought without its trail.
    // Ignoring case, only single-byte letters take either case: a trail
    // byte is compared as it stands, so a head without them is sought exactly.
    const std::string& head = c.literalHead;
    for (std::size_t i = 0; i < head.size();) {
        const bool lead = isSearchLeadByte(static_cast<unsigned char>(head[i]));
        if (!lead && head[i] >= 'a' && head[i] <= 'z') c.headHasLetters = true;
        i += lead ? 2 : 1;
        if (i <= head.size()) c.seekHead = i;
    }
    // A literal byte below 32 other than a tab and byte 6 matches no text
    // byte, which the head test would not see.
    c.headIsWhole = !head.empty() && c.seekHead == head.size() && head.size() == c.text.size() &&
                    std::none_of(head.begin(), head.end(), [](char ch) {
                        const unsigned char u = static_cast<unsigned char>(ch);
                        return u < 0x20 && u != '\t' && ch != kFieldSeparator;
                    });
    if (c.headIsWhole && !c.startAnchor && !c.endAnchor && head.find(kFieldSeparator) == std::string::npos)
        c.literal.emplace(head, c.headHasLetters);
    for (std::size_t i = 0; i < head.size(); i += isSearchLeadByte(static_cast<unsigned char>(head[i])) ? 2 : 1)
        c.literalHasCapitals = c.literalHasCapitals || (head[i] >= 'A' && head[i] <= 'Z');
}

// The options the literal road handles: the case, and the space boundary,
// which only the anchors read.
constexpr int kLiteralRoadOptions = kOptValueMask | kOptCaseSensitive | kOptSpaceIsBoundary;

bool takesLiteralRoad(const CompiledPattern& p, int options, const char* out, int scanMode) {
    const bool ignoreCase = (options & kOptCaseSensitive) == 0;
    return p.literal && (options & ~kLiteralRoadOptions) == 0 && !(ignoreCase && p.literalHasCapitals) &&
           (scanMode == kScanForward || (scanMode == kScanLine && out == nullptr));
}

}  // namespace

namespace search_detail {
namespace {

void SearchWalk::setPattern(const CompiledPattern& pattern, int startPos) {
    m_pattern = m_p = &pattern;
    if (pattern.loneBar) {
        // A lone "|" takes the character at the start position. A line
        // that starts with a control byte (an empty line's CR LF) gives
        // no hit: the CR LF element would swallow the line feed.
        std::string_view start;
        if (startPos < m_end && isRunByte(m_t[startPos]))
            start = std::string_view(reinterpret_cast<const char*>(m_t) + startPos, charLen(startPos));
        m_loneBar = std::make_unique<CompiledPattern>();
        compileInto(*m_loneBar, "|", pattern.replacement, start);
        if (start.empty()) m_loneBar->elems.clear();
        m_p = m_loneBar.get();
    }
    if (m_p->innerRun) {
        m_runFails.assign(m_p->elems.size(), Span{});
        m_runsPassed.resize(m_p->elems.size());
    }
}

bool SearchWalk::startOk(int pos) const {
    if (pos == 0) return true;
    unsigned char before = m_t[pos - 1];
    if (m_options & kOptWholeWord) return !isWordByte(before);
    return !m_p->startAnchor || isLineBoundary(before);
}

bool SearchWalk::endOk(int pos) const {
    if (pos >= m_end) return true;
    unsigned char after = m_t[pos];
    if (m_options & kOptWholeWord) return !isWordByte(after);
    return !m_p->endAnchor || isLineBoundary(after);
}

bool SearchWalk::matchElement(const Element& e, int pos, int& len) const {
    if (e.op == Op::NotText) {
        len = 0;
        return !textStartsWith(pos, e.text);
    }
    if (pos >= m_end) return false;
    unsigned char c = m_t[pos];
    len = charLen(pos);
    unsigned char t = len == 2 ? m_t[pos + 1] : 0;
    switch (e.op) {
    case Op::Byte:
        if (len != 1 || (c < 0x20 && c != '\t' && c != static_cast<unsigned char>(kFieldSeparator))) return false;
        return c == e.a || (!caseSensitive() && lowerAscii(c) == e.a);
    case Op::Pair: return len == 2 && c == e.a && t == e.b;
    case Op::CrLf:
        if (c != '\r') return false;
        len = (pos + 1 < m_end && m_t[pos + 1] == '\n') ? 2 : 1;
        return true;
    case Op::Any: return isRunByte(c);
    case Op::Class: return classMatches(e.a, c, t, len);
    case Op::NotChar:
        if (!isRunByte(c)) return false;
        if (e.pair) return !(len == 2 && c == e.a && t == e.b);
        return !(len == 1 && (c == e.a || (!caseSensitive() && lowerAscii(c) == e.a)));
    default: return false;
    }
}

// Matches the pattern at `start`; on success the hit is [start, hitEnd) and
// m_caps holds the captures.
bool SearchWalk::matchAt(int start, int& hitEnd) {
    const std::size_t n = m_p->elems.size();
    std::size_t pi = 0;
    int ti = start;
    std::size_t runPi = n;  // the last run passed, n for none
    int runEnd = 0;
    int runsPassed = 0;
    while (pi < n) {
        const Element& e = m_p->elems[pi];
        if (e.op == Op::Run) {
            int from = ti;
            if (pi + 1 == n) {
                while (ti < m_end && isRunByte(m_t[ti])) ti += charLen(ti);
            } else if (from >= m_runFails[pi].from && from <= m_runFails[pi].to) {
                return failAttempt(runsPassed, runEnd);
            } else {
                if (runsPassed > 0) m_runsPassed[static_cast<std::size_t>(runsPassed - 1)].span.to = runEnd;
                m_runsPassed[static_cast<std::size_t>(runsPassed++)] = {pi, {from, from}};
            }
            if (e.capture >= 0) m_caps[e.capture] = {from, ti};
            runPi = pi;
            runEnd = ti;
            ++pi;
            continue;
        }
        int len = 0;
        if (matchElement(e, ti, len)) {
            if (e.capture >= 0) m_caps[e.capture] = {ti, ti + len};
            ti += len;
            ++pi;
            continue;
        }
        // Widen the last run by one character and retry what follows it.
        if (runPi == n || runEnd >= m_end || !isRunByte(m_t[runEnd]) || stopped())
            return failAttempt(runsPassed, runEnd);
        runEnd += charLen(runEnd);
        const Element& run = m_p->elems[runPi];
        if (run.capture >= 0) m_caps[run.capture].end = runEnd;
        ti = runEnd;
        pi = runPi + 1;
    }
    hitEnd = ti;
    return true;
}

// Remembers the spans of the runs an attempt passed; a span that meets or
// overlaps the one known joins it, else the newer one (nearer the walk) is kept.
bool SearchWalk::failAttempt(int runsPassed, int lastRunEnd) {
    if (runsPassed > 0) m_runsPassed[static_cast<std::size_t>(runsPassed - 1)].span.to = lastRunEnd;
    for (int i = 0; i < runsPassed; ++i) {
        const RunEntry& r = m_runsPassed[static_cast<std::size_t>(i)];
        Span& known = m_runFails[r.element];
        if (known.from <= known.to && r.span.from <= known.to + 1 && r.span.to + 1 >= known.from) {
            known = {std::min(known.from, r.span.from), std::max(known.to, r.span.to)};
        } else {
            known = r.span;
        }
    }
    return false;
}

bool SearchWalk::put(char c) {
    if (m_opos >= m_outCap) return false;
    m_out[m_opos++] = c;
    return true;
}

bool SearchWalk::putText(const char* s, int n) {
    for (int i = 0; i < n; ++i) {
        if (!put(s[i])) return false;
    }
    return true;
}

// Copies the character at `pos` to out (when the walk writes) and moves on.
bool SearchWalk::copyChar(int& pos) {
    int len = charLen(pos);
    bool ok = !m_emit || putText(reinterpret_cast<const char*>(m_t) + pos, len);
    pos += len;
    return ok;
}

bool SearchWalk::copySpan(int& pos, int to) {
    if (!m_emit || to - pos <= m_outCap - m_opos) {
        if (m_emit) std::memcpy(m_out + m_opos, m_t + pos, static_cast<std::size_t>(to - pos));
        if (m_emit) m_opos += to - pos;
        pos = to;
        return true;
    }
    while (pos < to)
        if (!copyChar(pos)) return false;
    return true;
}

bool SearchWalk::expandReplacement() {
    const std::string& r = m_p->replacement;
    int nextAny = 0;
    int nextRun = 0;
    auto nextCapture = [&](int& from, bool run) -> const Capture* {
        for (std::size_t k = 0; k < m_p->elems.size(); ++k) {
            const Element& e = m_p->elems[k];
            if (e.capture < from) continue;
            bool isRun = e.op == Op::Run;
            if (e.capture >= 0 && isRun == run) {
                from = e.capture + 1;
                return &m_caps[e.capture];
            }
        }
        from = m_p->captureCount;
        return nullptr;
    };
    auto putCapture = [&](const Capture* cap) {
        return !cap || putText(reinterpret_cast<const char*>(m_t) + cap->start, cap->end - cap->start);
    };
    for (std::size_t i = 0; i < r.size();) {
        unsigned char c = static_cast<unsigned char>(r[i]);
        if (isSearchLeadByte(c) && i + 1 < r.size()) {
            if (!putText(r.data() + i, 2)) return false;
            i += 2;
            continue;
        }
        bool ok = true;
        if (c == static_cast<unsigned char>(kAnyChar) || c == static_cast<unsigned char>(kAnyRun)) {
            bool run = c == static_cast<unsigned char>(kAnyRun);
            ok = putCapture(nextCapture(run ? nextRun : nextAny, run));
        } else if (c == '\\' && i + 2 < r.size() && r[i + 1] >= '0' && r[i + 1] <= '9' &&
                   r[i + 2] >= '0' && r[i + 2] <= '9') {
            int number = (r[i + 1] - '0') * 10 + (r[i + 2] - '0');
            if (number >= 1 && number <= m_p->captureCount) ok = putCapture(&m_caps[number - 1]);
            i += 2;
        } else if (c == static_cast<unsigned char>(kCounter)) {
            char digits[32];
            int n = std::snprintf(digits, sizeof digits, "%0*d", m_counterWidth, m_counterValue);
            ok = putText(digits, n);
            ++m_counterValue;
        } else if (c > kTypedControlBase && c <= kTypedControlBase + 3) {
            ok = put(static_cast<char>(c - kTypedControlBase));
        } else {
            ok = put(static_cast<char>(c));
        }
        if (!ok) return false;
        ++i;
    }
    return true;
}

void SearchWalk::takeHit(int start, int end) {
    if (!m_replace && m_hits < m_maxHits) {
        if (m_hitPos) m_hitPos[m_hits] = start;
        if (m_hitLen) m_hitLen[m_hits] = end - start;
    }
    ++m_hits;
    if (m_numbered && (m_hits == m_numberedHit || m_numberedHit == 999)) {
        m_numberedResult = start - m_startPos + 1;
    }
}

// Walks one line (or field) from `pos`, matching at each character. Leaves
// `pos` on the byte that ended the line, or at the end of the text.
SearchWalk::LineEnd SearchWalk::walkLine(int& pos) {
    const Element* first = m_p->elems.empty() ? nullptr : &m_p->elems.front();
    const bool quickFirst = first && (first->op == Op::Byte || first->op == Op::Pair);
    // The walk seeks the next candidate within the line instead of
    // stepping through the rest of it; one that writes copies what it passed.
    const bool seek = seeksByHead();
    int emptyHitAt = -1;  // no second empty hit at the same place
    while (true) {
        if (pos >= m_end) return LineEnd::TextEnd;
        unsigned char c = m_t[pos];
        if (c == '\n') {
            m_field = 1;  // fields are counted from each line start
            return LineEnd::LineFeed;
        }
        if (c == 0) return LineEnd::Nul;
        if (c == static_cast<unsigned char>(kFieldSeparator)) {
            if (!m_fieldMode && m_lineMode) return LineEnd::Field;
            if (m_fieldMode) {
                ++m_field;
                m_seen = 0;
                if (!copyChar(pos)) return LineEnd::OutFull;
                continue;
            }
        }
        if (c == '\r') m_field = 1;
        bool inFields = !m_fieldMode || (m_field >= m_fieldFirst && m_field <= m_fieldLast);
        if (stopped() && !m_emit) return LineEnd::TextEnd;
        bool mayStart = first && inFields && pos != emptyHitAt && !m_stopped &&
                        (!quickFirst || c == first->a || (!caseSensitive() && lowerAscii(c) == first->a));
        int hitEnd = 0;
        if (mayStart && startOk(pos) && matchAt(pos, hitEnd) && endOk(hitEnd)) {
            ++m_seen;
            bool taken = !m_prefixN || (m_seen >= m_takeFrom && m_seen < m_takeFrom + m_takeCount);
            if (taken) {
                takeHit(pos, hitEnd);
                if (m_replace) {
                    if (!expandReplacement()) return LineEnd::OutFull;
                    if (hitEnd == pos) emptyHitAt = pos;
                    pos = hitEnd;
                } else if (!m_emit) {
                    if (hitEnd == pos) emptyHitAt = pos;
                    pos = hitEnd;
                } else {
                    if (hitEnd == pos) emptyHitAt = pos;
                    while (pos < hitEnd) {
                        if (!copyChar(pos)) return LineEnd::OutFull;
                    }
                }
                continue;
            }
            // A hit passed over by "$N" is a failed attempt: try one character on.
        }
        if (!copyChar(pos)) return LineEnd::OutFull;
        if (seek && pos < m_end && m_t[pos] != '\n') {
            // Within the line only: the next line's walk seeks on from there.
            if (!copySpan(pos, seekCandidate(pos, Stops::Line))) return LineEnd::OutFull;
        }
    }
}

int SearchWalk::firstStop(int from, int to, Stops stops, int charStart) {
    if (stops == Stops::None) return to;
    int& clear = stops == Stops::Nul ? m_noNulBefore : m_noLineStopBefore;
    clear = std::max(clear, from);
    if (clear >= to) return to;
    const unsigned char field = m_lineMode ? static_cast<unsigned char>(kFieldSeparator) : 0;
    while (clear < to) {
        const std::size_t n = static_cast<std::size_t>(to - clear);
        const std::size_t at = stops == Stops::Nul ? findByteOf(m_t + clear, n, 0, 0, 0)
                                                   : findByteOf(m_t + clear, n, 0, '\n', field);
        if (at >= n) break;
        const int stop = clear + static_cast<int>(at);
        if (!m_emit || startsChar(stop, charStart)) return stop;
        clear = stop + 1;
    }
    clear = to;
    // Where no line stop stands, no NUL stands either.
    if (stops == Stops::Line) m_noNulBefore = std::max(m_noNulBefore, to);
    return to;
}

// The first place at or after `from` (a character start) where the
// pattern's literal head may begin at a character start; a stop byte or
// the end of the text before it is returned instead. Used by the walks
// that seek by the head, to pass text quickly: findBytes finds the head
// (ignoring case, findBytesFolded, which takes either case of its
// letters), else one pass finds the first byte (in both its cases).
int SearchWalk::seekCandidate(int from, Stops stops) {
    const std::string& head = m_p->literalHead;
    const unsigned char small = m_p->elems.front().a;
    const bool both = !caseSensitive() && small >= 'a' && small <= 'z';
    const std::size_t seekHead = m_p->seekHead;
    const bool folded = !caseSensitive() && m_p->headHasLetters;
    const bool byHead = seekHead > 1;
    auto found = [&](const void* p) {
        return p ? static_cast<int>(static_cast<const unsigned char*>(p) - m_t) : m_end;
    };
    int base = from;  // a known character start at or before every candidate
    while (true) {
        int candidate = m_nextCandidate;
        if (candidate < from) {
            // The first candidate in [at, at + n): `at + n` when none.
            auto seekIn = [&](int at, std::size_t n) {
                const auto inPart = [&](const void* p) { return p ? found(p) : at + static_cast<int>(n); };
                if (byHead)
                    return inPart((folded ? findBytesFolded : findBytes)(reinterpret_cast<const char*>(m_t) + at, n,
                                                                         head.data(), seekHead));
                if (both) return at + static_cast<int>(findEitherCase(m_t + at, n, small));
                return inPart(std::memchr(m_t + at, small, n));
            };
            // While stop bytes end the seek, the head is sought a slice at
            // a time, and each slice is checked for them while it is still
            // in the cache: a long text is read from memory once. Within a
            // line the stop is looked for first and the head only before
            // it, as no hit spans a line's end: a walk that ends at the
            // line's end then never sought beyond it. Across lines the head
            // comes first, and a slice without one is checked.
            const int overlap = byHead ? static_cast<int>(seekHead) - 1 : 0;
            int next = m_end;
            const bool knownFree = m_noHeadFrom <= from && from < m_noHeadBefore;
            for (int at = knownFree ? m_noHeadBefore : from; at < m_end;) {
                const int sliceEnd = stops != Stops::None && m_end - at > kSeekSlice ? at + kSeekSlice : m_end;
                const int lineStop = stops == Stops::Line ? firstStop(from, sliceEnd, stops, base) : sliceEnd;
                // A head that begins in the slice may end after it.
                const int seekEnd = lineStop < sliceEnd ? lineStop : std::min(m_end, sliceEnd + overlap);
                next = seekIn(at, static_cast<std::size_t>(std::max(seekEnd - at, 0)));
                if (next < seekEnd) break;
                next = m_end;
                const int freeEnd = std::min(lineStop, sliceEnd);
                if (at >= m_noHeadFrom && at <= m_noHeadBefore) m_noHeadBefore = std::max(m_noHeadBefore, freeEnd);
                else m_noHeadFrom = at, m_noHeadBefore = freeEnd;
                if (lineStop < sliceEnd) return lineStop;
                if (sliceEnd == m_end) break;
                if (const int stop = firstStop(from, sliceEnd, stops, base); stop < sliceEnd) return stop;
                at = sliceEnd;
            }
            candidate = m_nextCandidate = next;
        }
        // A stop byte before the candidate ends the seek there; each byte
        // is looked at once.
        if (const int stop = firstStop(from, candidate, stops, base); stop < candidate) return stop;
        if (candidate >= m_end) return m_end;
        from = candidate + 1;
        // The literal head of the pattern: a cheap test before the check
        // that the candidate starts a character.
        if (!textStartsWith(candidate, head)) continue;
        // `base` then moves on, which keeps the checks linear.
        if (startsChar(candidate, base)) return candidate;
        base = candidate + 1;
    }
}

void SearchWalk::scanForward(int& pos) {
    const bool quick = seeksByHead();
    while (true) {
        if (quick) {
            pos = seekCandidate(pos, Stops::Nul);
            if (pos >= m_end || m_t[pos] == 0) return;
        }
        int before = m_hits;
        LineEnd end = walkLine(pos);
        if (m_hits > before || end == LineEnd::TextEnd || end == LineEnd::Nul || m_stopped) return;
        ++pos;  // past the line feed
    }
}

// Every hit from `pos` to the end of the text, as forward scans from each
// hit line's end on would find them. A walk that seeks by the pattern's
// head, unless the pattern is a lone "|" (which takes each scan's first
// character), stays in the seek across line ends: its hits, the character
// starts and the anchors' neighbours do not depend on where a scan began.
void SearchWalk::countAll(int& pos) {
    if (seeksByHead() && !m_pattern->loneBar) return countBySeek(pos);
    while (true) {
        scanForward(pos);
        if (pos >= m_end || m_stopped) return;
        ++pos;  // past the line feed or NUL that ended the scan
        // The next scan starts as a new forward scan does.
        m_field = 1;
        m_seen = 0;
        setPattern(*m_pattern, pos);
        forgetSeek();
    }
}

void SearchWalk::countBySeek(int& pos) {
    const int wholeLen = m_p->headIsWhole ? static_cast<int>(m_p->literalHead.size()) : -1;
    while (!stopped()) {
        pos = seekCandidate(pos, Stops::None);
        if (pos >= m_end) return;
        int hitEnd = pos + wholeLen;
        if (startOk(pos) && (wholeLen >= 0 || matchAt(pos, hitEnd)) && endOk(hitEnd)) {
            takeHit(pos, hitEnd);
            pos = hitEnd;
        } else {
            pos += charLen(pos);
        }
    }
}

int SearchWalk::lineStartBefore(int pos) const {
    for (int i = pos - 1; i >= 0; --i) {
        if (m_t[i] == '\n' || m_t[i] == 0) return i + 1;
    }
    return 0;
}

void SearchWalk::scanBackward(int& pos) {
    int lineStart = lineStartBefore(pos);
    walkLine(pos);
    while (m_hits == 0 && !m_stopped) {
        if (lineStart < 1) {
            pos = 0;
            return;
        }
        int previous = lineStartBefore(lineStart - 1);
        pos = previous;
        forgetSeek();
        walkLine(pos);
        lineStart = previous;
    }
}

int SearchWalk::run(char* out, int* textPos, int* outPos, int outCap, int* options,
                    int* hitPos, int* hitLen, int maxHits, int scanMode) {
    const int value = m_options & kOptValueMask;
    m_out = out;
    m_opos = *outPos;
    m_outCap = outCap;
    m_lineMode = scanMode == kScanLine;
    m_emit = m_lineMode && out != nullptr;
    m_fieldMode = (m_options & kOptFieldRange) != 0;
    m_numbered = !m_fieldMode && (m_options & kOptNumbered);
    m_replace = (m_options & kOptReplace) && !m_numbered && scanMode != kScanCount;
    m_hitPos = hitPos;
    m_hitLen = hitLen;
    m_maxHits = (hitPos || hitLen) ? std::max(maxHits, 0) : 0;
    if (m_fieldMode && hitPos && hitLen) {
        m_fieldFirst = std::max(hitPos[0], 1);
        m_fieldLast = hitLen[0] == 0 ? kFieldAll : hitLen[0];
    }
    if (!m_replace && hitPos) std::fill(hitPos, hitPos + m_maxHits, -1);
    m_prefixN = (m_options & kOptPrefixN) != 0;
    m_takeFrom = std::max(value & 0xFFF, 1);
    m_takeCount = (value >> 12) & 0xFF;
    m_counter = (m_options & kOptCounter) != 0;
    m_counterValue = value & 0xFFFF;
    m_counterWidth = (value >> 16) & 0xF;
    m_numberedHit = value;

    int pos = std::clamp(*textPos, 0, m_end);
    m_startPos = pos;
    if (scanMode == kScanForward) {
        scanForward(pos);
    } else if (scanMode == kScanCount) {
        countAll(pos);
    } else if (scanMode == kScanBackward) {
        scanBackward(pos);
    } else {
        if (m_options & kOptPrefixP) {
            // The first n - 1 bytes are copied and passed over, up to a line end.
            const int skip = (value & 0xFFF) - 1;
            while (pos < m_end && pos + charLen(pos) - m_startPos <= skip) {
                unsigned char c = m_t[pos];
                if (c == 0 || c == '\r' || c == '\n') break;
                if (!copyChar(pos)) break;
            }
        }
        LineEnd end = walkLine(pos);
        if (m_numbered && m_emit && end != LineEnd::OutFull) {
            char digits[16];
            int n = std::snprintf(digits, sizeof digits, "%d", m_numberedResult);
            if (m_opos + 1 + n <= m_outCap) {
                put(kFieldSeparator);
                putText(digits, n);
            }
        }
    }
    *textPos = pos;
    *outPos = m_opos;
    if (m_counter && scanMode != kScanCount) {
        *options = (*options & 0x00FF0000) | (m_counterValue & 0xFFFF);
    }
    return m_hits;
}

}  // namespace
}  // namespace search_detail

SearchPattern::SearchPattern(std::string_view pattern, std::string_view replacement)
    : m_tooLong(pattern.size() >= kPatternArea || replacement.size() >= kReplacementArea),
      m_compiled(std::make_unique<CompiledPattern>()) {
    if (!m_tooLong) compileInto(*m_compiled, pattern, replacement, {});
}

SearchPattern::~SearchPattern() = default;
SearchPattern::SearchPattern(SearchPattern&&) noexcept = default;
SearchPattern& SearchPattern::operator=(SearchPattern&&) noexcept = default;

int search_detail::walkSearch(const char* text, char* out, const SearchPattern& pattern, int* text_pos, int* out_pos,
                              int text_end, int out_cap, int* options, int* hit_pos, int* hit_len, int max_hits,
                              int scan_mode) {
    if (pattern.tooLong()) return kSearchTooLong;
    search_detail::SearchWalk walk(text, std::max(text_end, 0), *options);
    walk.setPattern(*pattern.m_compiled, std::clamp(*text_pos, 0, std::max(text_end, 0)));
    return walk.run(out, text_pos, out_pos, out_cap, options, hit_pos, hit_len, max_hits, scan_mode);
}

int searchText(const char* text, char* out, const SearchPattern& pattern, int* text_pos, int* out_pos,
               int text_end, int out_cap, int* options, int* hit_pos, int* hit_len, int max_hits,
               int scan_mode) {
    if (pattern.tooLong()) return kSearchTooLong;
    const CompiledPattern& p = *pattern.m_compiled;
    if (takesLiteralRoad(p, *options, out, scan_mode)) {
        return p.literal->search(text, text_end, (*options & kOptCaseSensitive) == 0, scan_mode, text_pos, hit_pos,
                                 hit_len, max_hits);
    }
    return search_detail::walkSearch(text, out, pattern, text_pos, out_pos, text_end, out_cap, options, hit_pos,
                                     hit_len, max_hits, scan_mode);
}

int searchText(const char* text, char* out, std::string_view pattern,
               std::string_view replacement, int* text_pos, int* out_pos, int text_end,
               int out_cap, int* options, int* hit_pos, int* hit_len, int max_hits,
               int scan_mode) {
    return searchText(text, out, SearchPattern(pattern, replacement), text_pos, out_pos, text_end, out_cap,
                      options, hit_pos, hit_len, max_hits, scan_mode);
}

}  // namespace doc
