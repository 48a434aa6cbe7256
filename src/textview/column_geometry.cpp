/*
 * Converts between bytes, characters and display columns of a Shift-JIS line with tabs, and
 * rewrites tabs to blanks and back. The walks share one model: a position grows by the character
 * width, doubled for a double-byte character, and k is the number of the next tab stop. Stops are
 * in the same unit as the width, so dividing by the width gives a column. Most entry points first
 * cut the line with lineToEnd, so text behind a CR or NUL plays no part there.
 */
#include "textview/column_geometry.h"

#include <algorithm>

namespace textview {

namespace {

constexpr unsigned char kTab = '\t';

// A lead byte whose trail is a real one (0x40 or more): the rewriting
// walks take only such pairs as one character.
bool startsPair(std::string_view s, std::size_t i) {
    return isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
           static_cast<unsigned char>(s[i + 1]) >= 0x40;
}

}  // namespace

int TabStops::stop(int k) const {
    if (defaultTabs) return 840 * k;
    if (k <= 31) return k < 0 ? 0 : rgx[static_cast<std::size_t>(k)];
    // Past the table, stops follow every 720 from the last entry rounded down to a multiple of
    // 720: with rgx[31] at 1000, stop 32 is 1440 and stop 33 is 2160.
    return 720 * (k - 31) + 720 * (rgx[31] / 720);
}

// 0xF0 to 0xF9 count as single bytes here, whereas caretFields takes everything from 0xE0 up as a
// lead byte.
bool isLeadByte(unsigned char c) { return (c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF) || (c >= 0xFA && c <= 0xFC); }

// Feed the bytes in order with the state starting at 0; a state of 1 afterwards means that the
// next byte is a trail byte, whatever its value.
void TrackLeadByte(unsigned char c, int* state) {
    if (*state == 0) {
        if (isLeadByte(c)) *state = 1;
    } else {
        *state = 0;
    }
}

std::string MakeSpaces(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

long positionsOf(std::string_view sjis) {
    long n = 0;
    for (std::size_t i = 0; i < sjis.size(); ++n) i += isLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    return n;
}

std::string_view lineToEnd(std::string_view line) {
    line = line.substr(0, std::min<std::size_t>(line.size(), kLineReadMax));
    std::size_t i = 0;
    while (i < line.size() && line[i] != '\r' && line[i] != '\0') {
        if (isLeadByte(static_cast<unsigned char>(line[i]))) {
            // A lead byte cut off from its trail is left out, so the result does not end in half a
            // character.
            if (i + 1 >= line.size() || line[i + 1] == '\r' || line[i + 1] == '\0') break;
            i += 2;
        } else {
            ++i;
        }
    }
    return line.substr(0, i);
}

ColumnOfCharResult ColumnOfChar(std::string_view line, int chars, const ColumnWalkOptions& o) {
    ColumnOfCharResult r;
    const int w = o.width;
    if (chars <= 0 || w < 20) return r;
    line = lineToEnd(line);
    int x = 0;
    int k = 1;
    bool afterBlank = false;
    std::size_t i = 0;
    for (int n = 0; n < chars && i < line.size(); ++n) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == kTab && !o.tabsAsChars) {
            x = o.stops.stop(k);
            ++k;
            ++r.field;
            ++i;
        } else if (o.gridStyle && afterBlank && (c == '_' || c == '.') && r.field > 30) {
            ++r.field;
            ++i;
        } else {
            const bool pair = isLeadByte(c) && i + 1 < line.size();
            x += pair ? 2 * w : w;
            i += pair ? 2 : 1;
            // The stop is given up once the text is width + 50 past it. With default stops and a
            // width of 100, nine characters (900) still leave 840 as the next stop, while ten
            // (1000, over 990) move on to 1680. A stop of 20 or less, such as an unset 0, is not
            // passed this way except for the first.
            if ((o.stops.stop(k) > 20 || k == 1) && x >= o.stops.stop(k) + w + 50) ++k;
        }
        afterBlank = c == ' ';
    }
    r.column = x / w;
    return r;
}

// Walks until the position reaches width * col and returns the characters used, at most those in
// the line. Mode 1 gives a tab the width of an ordinary character.
int CharOfColumn(std::string_view line, int col, int mode, int width, const TabStops& stops) {
    line = lineToEnd(line);
    const long target = static_cast<long>(width) * col;
    if (line.empty() || target < 1 || width <= 0) return 0;
    long x = 0;
    int k = 1;
    int n = 0;
    bool lastTab = false;
    for (std::size_t i = 0; i < line.size() && x < target;) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        lastTab = c == kTab && mode != 1;
        if (lastTab) {
            x = stops.stop(k);
            ++k;
            ++i;
        } else {
            const bool pair = isLeadByte(c) && i + 1 < line.size();
            x += pair ? 2 * width : width;
            i += pair ? 2 : 1;
            if (x >= stops.stop(k)) ++k;
        }
        ++n;
    }
    // Mode 2 stays before a tab that jumps well past the target. For a tab at the line's start,
    // width 100, column 3 and default stops, the tab lands on 840, over 395, so the result is 0;
    // mode 0 gives 1.
    if (mode == 2 && lastTab && x > target + width - 5) return n - 1;
    return n;
}

// With a width of 100 and default stops, "ab" and a tab gain 6 blanks, since the first stop is
// column 8.
ExpandedLine ExpandTabsInLine(std::string_view line, int byteIndex, int width, const TabStops& stops) {
    ExpandedLine r;
    line = lineToEnd(line);
    if (line.empty() || width <= 0) return r;
    r.text.reserve(line.size() + 64);
    int c = 0;
    int k = 1;
    bool met = false;
    for (std::size_t i = 0; i < line.size();) {
        if (static_cast<int>(i) == byteIndex) {
            r.column = c;
            met = true;
        }
        if (startsPair(line, i)) {
            r.text.append(line.substr(i, 2));
            c += 2;
            i += 2;
        } else if (static_cast<unsigned char>(line[i]) == kTab) {
            // k advances over the stops already passed; stops beyond 31
            // grow without end, so the search always ends.
            int blanks = 0;
            while ((blanks = stops.stop(k) / width - c) <= 0) ++k;
            ++k;
            r.text += MakeSpaces(blanks);
            c += blanks;
            ++i;
        } else {
            r.text += line[i];
            ++c;
            ++i;
        }
    }
    // An index past the end, or on the second byte of a pair, was not met in the walk and gets the
    // last column.
    if (!met) r.column = c - 1;
    return r;
}

// Keeps c as the current column, r as the number of blanks just written and t as the column of the
// next stop. Since r drops to 0 after anything but a blank, the last r bytes of the output are
// blanks and can be cut off.
std::string compressSpacesInLine(std::string_view line, int width, const TabStops& stops) {
    line = lineToEnd(line);
    std::string out;
    if (width <= 0) return std::string(line);
    out.reserve(line.size());
    int c = 0;
    int r = 0;
    int k = 1;
    int t = stops.stop(1) / width;
    auto nextStop = [&] {
        ++k;
        t = stops.stop(k) / width;
    };
    for (std::size_t i = 0; i < line.size();) {
        while (t < c) nextStop();
        // With stops at columns 8 and 16, "ab", six blanks and "x" become "ab", a tab and "x". The
        // test runs before the next character is read, so blanks that reach a stop at the very end
        // of the line stay blanks.
        if (c == t && c > 0 && r > 0) {
            out.resize(out.size() - static_cast<std::size_t>(r));
            out += '\t';
            nextStop();
            r = 0;
        }
        const unsigned char b = static_cast<unsigned char>(line[i]);
        if (startsPair(line, i)) {
            out.append(line.substr(i, 2));
            c += 2;
            r = 0;
            i += 2;
            continue;
        }
        out += line[i];
        ++i;
        if (b == kTab) {
            int s = k;
            while (stops.stop(s) / width <= c) ++s;
            c = stops.stop(s) / width;
            r = 0;
        } else {
            ++c;
            r = b == ' ' ? r + 1 : 0;
        }
    }
    return out;
}

// Counts fields up to character b and finds the bytes behind characters a and b. For "a", a tab
// and "b" with a = 1 and b = 3, byteStart is 1, byteEnd is 3 and the tab adds one field. Commas
// separate fields just when `commas` is set and they stand outside double quotes.
CaretFieldResult caretFields(std::string_view line, long a, long b, int style, bool commas) {
    CaretFieldResult r;
    if (b <= 0) return r;
    const std::size_t limit = std::min<std::size_t>(line.size(), kLineReadMax);
    long chars = 0;
    bool quoted = false;
    bool trail = false;
    std::size_t i = 0;
    for (; i < limit && chars < b; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // A lead byte is passed without counting, so a double-byte character counts once, at its
        // second byte, and byteStart falls behind the whole character.
        if (!trail && (c >= 0x80 && (c <= 0x9F || c > 0xDF))) {
            trail = true;
            continue;
        }
        trail = false;
        if (c == '\t' && style != 2) ++r.field;
        else if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted && commas) ++r.field;
        else if ((c == '_' || c == '.') && style == 3 && r.field > 30 && i + 1 < limit && line[i + 1] == ' ') ++r.field;
        ++chars;
        if (chars == a) r.byteStart = static_cast<long>(i) + 1;
    }
    r.byteEnd = static_cast<long>(i);
    return r;
}

}  // namespace textview
