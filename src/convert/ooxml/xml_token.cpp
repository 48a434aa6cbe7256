#include "convert/ooxml/xml_token.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace convert::ooxml {

namespace {

constexpr int kSearchLimit = 1500;
constexpr int kTagSkipLimit = 500;
constexpr int kFormatCodeLimit = 199;
constexpr int kMaxDigits = 10;
constexpr int kMaxColumnLetters = 4;
constexpr int kPointsPerInch = 72;
// The bytes of a number-format code the thousands or decimal mark is
// looked for in.
constexpr std::size_t kNumberMarkScan = 24;

using Offset = std::int64_t;

unsigned char at(std::string_view text, Offset i) {
    return i >= 0 && static_cast<std::size_t>(i) < text.size() ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0;
}

bool matchesAt(std::string_view text, Offset i, std::string_view token) {
    for (std::size_t k = 0; k < token.size(); ++k)
        if (at(text, i + static_cast<Offset>(k)) != static_cast<unsigned char>(token[k])) return false;
    return true;
}

// One byte of the depth walk at p: the depth change of '<' and '>' (none
// for an escaped one), and p moved past the byte and an escape's second byte.
int depthStep(std::string_view text, Offset& p) {
    const unsigned char c = at(text, p);
    const unsigned char next = at(text, p + 1);
    ++p;
    if (c == '\\' && (next == '<' || next == '>')) {
        ++p;
        return 0;
    }
    return c == '<' ? 1 : c == '>' ? -1 : 0;
}

void skipTag(std::string_view text, Offset& p) {
    int depth = 1;
    for (int count = 0; count < kTagSkipLimit && depth > 0; ++count) depth += depthStep(text, p);
}

// The value position just after the token, or -1 when it is not found.
Offset findToken(std::string_view token, std::string_view text, Offset from, bool noStop) {
    int depth = 1;
    Offset p = from;
    for (int count = 1;; ++count) {
        const Offset here = p;
        depth += depthStep(text, p);
        if (matchesAt(text, here, token)) return here + static_cast<Offset>(token.size());
        if (count >= kSearchLimit || (depth <= 0 && !noStop)) return -1;
    }
}

int readNumber(std::string_view text, Offset p) {
    if (at(text, p) == '"') ++p;
    const bool negative = at(text, p) == '-';
    if (negative) ++p;
    std::int64_t value = 0;
    for (int digits = 0; digits < kMaxDigits && at(text, p) >= '0' && at(text, p) <= '9'; ++digits, ++p)
        value = value * 10 + (at(text, p) - '0');
    if (at(text, p) == 'i' && at(text, p + 1) == 'n') value *= kPointsPerInch;
    if (negative) value = -value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

int readColumn(std::string_view text, Offset p) {
    int value = 0;
    for (int letters = 0; letters < kMaxColumnLetters && at(text, p) >= 'A' && at(text, p) <= 'Z'; ++letters, ++p)
        value = value * 26 + (at(text, p) - 'A' + 1);
    return value;
}

// The parts of a date or time code, as bits.
enum DateBits : int {
    kDay = 0x1,
    kMonth = 0x2,
    kYear = 0x4,
    kKanjiDay = 0x10,    // 日
    kKanjiMonth = 0x20,  // 月
    kKanjiYear = 0x40,   // 年
    kHourColon = 0x80,   // h:
    kYearAfter = 0x100,  // the year follows the day or month
    kKanjiHour = 0x200,  // 時
    kAmPm = 0x400,       // AM
};

struct MarkPair {
    unsigned char first;
    unsigned char second;
    int bit;
};
constexpr MarkPair kMarkPairs[] = {
    {0x94, 0x4E, kKanjiYear}, {0x8C, 0x8E, kKanjiMonth}, {0x93, 0xFA, kKanjiDay},
    {0x8E, 0x9E, kKanjiHour}, {'h', ':', kHourColon},    {'A', 'M', kAmPm},
};

struct FormatScan {
    int decimals = 0;
    int bits = 0;
    bool percent = false;
    int currency = 0;  // 1 yen, 2 dollar, 3 euro
    bool exponent = false;
    std::string scanned;
};

bool has(int bits, int wanted) { return (bits & wanted) == wanted; }

// The end test of a byte no other rule took: a quote or NUL ends the code,
// and so does an 'E' after the decimal mark (the exponent).
bool endsCode(FormatScan& s, unsigned char c) {
    if (c == '"' || c == 0) return true;
    if (c == 'E' && s.decimals > 0) {
        s.decimals += 11000;
        s.exponent = true;
        return true;
    }
    return false;
}

// The bytes no earlier rule took: a month or day letter ahead, a
// two-byte mark, or the end test. True when the code ends here.
bool scanOtherByte(FormatScan& s, unsigned char c, unsigned char b1) {
    if (c != ':' && c != 'u' && c != 'm' && b1 == 'm') {
        s.bits |= kMonth;
        return endsCode(s, c);
    }
    if (c != 'e' && b1 == 'd') {
        s.bits |= kDay;
        return endsCode(s, c);
    }
    for (const MarkPair& pair : kMarkPairs) {
        if (c != pair.first) continue;
        if (b1 == pair.second) s.bits |= pair.bit;
        return false;
    }
    return endsCode(s, c);
}

// "&quot;" and a currency sign, then '&' or 'U': the sign's kind, or 0.
int quotedCurrency(std::string_view text, Offset p) {
    if (!matchesAt(text, p, "quot;")) return 0;
    const unsigned char after = at(text, p + 6);
    if (after != '&' && after != 'U') return 0;
    switch (at(text, p + 5)) {
    case '\\': return 1;
    case '$': return 2;
    case 'E': return 3;
    default: return 0;
    }
}

FormatScan scanFormatCode(std::string_view text, Offset start) {
    FormatScan s;
    Offset p = start;
    while (p - start < kFormatCodeLimit) {
        const unsigned char c = at(text, p);
        const unsigned char b1 = at(text, p + 1);
        s.scanned.push_back(static_cast<char>(c));
        if (c == '.') {
            s.decimals = 1;
        } else if (c == 'q' && b1 == 'u') {
            if (const int kind = quotedCurrency(text, p)) {
                s.currency = kind;
                p += 6;
                continue;
            }
        } else if (c == '\\' && b1 == '$') {
            if (s.decimals == 0) s.currency = 2;
        } else if (c == '0' && s.decimals > 0) {
            ++s.decimals;
        } else if (c == '%') {
            s.percent = true;
        } else if (c == 'y') {
            if (s.bits & (kDay | kMonth)) s.bits |= kYearAfter;
            s.bits |= kYear;
        } else if (c == 'm' && p == start) {
            s.bits |= kMonth;
        } else if (scanOtherByte(s, c, b1)) {
            break;
        }
        ++p;
    }
    return s;
}

int dateClass(int f) {
    if (has(f, kYearAfter)) {
        if (has(f, kDay | kMonth | kYear)) return 556;
        if (has(f, kMonth | kYear)) return 552;
    }
    if (has(f, kKanjiYear | kKanjiMonth | kKanjiDay)) return 31;
    if (has(f, kKanjiYear | kKanjiMonth)) return 555;
    if (has(f, kKanjiMonth | kKanjiDay)) return 56;
    if (has(f, kDay | kMonth | kYear)) return 14;
    if (has(f, kMonth | kYear)) return 553;
    if (has(f, kDay | kMonth)) return 554;
    return 999;
}

int dateTimeClass(int f) {
    const int date = dateClass(f);
    if (!(f & (kHourColon | kKanjiHour))) return date == 999 ? 14 : date;
    if (date == 14 || date == 554) return f & kAmPm ? 559 : 22;
    if (date == 31 || date == 56) return 558;
    if (f & kKanjiHour) return 33;
    return f & kAmPm ? 560 : 557;
}

// The first '#' or '0' among the first bytes scanned is followed by a
// thousands or decimal mark.
bool hasNumberMark(const std::string& scanned) {
    const std::string_view head = std::string_view(scanned).substr(0, kNumberMarkScan);
    const std::size_t digit = head.find_first_of("#0");
    if (digit == std::string_view::npos || digit + 1 >= head.size()) return false;
    return head[digit + 1] == ',' || head[digit + 1] == '.';
}

int classifyNumberFormat(std::string_view text, Offset p) {
    const FormatScan s = scanFormatCode(text, p);
    if (s.percent) return 9000 + s.decimals;
    if (s.bits != 0) return dateTimeClass(s.bits) * 1000 + s.decimals;
    if (!s.exponent && hasNumberMark(s.scanned)) {
        constexpr int kNumberClasses[] = {549, 548, 550, 551};
        return kNumberClasses[s.currency] * 1000 + s.decimals;
    }
    return s.decimals >= 1 && s.decimals <= 999 ? 1000 + s.decimals : s.decimals;
}

int storeOffset(Offset p) { return static_cast<int>(std::clamp<Offset>(p, INT_MIN, INT_MAX)); }

}  // namespace

int ScanXmlToken(std::string_view token, std::string_view text, int* pos, int mode) {
    const bool noStop = mode >= kScanNoStop;
    if (noStop) mode -= kScanNoStop;
    if (mode >= kScanSkipTag) {
        Offset p = *pos;
        if (mode >= kScanAfterTag) --p;
        skipTag(text, p);
        *pos = storeOffset(p);
        if (mode == kScanSkipTag) return 0;
        mode -= kScanAfterTag;
    }
    if (token.size() < 2) return 0;
    const Offset value = findToken(token, text, *pos, noStop);
    if (value < 0) return 0;
    switch (mode) {
    case kScanNumber: return readNumber(text, value);
    case kScanColumn: return readColumn(text, value);
    case kScanNumberFormat: return classifyNumberFormat(text, value);
    case kScanMove: *pos = storeOffset(value); return 1;
    case kScanFind: return 1;
    default: return 0;
    }
}

}  // namespace convert::ooxml
