// Line walking over the table text, the header row of a shown table and
// the header marks of a converter table.
#include "textview/text_pane_table.h"

#include <algorithm>
#include <array>

namespace textview::table {

namespace {

// Decides which line of a separated text holds the column titles, and rewrites a converter's table
// so that lines without columns can be told apart. Detection splits the start of the text into
// lines, tries the explicit markers and falls back on counting lettered and filled fields. The
// converter path weighs text fields against numeric ones instead, then copies the table with its
// marks. Both turn the chosen zero-based line into a byte offset by walking line ends, so
// splitLines and lineStartOf must agree on what a line is.
constexpr int kHeaderScanLines = 999;
// Counted from the top of the text, but applied only once a line with a separator has been seen,
// so a longer preamble without fields is still searched.
constexpr int kExplicitLinesAfterFields = 20;
constexpr int kHeuristicFieldLines = 8;
constexpr int kFallbackLines = 5;
constexpr int kTrailingEmptyMax = 10;

// The lines of the text, at most `max`, without their line ends.
std::vector<std::string_view> splitLines(std::string_view text, int max) {
    // The views point into the caller's text and must not outlive it. A line end that closes the
    // text adds no empty line after it.
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size() && static_cast<int>(lines.size()) < max) {
        std::size_t end = pos;
        while (end < text.size() && !isLineEnd(text[end])) ++end;
        lines.push_back(text.substr(pos, end - pos));
        pos = nextLineStart(text, pos);
    }
    return lines;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Running one step past the end closes the last field, so an empty line yields one empty field
    // and fields.front() is valid for any line.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == kSeparator) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

int fieldCount(std::string_view line) { return static_cast<int>(std::count(line.begin(), line.end(), kSeparator)) + 1; }

// The explicit header: a "!^" line followed by a separator is the header
// row, any other "!^" line makes the next line the header row; after such
// a marker a "<" in one of a line's last three fields names that line.
int explicitHeader(const std::vector<std::string_view>& lines) {
    int header = -1;
    bool marked = false;
    bool fieldsSeen = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (fieldsSeen && i >= kExplicitLinesAfterFields) break;
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        if (startsWith(line, "!#") || startsWith(line, "!*")) break;
        if (startsWith(line, "!^")) {
            marked = true;
            // A marker on the last line gives i + 1 past the end, which the final check turns into
            // -1.
            header = line.size() > 2 && line[2] == kSeparator ? i : i + 1;
        } else if (marked) {
            const std::vector<std::string_view> fields = splitFields(line);
            for (std::size_t f = fields.size() > 3 ? fields.size() - 3 : 0; f < fields.size(); ++f)
                if (fields[f].find('<') != std::string_view::npos) header = i;
        }
        if (fieldCount(line) > 1) fieldsSeen = true;
    }
    return header < static_cast<int>(lines.size()) ? header : -1;
}

bool isLetter(unsigned char c) { return c > ':' && c != '\\' && c != 0xA4; }
bool isNonBlank(unsigned char c) { return c > ' ' && c != '"'; }

// The heuristic: the first line with enough letter fields, else the first
// line with the most non-blank fields, else the fallback.
int heuristicHeader(const std::vector<std::string_view>& lines, int fallback) {
    int candidate = -1;
    int second = -1;
    int bestLetters = 0;
    int bestNonBlank = 0;
    int fieldLines = 0;
    for (int i = 0; i < static_cast<int>(lines.size()) && fieldLines < kHeuristicFieldLines; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        if (startsWith(line, "!*") || startsWith(line, "!#") || startsWith(line, "!^") || startsWith(line, "XL") ||
            startsWith(line, "~")) {
            // Marker lines among the first five move the fallback below them. It is returned only
            // when no scanned line has a non-blank field.
            if (i < kFallbackLines) fallback = i + 1;
            continue;
        }
        const std::vector<std::string_view> fields = splitFields(line);
        if (startsWith(line, "^") && fields.front().find('<') != std::string_view::npos) return i;
        int letters = 0;
        int nonBlank = 0;
        int trailingEmpty = 0;
        for (std::string_view field : fields) {
            const bool hasLetter = std::any_of(field.begin(), field.end(), [](char c) { return isLetter(static_cast<unsigned char>(c)); });
            const bool hasNonBlank = std::any_of(field.begin(), field.end(), [](char c) { return isNonBlank(static_cast<unsigned char>(c)); });
            letters += hasLetter ? 1 : 0;
            nonBlank += hasNonBlank ? 1 : 0;
            trailingEmpty = field.empty() ? trailingEmpty + 1 : 0;
        }
        int count = static_cast<int>(fields.size());
        // Empty fields at the end would raise the thresholds below: 8 lettered fields of 20, the
        // last 10 empty, are judged as 8 of 10.
        if (letters > 6) count -= std::min(trailingEmpty, kTrailingEmptyMax);
        if (count > 1) ++fieldLines;
        // From ten lettered fields on, a line must lead by more than three: after a best of 9, a
        // line of 12 is passed over and one of 13 is considered.
        if (letters > bestLetters && (letters < 10 || letters > bestLetters + 3)) {
            if ((letters >= count / 3 && count > 9) || (letters >= count / 2 && count > 3) || (letters >= count && count > 1) ||
                (letters > 8 && bestLetters < 7))
                candidate = i;
            // Raised even when the line failed the tests above, so a later line has to beat it as
            // well.
            bestLetters = letters;
        }
        if (nonBlank > bestNonBlank && (nonBlank < 10 || nonBlank > bestNonBlank + 3)) {
            second = i;
            // A well-filled line can overrule a sparsely lettered one: 12 filled fields against a
            // best of 4 win, and the best becomes 12, so a later line needs 16 lettered fields.
            if (nonBlank > 10 && bestLetters < 10 && nonBlank > bestLetters + 5) {
                candidate = i;
                bestLetters = nonBlank;
            }
            bestNonBlank = nonBlank;
        }
    }
    if (candidate >= 0) return candidate;
    return second >= 0 ? second : fallback;
}

// Character classes of the converter table's scoring.
enum class CharClass { kText, kDigit, kNeutral };

CharClass classOf(unsigned char c) {
    // The order of the tests matters: '$' and '%' also lie in 0x21 to 0x2B and the backslash lies
    // above '9', so they would count as text if that test came first.
    if ((c >= '0' && c <= '9') || c == '-' || c == '$' || c == '\\') return CharClass::kDigit;
    if (c == ' ' || c == '%' || c == ',' || c == '.' || c < 0x20) return CharClass::kNeutral;
    if (c > '9' || c == '/' || (c >= 0x21 && c <= 0x2B)) return CharClass::kText;
    return CharClass::kNeutral;
}

struct LineScore {
    int text = 0;
    int numeric = 0;
};

// Counts fields, not characters. Digits after a text character are ignored, so "A1" is text alone,
// while "1A" counts as both and cancels out in the score.
LineScore scoreLine(std::string_view line) {
    LineScore score;
    for (std::string_view field : splitFields(line)) {
        bool text = false;
        bool numeric = false;
        for (char c : field) {
            const CharClass k = classOf(static_cast<unsigned char>(c));
            if (k == CharClass::kText) text = true;
            else if (k == CharClass::kDigit && !text) numeric = true;
        }
        score.text += text ? 1 : 0;
        score.numeric += numeric ? 1 : 0;
    }
    return score;
}

constexpr int kWidestOfLines = 20;
constexpr int kScoredLines = 16;
constexpr int kScoredLinesMax = 30;
constexpr int kBonusLines = 6;
constexpr int kEarlyRuleLines = 8;

// The header line of a converter table of `fields` fields a line.
int scoreHeader(const std::vector<std::string_view>& lines, int fields) {
    int bestNumeric = -1;
    int numericLine = 0;
    int bestScore = 0;
    int bestLine = -1;
    int previousText = -1;
    for (int i = 0; i < static_cast<int>(lines.size()) && i < kScoredLinesMax; ++i) {
        LineScore s = scoreLine(lines[static_cast<std::size_t>(i)]);
        if (i < kBonusLines && s.text > 3) s.text += 2;
        const int score = s.text - s.numeric;
        // Early rule: a line of many text fields followed by one of fewer
        // is the header; the scan ends there, on a scored line.
        if (i > 0 && i < kEarlyRuleLines && fields > 6 && previousText > fields - 3 && score < previousText) return i - 1;
        if (s.numeric > bestNumeric) {
            bestNumeric = s.numeric;
            numericLine = i;
        }
        // The first line is taken whatever its score, since a mostly numeric one lies below the
        // starting 0.
        if (bestLine < 0 || score > bestScore) {
            bestScore = score;
            bestLine = i;
        }
        previousText = s.text;
        if (fields == 1) break;
        if (i + 1 >= kScoredLines && score >= 2) break;
    }
    // No line looks like titles but one is nearly all numbers, as with 8 fields, a best score of 2
    // and a line of 6 numeric fields: that line is taken.
    if (fields > 6 && bestScore < 3 && bestNumeric > fields - 3) return numericLine;
    return std::max(bestLine, 0);
}

}  // namespace

// Takes CR LF as one line end and returns text.size() when the text runs out. It moves forward
// whenever pos is inside the text, which the loops calling it need in order to finish.
std::size_t nextLineStart(std::string_view text, std::size_t pos) {
    while (pos < text.size() && !isLineEnd(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    else if (pos < text.size()) return pos + 1;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    return pos;
}

// A line of zero or below gives 0, and one past the last gives text.size().
std::size_t lineStartOf(std::string_view text, int line) {
    std::size_t pos = 0;
    for (int i = 0; i < line && pos < text.size(); ++i) pos = nextLineStart(text, pos);
    return pos;
}

// Returns the zero-based header line and stores its byte offset. Explicit markers win over the
// heuristic, and an empty text gives 0 for both.
int DetectHeaderRow(std::string_view text, std::size_t* pos) {
    *pos = 0;
    if (text.empty()) return 0;
    const std::vector<std::string_view> lines = splitLines(text, kHeaderScanLines);
    int fallback = 0;
    while (fallback < static_cast<int>(lines.size()) &&
           (startsWith(lines[static_cast<std::size_t>(fallback)], "~") || startsWith(lines[static_cast<std::size_t>(fallback)], "!")))
        ++fallback;
    int header = explicitHeader(lines);
    if (header < 0) header = heuristicHeader(lines, fallback);
    *pos = lineStartOf(text, header);
    return header;
}

// A colWidth of 10 drops everything above the header and adds no marks. Other widths keep that
// part unchanged and, from the header on, put '~' before lines that have no separator and do not
// begin with '!', blank ones included; heuristicHeader passes over such lines.
std::string markConverterTable(std::string_view table, int colWidth) {
    const std::vector<std::string_view> head = splitLines(table, kScoredLinesMax);
    int fields = 1;
    for (std::size_t i = 0; i < head.size() && i < static_cast<std::size_t>(kWidestOfLines); ++i)
        fields = std::max(fields, fieldCount(head[i]));
    const int header = scoreHeader(head, fields);
    const std::size_t headerStart = lineStartOf(table, header);
    std::string out;
    out.reserve(table.size() + table.size() / 16 + 16);
    if (colWidth != 10) out.append(table.substr(0, headerStart));
    for (std::size_t pos = headerStart; pos < table.size();) {
        const std::size_t next = nextLineStart(table, pos);
        const std::string_view line = table.substr(pos, next - pos);
        if (colWidth != 10 && line.find(kSeparator) == std::string_view::npos && !startsWith(line, "!")) out += '~';
        out.append(line);
        pos = next;
    }
    return out;
}

}  // namespace textview::table
