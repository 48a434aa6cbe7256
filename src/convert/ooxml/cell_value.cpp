/*
 * Turns the text of one spreadsheet cell into the characters shown for it, in Shift-JIS, with a
 * code that tells texts from numbers. Error values are sorted out first, then texts, and the rest
 * is parsed into a Decimal, a digit string that is rounded, scaled and grouped without passing
 * through floating point. Dates alone use a double, for the fraction of a day, and a serial that
 * cannot be a date drops back to the number path with its Decimal untouched. Output goes through
 * an EntryWriter, which cuts at the limit from the settings; its finish() must come last, because
 * it stores the terminator, the code and the final length.
 */
#include "convert/ooxml/cell_value.h"

#include "convert/char_convert.h"
#include "convert/excel/ole_date.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace convert::ooxml {

namespace {

constexpr int kLeadingRun = 256;  // characters of a value examined for a number
constexpr int kMaxExponent = 300;
// Room for the longest digit run plus the zeros an exponent adds on either side: 256 digits with
// E-300 need about 557 places. Raising kMaxExponent or kLeadingRun is therefore safe only while
// this sum follows them, since the digit routines do not check the array bound.
constexpr int kMaxDigits = kLeadingRun + 2 * kMaxExponent + 8;
constexpr int kErrorCode = 9002;  // "--" in place of an error value

// A decimal number as digits and the position of its point: the value is
// 0.d1d2... x 10^point. Kept in plain positional form: 1 <= point <= count.
struct Decimal {
    bool negative = false;
    bool exponent = false;  // written with an exponent
    int count = 0;
    int point = 0;
    char digits[kMaxDigits];  // only the first `count` are set

    // Holds only for a normalized number: 12.50 is the digits 1250 with point 2, which gives 2.
    int fractionDigits() const { return count - point; }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// A value ends at the next tag or at a NUL, so it can be read in place inside the markup.
bool endsValue(char c) { return c == '<' || c == 0; }

// Leading zeros go (one integer digit stays) and the point gets at least
// one digit before it and none missing behind.
void normalize(Decimal& d) {
    // A point left of the first digit gets zeros in front: 5E-3 arrives as digit 5 with point -2,
    // is shifted by 3 and becomes 0005 with point 1, that is 0.005.
    if (d.point < 1) {
        const int shift = 1 - d.point;
        std::memmove(d.digits + shift, d.digits, static_cast<std::size_t>(d.count));
        std::memset(d.digits, '0', static_cast<std::size_t>(shift));
        d.count += shift;
        d.point = 1;
    }
    // A point beyond the last digit gets zeros behind: 5E3 is digit 5 with point 4 and becomes
    // 5000.
    if (d.count < d.point) {
        std::memset(d.digits + d.count, '0', static_cast<std::size_t>(d.point - d.count));
        d.count = d.point;
    }
    // Stops one short of the point, so 007.5 becomes 7.5 but 0.5 keeps its zero.
    int leading = 0;
    while (leading < d.point - 1 && d.digits[leading] == '0') ++leading;
    if (leading > 0) {
        std::memmove(d.digits, d.digits + leading, static_cast<std::size_t>(d.count - leading));
        d.count -= leading;
        d.point -= leading;
    }
}

// [-+]digits[.digits][E[-+]digits] up to the value's end; false for
// anything else.
bool parseDecimal(const char* v, Decimal& d) {
    // Expects a fresh Decimal, as digits are appended from its count. The run stops after
    // kLeadingRun characters; a longer number then still has a digit waiting and fails the end
    // test below.
    int i = 0;
    if (v[i] == '-' || v[i] == '+') d.negative = v[i++] == '-';
    bool point = false;
    d.point = -1;
    while (i < kLeadingRun && (isDigit(v[i]) || (v[i] == '.' && !point))) {
        if (v[i] == '.') {
            point = true;
            d.point = d.count;
        } else d.digits[d.count++] = v[i];
        ++i;
    }
    // An empty value, a lone sign or a lone point is refused, while "5." and ".5" pass.
    if (d.count == 0) return false;
    if (!point) d.point = d.count;
    if (v[i] == 'E' || v[i] == 'e') {
        ++i;
        bool negative = false;
        if (v[i] == '-' || v[i] == '+') negative = v[i++] == '-';
        if (!isDigit(v[i])) return false;
        int e = 0;
        while (isDigit(v[i])) {
            // Capping at every step keeps e from overflowing however many digits follow; an
            // exponent above 300 counts as 300.
            e = std::min(e * 10 + (v[i] - '0'), kMaxExponent);
            ++i;
        }
        d.exponent = true;
        // The exponent only moves the point: 1.25E2 has digits 125 and point 1, which becomes 3,
        // giving 125. The point may now lie outside the digits until normalize() runs.
        d.point += negative ? -e : e;
    }
    if (!endsValue(v[i])) return false;
    normalize(d);
    return true;
}

// Adds one to the last kept digit; a carry past the first digit adds a
// digit in front.
void carry(Decimal& d) {
    // Nines turn to zeros from the right until a digit can take the one: 129 becomes 130.
    int k = d.count - 1;
    while (k >= 0 && d.digits[k] == '9') d.digits[k--] = '0';
    if (k >= 0) {
        ++d.digits[k];
        return;
    }
    // All digits were nines: 99.9 now reads 000 and becomes 1000 with point 3, that is 100.0. This
    // takes one more place in the array.
    std::memmove(d.digits + 1, d.digits, static_cast<std::size_t>(d.count));
    d.digits[0] = '1';
    ++d.count;
    ++d.point;
}

// Keeps `kept` digits; the ones cut decide the rounding: 5-9 round up, and
// so does a 4 followed by two 9s.
void roundAt(Decimal& d, int kept) {
    // A number that is already short enough stays as it is; padding is left to the callers.
    if (kept >= d.count) return;
    const char* cut = d.digits + kept;
    const int rest = d.count - kept;
    // Kept to three digits, 1.00499 becomes 1.01, while 1.0049 has too few digits after the 4 and
    // becomes 1.00.
    const bool up = cut[0] >= '5' || (cut[0] == '4' && rest >= 3 && cut[1] == '9' && cut[2] == '9');
    d.count = kept;
    if (up) carry(d);
}

// Appends to a CellValueText up to a limit and silently drops the rest. The limit is clamped to
// 0..kValueChars, so an n_char of 0, which gives -1, simply writes nothing.
class EntryWriter {
public:
    EntryWriter(CellValueText& out, int limit) : m_out(out), m_limit(std::clamp(limit, 0, kValueChars)) {}
    bool full() const { return m_out.length >= m_limit; }
    void put(char c) {
        if (!full()) m_out.text[m_out.length++] = c;
    }
    // May cut anywhere, so a caller with two-byte characters has to check the room first, as
    // writeText() does.
    void put(const char* s, int n) {
        for (int i = 0; i < n; ++i) put(s[i]);
    }
    void put(const char* s) { put(s, static_cast<int>(std::strlen(s))); }
    void finish(int code) {
        m_out.text[m_out.length] = 0;
        m_out.code = code;
        m_out.planes = m_out.length + 1;
    }

private:
    CellValueText& m_out;
    const int m_limit;
};

int textLimit(const ValueSettings& s) { return std::min(s.n_char - 1, kValueChars); }
int numberLimit(const ValueSettings& s) { return std::min(textLimit(s), kNumberChars); }

// The characters as they stand up to the value's end, line breaks as ':'.
void writeRaw(const char* v, EntryWriter& w) {
    for (int i = 0; !endsValue(v[i]) && !w.full(); ++i) w.put(v[i] == '\r' || v[i] == '\n' ? ':' : v[i]);
}

void writeText(const char* v, const ValueSettings& s, CellValueText& out) {
    EntryWriter w(out, textLimit(s));
    for (int i = 0; !endsValue(v[i]) && !w.full();) {
        const auto c = static_cast<unsigned char>(v[i]);
        // strncmp stops at the first difference, so this look ahead does not run past the
        // terminator.
        if (std::strncmp(v + i, "&lt;", 4) == 0 || std::strncmp(v + i, "&gt;", 4) == 0) {
            w.put(v[i + 1] == 'l' ? '<' : '>');
            i += 4;
        } else if (c == '\r' || c == '\n') {
            w.put(':');
            ++i;
        } else if (IsSjisLeadByte(c) && !endsValue(v[i + 1])) {
            // A two-byte character goes in whole or ends the text, so the cut never leaves half of
            // one. Its second byte cannot be mistaken for the closing '<', since Shift-JIS second
            // bytes start at 0x40.
            if (out.length + 2 > textLimit(s)) break;
            w.put(v + i, 2);
            i += 2;
        } else w.put(v[i++]);
    }
    // Texts are coded 1000 + length + 1 and numbers 9000 + length: five bytes of text give 1006, a
    // five-character number 9005.
    w.finish(1000 + out.length + 1);
}

// Something unparsable under a number format is shown as written, yet keeps the number limit and
// the number code.
void writeNotANumber(const char* v, const ValueSettings& s, CellValueText& out) {
    EntryWriter w(out, numberLimit(s));
    writeRaw(v, w);
    w.finish(9000 + out.length);
}

bool groupedKind(int kind) {
    return kind == 3 || kind == 4 || kind == kKindWesternYen || kind == kKindGrouped || kind == kKindDollar || kind == kKindEuro;
}

char prefixOf(int kind) {
    switch (kind) {
    case kKindWesternYen: return '\\';  // the yen sign of the Shift-JIS fonts
    case kKindDollar: return '$';
    case kKindEuro: return 'E';
    default: return 0;
    }
}

// Rounds at the width (characters after the integer part, the point
// counted) and pads a narrow width with zeros; true when a point shows.
bool fitWidth(Decimal& d, int width) {
    // The width counts the point, so width 3 means two decimals: 12.345 becomes 12.35. Widths 0
    // and 1 both leave none.
    const int decimals = std::max(width - 1, 0);
    if (d.fractionDigits() > decimals) roundAt(d, d.point + decimals);
    // Widths 1 to 5 pad and larger ones only round: 1.5 shows as 1.50 at width 3 but stays 1.5 at
    // width 6.
    if (width > 0 && width < 6 && d.fractionDigits() < decimals) {
        std::memset(d.digits + d.count, '0', static_cast<std::size_t>(d.point + decimals - d.count));
        d.count = d.point + decimals;
    }
    return d.fractionDigits() > 0 || (width > 0 && width < 6);
}

// Stops at the point, so the zeros of 100 stay.
void trimFraction(Decimal& d) {
    while (d.count > d.point && d.digits[d.count - 1] == '0') --d.count;
}

void writeDigits(const Decimal& d, bool point, bool grouped, EntryWriter& w) {
    for (int k = 0; k < d.point; ++k) {
        w.put(d.digits[k]);
        // A comma follows when the integer digits still to come are a multiple of three: in
        // 1234567 that is after the 1 (six left) and after the 4 (three left).
        const int left = d.point - k - 1;
        if (grouped && left > 0 && left % 3 == 0) w.put(',');
    }
    if (point) w.put('.');
    w.put(d.digits + d.point, d.count - d.point);
}

int widthOf(RenderForm form, const ValueSettings& s) {
    // A positive xls_colmode replaces the width of formats that have one: 1 drops the decimals, a
    // larger value is itself the width, so 3 gives two decimals. Formats of width 0 are not
    // affected.
    if (s.xls_colmode > 0 && form.width > 0) return s.xls_colmode == 1 ? 0 : s.xls_colmode;
    return form.width;
}

void writeNumber(Decimal& d, RenderForm form, const ValueSettings& s, EntryWriter& w) {
    const int width = widthOf(form, s);
    bool point = fitWidth(d, width);
    // Trimming has to follow the rounding, which can itself leave zeros at the end, and the point
    // is decided again afterwards.
    if (form.kind == kKindGeneral && s.xls_colmode == 0) {
        trimFraction(d);
        point = d.fractionDigits() > 0;
    }
    // The currency sign goes before the minus: -1234.5 as dollars at width 3 is $-1,234.50.
    if (const char prefix = prefixOf(form.kind)) w.put(prefix);
    if (d.negative) w.put('-');
    writeDigits(d, point, groupedKind(form.kind) && s.col_width < 10, w);
}

void writePercent(Decimal& d, RenderForm form, const ValueSettings& s, EntryWriter& w) {
    // Times 100 by moving the point, before rounding, so that the width applies to the percentage.
    // 0.256 becomes 25.6, and normalize() supplies the zeros that turn 5 into 500.
    d.point += 2;
    normalize(d);
    const bool point = fitWidth(d, widthOf(form, s));
    if (d.negative) w.put('-');
    // Without decimals the point is dropped, even where the width alone would show one.
    writeDigits(d, point && d.fractionDigits() > 0, false, w);
    w.put('%');
}

void writeScientific(Decimal& d, RenderForm form, const ValueSettings& s, EntryWriter& w) {
    const int width = widthOf(form, s);
    int first = 0;
    while (first < d.count && d.digits[first] == '0') ++first;
    int exponent = 0;
    Decimal m;
    if (first == d.count) m.digits[m.count++] = '0';
    else {
        // The exponent is the distance from the first nonzero digit to the point: 1234.5 gives 3,
        // and 0.05, held as 005 with point 1, gives 1 - 1 - 2 = -2. Zero has no such digit and
        // keeps exponent 0.
        exponent = d.point - 1 - first;
        m.count = d.count - first;
        std::memcpy(m.digits, d.digits + first, static_cast<std::size_t>(m.count));
    }
    m.point = 1;
    const int kept = 1 + std::max(width - 1, 0);
    roundAt(m, kept);
    // The carry made the mantissa one digit longer; its last digit is a zero, so it can go without
    // changing the value.
    if (m.point > 1) {  // 9.99 rounded to 10.0
        m.point = 1;
        --m.count;
        ++exponent;
    }
    while (m.count < kept) m.digits[m.count++] = '0';
    if (d.negative) w.put('-');
    writeDigits(m, width > 1, false, w);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    w.put(tail);
}

struct Era {
    int firstSerial;
    const char* name;
    char letter;
    int offset;  // era year = year - offset
};

// The eras from the newest, by the serial of their first day.
constexpr Era kEras[] = {
    {43586, "\x97\xDF\x98\x61", 'R', 2018},  // 令和, 2019-05-01
    {32516, "\x95\xBD\x90\xAC", 'H', 1988},  // 平成, 1989-01-08
    {9856, "\x8F\xBA\x98\x61", 'S', 1925},   // 昭和, 1926-12-25
    {4595, "\x91\xE5\x90\xB3", 'T', 1911},   // 大正, 1912-07-30
};
constexpr Era kMeiji = {0, "\x96\xBE\x8E\xA1", 'M', 1867};  // 明治
constexpr Era kNoEra = {0, "XXXX", 'X', 0};

struct EraYear {
    const Era* era;
    int year;
};

EraYear eraOf(long long serial, int year) {
    // The first match wins, so the table must stay sorted from the newest: serial 43586 is year 1
    // of R, the day before it year 31 of H.
    for (const Era& era : kEras)
        if (serial >= era.firstSerial) return {&era, year - era.offset};
    if (year > 1900) return {&kMeiji, year - kMeiji.offset};
    return {&kNoEra, 99};
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// These join the neighbouring format literals at compile time. None contains a '%' byte, which
// formatDate() would take for a conversion.
#define SJIS_YEAR "\x94\x4E"    // 年
#define SJIS_MONTH "\x8C\x8E"   // 月
#define SJIS_DAY "\x93\xFA"     // 日
#define SJIS_HOUR "\x8E\x9E"    // 時
#define SJIS_MINUTE "\x95\xAA"  // 分
#define SJIS_SECOND "\x95\x62"  // 秒

// The serial's integer part and its fraction of a day; false when the
// integer part has more digits than a calendar date.
bool serialOf(const Decimal& d, const ValueSettings& s, long long& days, double& fraction) {
    days = 0;
    fraction = 0;
    // A negative serial is treated as day 0 at midnight.
    if (d.negative) return true;
    if (d.point > 9) return false;
    for (int k = 0; k < d.point; ++k) days = days * 10 + (d.digits[k] - '0');
    double scale = 0.1;
    // Twelve decimals of a day are far finer than the seconds shown.
    for (int k = d.point; k < d.count && k < d.point + 12; ++k, scale /= 10) fraction += (d.digits[k] - '0') * scale;
    // Day 0 of the 1904 date system is day 1462 of the 1900 one; from here on, the era table
    // included, serials count in the latter.
    if (s.date1904) days += 1462;
    return true;
}

// One field of a date form: a number, a text or a character.
struct DateField {
    // The constructors convert implicitly so that writeDate() can pass plain values. The
    // conversion letter in the format picks the member to read, so a %s must meet a text field: in
    // the others that pointer is null.
    DateField(int n) : number(n) {}
    DateField(char c) : character(c) {}
    DateField(const char* s) : text(s) {}
    int number = 0;
    char character = 0;
    const char* text = nullptr;
};

// The date form `format` with its fields, as snprintf would write it for
// the conversions the forms use (%d, %02d, %s, %c): the date columns of a
// sheet are rendered a cell at a time, and snprintf cost more than the
// date arithmetic.
void formatDate(char* out, std::size_t cap, const char* format, std::initializer_list<DateField> fields) {
    const DateField* field = fields.begin();
    std::size_t n = 0;
    const auto put = [&](char c) {
        // Keeps the last byte free for the terminator; longer output is cut.
        if (n + 1 < cap) out[n++] = c;
    };
    for (const char* f = format; *f; ++f) {
        if (*f != '%' || field == fields.end()) {
            put(*f);
            continue;
        }
        // Skips the "02" of %02d, the one width form understood here.
        const bool twoDigits = f[1] == '0';
        if (twoDigits) f += 2;
        const char conversion = *++f;
        if (conversion == 's') {
            for (const char* t = field->text; *t; ++t) put(*t);
        } else if (conversion == 'c') {
            put(field->character);
        } else {
            char digits[12];
            int count = 0;
            // Widened so that negating the lowest int cannot overflow.
            long long v = field->number;
            if (v < 0) put('-');
            // Digits come out lowest first and are written back in reverse; the test on count
            // gives zero its single digit.
            for (unsigned long long u = static_cast<unsigned long long>(v < 0 ? -v : v); u > 0 || count == 0; u /= 10)
                digits[count++] = static_cast<char>('0' + u % 10);
            if (twoDigits && count < 2 && v >= 0) digits[count++] = '0';
            while (count > 0) put(digits[--count]);
        }
        ++field;
    }
    out[std::min(n, cap - 1)] = 0;
}

bool writeDate(const Decimal& d, int kind, const ValueSettings& s, EntryWriter& w) {
    long long days = 0;
    double fraction = 0;
    excel::OleDateTime t;
    // Failure is reported before anything is written, which lets the caller show the value as a
    // number instead.
    if (!serialOf(d, s, days, fraction) || !excel::oleDateFields(static_cast<double>(days) + fraction, t)) return false;
    // These forms show minutes but no seconds, so the time is rounded to the minute: 9:59:30
    // becomes 10:00.
    if (kind == 18 || kind == 20 || kind == 32) {
        if (t.second >= 30 && ++t.minute == 60) {
            t.minute = 0;
            ++t.hour;
        }
    }
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as 1.
    const int hour12 = t.hour >= 12 ? (t.hour - 12 == 0 ? 12 : t.hour - 12) : (t.hour == 0 ? 12 : t.hour);
    const char* ampm = t.hour >= 12 ? "PM" : "AM";
    const int yy = t.year % 100;
    const char* month = kMonths[std::clamp(t.month, 1, 12) - 1];
    const EraYear era = eraOf(days, t.year);
    char text[96];
    const auto form = [&text](const char* format, auto... fields) { formatDate(text, sizeof text, format, {DateField(fields)...}); };
    switch (kind) {
    case 15: form("%d/%s/%d", t.day, month, yy); break;
    case 16: form("%d-%s", t.day, month); break;
    case 17: form("%s-%d", month, yy); break;
    case 18: form("%d:%02d %s", hour12, t.minute, ampm); break;
    case 19: form("%d:%02d:%02d %s", hour12, t.minute, t.second, ampm); break;
    case 20: form("%d:%02d", t.hour, t.minute); break;
    case 21:
    case 46:
    case 557: form("%d:%02d:%02d", t.hour, t.minute, t.second); break;
    case 22: form("%d/%d/%d %d:%02d", t.year, t.month, t.day, t.hour, t.minute); break;
    case 23: form("%dh%02dm%02ds", t.hour, t.minute, t.second); break;
    case 30: form("%d/%02d/%02d", t.month, t.day, yy); break;
    case 31: form("%d" SJIS_YEAR "%d" SJIS_MONTH "%d" SJIS_DAY, t.year, t.month, t.day); break;
    case 32: form("%d" SJIS_HOUR "%02d" SJIS_MINUTE, t.hour, t.minute); break;
    case 33: form("%d" SJIS_HOUR "%02d" SJIS_MINUTE "%02d" SJIS_SECOND, t.hour, t.minute, t.second); break;
    case 45: form("%02d:%02d", t.minute, t.second); break;
    case 47: form("%02d:%02d:0", t.minute, t.second); break;
    case 55:
    case 555: form("%d" SJIS_YEAR "%d" SJIS_MONTH, t.year, t.month); break;
    case 56: form("%d" SJIS_MONTH "%d" SJIS_DAY, t.month, t.day); break;
    case kKindEraDotted: form("%c%d.%d.%d", era.era->letter, era.year, t.month, t.day); break;
    case kKindEraLong: form("%s%d" SJIS_YEAR "%d" SJIS_MONTH "%d" SJIS_DAY, era.era->name, era.year, t.month, t.day); break;
    case 552: form("%d/%d", t.month, t.year); break;
    case 553: form("%d/%d", t.year, t.month); break;
    case 554: form("%d/%d", t.month, t.day); break;
    case 556: form("%d/%02d/'%d", t.month, t.day, yy); break;
    case 558: form("%d" SJIS_YEAR "%d" SJIS_MONTH "%d" SJIS_DAY " %d" SJIS_HOUR "%02d" SJIS_MINUTE, t.year, t.month, t.day, t.hour, t.minute); break;
    case 559: form("%d/%02d/%02d %d:%02d %s", t.year, t.month, t.day, hour12, t.minute, ampm); break;
    case 560: form("%d:%02d:%02d %s", hour12, t.minute, t.second, ampm); break;
    default: form("%d/%d/%d", t.year, t.month, t.day); break;
    }
    w.put(text);
    return true;
}

// Matches by the first letter after '#', as in #DIV/0!, #REF! and #VALUE!. Others, such as #N/A,
// are shown as written.
bool isErrorValue(const char* v) { return v[0] == '#' && (v[1] == 'D' || v[1] == 'R' || v[1] == 'V'); }

// General shows a leading run of number characters followed by an
// exponent or the value's end as a number, anything else as a text.
bool looksNumeric(const char* v) {
    // Only a coarse filter: an empty value or "1,234" passes here, is then refused by
    // parseDecimal() and ends in writeNotANumber().
    int i = 0;
    while (i < kLeadingRun && (isDigit(v[i]) || v[i] == '-' || v[i] == '+' || v[i] == '.' || v[i] == ',')) ++i;
    return v[i] == 'E' || endsValue(v[i]);
}

}  // namespace

// The value must be non-null and end at '<' or NUL. The order of the tests matters: errors come
// before the format is looked at, and texts leave before any parsing, so digits under a text
// format keep their leading zeros.
CellValueText renderCellValue(const char* value, ValueElement element, CellFormat format, const ValueSettings& settings) {
    CellValueText out;
    if (isErrorValue(value)) {
        EntryWriter w(out, numberLimit(settings));
        w.put("--");
        w.finish(kErrorCode);
        return out;
    }
    const RenderForm form = renderFormOf(format);
    if (element == ValueElement::InlineText || form.kind == kKindText || (form.kind == kKindGeneral && !looksNumeric(value))) {
        writeText(value, settings, out);
        return out;
    }
    Decimal d;
    if (!parseDecimal(value, d)) {
        writeNotANumber(value, settings, out);
        return out;
    }
    // A serial with ten integer digits, for example, is no date and goes on to the number path
    // below, with a fresh result.
    if (isDateKind(form.kind)) {
        EntryWriter w(out, textLimit(settings));
        if (writeDate(d, form.kind, settings, w)) {
            w.finish(1000 + out.length + 1);
            return out;
        }
        out = CellValueText{};
    }
    EntryWriter w(out, numberLimit(settings));
    if (form.kind == kKindPercent) writePercent(d, form, settings, w);
    else if (form.kind == kKindScientific) writeScientific(d, form, settings, w);
    else writeNumber(d, form, settings, w);
    w.finish(9000 + out.length);
    return out;
}

}  // namespace convert::ooxml
