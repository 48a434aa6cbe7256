#pragma once
// The matcher of the lists' search in files: the typed text turned into
// its control bytes, the pattern cut into pieces, and the scan of one
// file's text for hits.
//
// A pattern is up to three pieces joined by gaps (the text of a later piece
// must follow within 500 bytes); each piece may carry an excluded text
// after "!". Control bytes of a converted pattern:
//   29 "%"  any one character (a double-byte character as a whole)
//   30 "*"  a gap
//   27 "#"  any one character that is not the matching character of the
//           excluded text (the hit fails when all of them are)
//   28 "!"  starts the excluded text of its piece
// The text is Shift-JIS: a lead byte and its trail byte are one character,
// and a trail byte is never matched on its own. Without the case option
// the text's ASCII capitals compare as small letters (the pattern comes
// folded). A text of kind 11 (PDF text) has its spaces passed over inside a
// match, as its converter spaces out the letters.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace filelist {

constexpr unsigned char kFindAnyChar = 29;
constexpr unsigned char kFindGap = 30;
constexpr unsigned char kFindExcludedChar = 27;
constexpr unsigned char kFindExcludedStart = 28;
// How far after a piece the next piece must begin.
constexpr int kFindGapLimit = 500;

// The typed text as the search command converts it: leading "%" and "*"
// dropped, folded without `matchCase`, then the wildcards and escapes
// turned into bytes. Empty when nothing is left to search for.
std::string convertFindText(std::string_view typed, bool matchCase);

struct FindPiece {
    std::string search;
    std::string excluded;
    bool hasExcluded = false;
};

// The pattern cut at its first two gaps and each piece at its first "!".
std::vector<FindPiece> splitFindPattern(std::string_view pattern);

struct FindOptions {
    bool matchCase = false;
    bool acrossLines = false;  // a gap may cross line ends
    bool wordGaps = false;     // a gap stops at a space or a full-width space
    bool pdfText = false;      // spaces of the text are passed over
};

struct FindMatch {
    std::size_t start = 0;
    std::size_t end = 0;  // just past the match
};

// The first match of `piece` in `text` from `pos` (a character start).
// With `limit` above 0 the match must begin within `limit` bytes of `pos`,
// and the search ends at a line end (unless acrossLines) or a space
// (wordGaps). False when there is none.
bool MatchPatternAt(std::string_view text, std::size_t pos, int limit, const FindPiece& piece,
                    const FindOptions& options, FindMatch& match);

// One hit of the whole pattern: `end` is the end of the first piece, or of
// the second when the pattern has two gaps; `gap` the offset from the end
// of the first piece to the end of the second (0 without a gap).
struct FindHit {
    std::size_t end = 0;
    std::size_t gap = 0;
};

// Finds the hits of the pieces in `text` one after another from `from` (a
// character start); `onHit` returns false to stop the scan. After a hit
// the scan goes on at its end. A hit whose first piece starts at or after
// `startLimit` is left to a later scan: the result is a character start
// from which a scan finds the hits after those taken here (the text's size
// when the scan reached its end).
std::size_t scanForHits(std::string_view text, const std::vector<FindPiece>& pieces, const FindOptions& options,
                        const std::function<bool(const FindHit&)>& onHit, std::size_t from = 0,
                        std::size_t startLimit = std::string_view::npos);

// The last character start at or before `pos`, given a character start
// `known` at or before it.
std::size_t charStartAtOrBefore(std::string_view text, std::size_t pos, std::size_t known);

// The most bytes the matcher reads for one hit of these pieces, from the
// first piece's start on (the gaps, the excluded texts after the pieces, a
// double-byte character for each pattern byte), without the spaces a PDF
// text passes over. A window of a text that holds this many bytes after a
// start decides that start as the whole text would.
std::size_t findHitSpan(const std::vector<FindPiece>& pieces);

// The excerpt of a hit (hitExcerpt) starts at most kExcerptBefore bytes
// before the hit's end and holds at most kExcerptMost bytes.
constexpr std::size_t kExcerptBefore = 80;
constexpr std::size_t kExcerptMost = 160;

// Where a hit stands: the line (from 1), the line start (the line feed that
// begins it, or 0) and the column (bytes from the line start to `end`).
// When the text is a window of a file the line may start before it: then
// `lineStart` is below 0.
struct HitPlace {
    int line = 1;
    std::ptrdiff_t lineStart = 0;
    std::size_t column = 0;
};
// Counts the lines up to `end` from `from`, where `place` stands (a line
// start of a scan that went before); the counting thus stays linear over
// the hits of one text.
void advanceHitPlace(std::string_view text, std::size_t from, std::size_t end, HitPlace& place);

// The excerpt shown for a hit: up to 160 bytes of its line with the mark
// "■" where the match ends; `excerptStart` gets its offset in `text`.
std::string hitExcerpt(std::string_view text, const HitPlace& place, std::size_t end, std::size_t& excerptStart);

}  // namespace filelist
