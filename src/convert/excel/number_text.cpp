/*
 * Turns the stored value of a number cell, an eight-byte double or a four-byte RK value, into the
 * text its format asks for. Format strings are first boiled down to a class and a count of
 * decimals, and numberCellText joins these with the view into a CellFormat. The value's bytes are
 * then split by integer arithmetic into a Magnitude, from which the plain number text is built.
 * Dates, times and percentages are made from the same Magnitude and replace that text. preset has
 * to run before any format is classified, because it clears the tables.
 */
#include "convert/excel/number_text.h"

#include "convert/excel/ole_date.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstring>
#include <string_view>

namespace convert::excel {

namespace {

// Both ends of the range belong to it. Format numbers that no row covers keep kUnset from the fill
// in preset.
struct Preset {
    int first, last, cls, decimals;
};
constexpr Preset kBuiltIn[] = {
    {1, 1, kClassPlain, 0},     {2, 2, kClassPlain, 2},       {3, 3, kClassGrouped, 0},   {4, 4, kClassGrouped, 2},
    {9, 9, kClassPercent, 0},   {10, 10, kClassPercent, 2},   {11, 11, kClassPlain, kUnset}, {14, 22, kClassDate, kUnset},
    {37, 38, kClassGrouped, 0}, {41, 42, kClassGrouped, 0},   {39, 40, kClassGrouped, 2}, {43, 44, kClassGrouped, 2},
    {45, 47, kClassDate, kUnset}, {48, 48, kClassPlain, kUnset}, {55, 58, kClassDate, kUnset},
};

// State of the digit scan once the first number part has ended; later sections of the format then
// leave the decimals alone.
constexpr int kClosed = 0xFF;

// A number's text built in place: every number cell makes one, and the
// growth checks and copies of std::string were a fifth of a large
// workbook's time. Longer than any text made here (a grouped 64-bit
// integer with sign, yen mark and decimals); what would not fit is dropped.
class ShortText {
public:
    // The characters stay uninitialised: only the first m_size of them mean anything, and no zero
    // follows them.
    ShortText() = default;
    ShortText(std::string_view text) { *this += text; }

    ShortText& operator+=(char c) {
        if (m_size < kCapacity) m_text[m_size++] = c;
        return *this;
    }
    ShortText& operator+=(std::string_view text) {
        for (const char c : text) *this += c;
        return *this;
    }
    ShortText& operator+=(const ShortText& text) { return *this += text.view(); }
    // Room for `count` more characters at the end, which the caller
    // writes; null, and the text unchanged, when they would not fit.
    char* extend(std::size_t count) {
        // Written as a subtraction because m_size never exceeds the capacity, so nothing can wrap,
        // whatever the count.
        if (count > kCapacity - m_size) return nullptr;
        char* at = m_text + m_size;
        m_size += count;
        return at;
    }
    // Keeps the first `count` characters (never grows).
    void cut(std::size_t count) { m_size = std::min(m_size, count); }
    void clear() { m_size = 0; }
    // This and back() need a text that is not empty; trimZeros tests that before each call.
    void pop_back() { --m_size; }
    char back() const { return m_text[m_size - 1]; }
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    std::size_t find(char c) const { return view().find(c); }
    std::string_view view() const { return {m_text, m_size}; }

private:
    static constexpr std::size_t kCapacity = 48;
    char m_text[kCapacity];
    std::size_t m_size = 0;
};

// The decimals a digit state gives: 2 + k after '.' and k zeros, 1 a '0'
// before any '.'.
int decimalsOf(int digits, int found) { return digits >= 2 ? digits - 2 : digits == 1 ? 0 : found; }

enum class ValueKind { Number, Date, Time, Percent };

// What a cell's XF makes of its text: the format (a class value for the
// custom ones), grouping, the precision code and the kind of text.
struct CellFormat {
    int format = 3;
    int grouping = 0;  // 0 none, 1 thousands, 2 thousands and yen
    int precision = 8; // 0-4 decimals, 8 general, 10-14 decimals unless whole
    ValueKind kind = ValueKind::Number;
};

// Settles in turn the format number, the grouping, the decimals, the kind and finally what the
// view overrides. An index outside the tables falls back to format 3.
CellFormat cellFormat(const NumberFormats& formats, NumberView view, bool formula, int xf) {
    if (formula && (xf == 26 || xf == 30)) xf = 15;
    CellFormat cell;
    int f = xf < kFormatEntries && formats.xf_format[xf] < kFormatEntries ? formats.xf_format[xf] : 3;
    const int cls = formats.format_class[f];
    if ((cls == kClassGrouped || cls == kClassYen || f == 3 || f == 7 || f == 8 || f == 26) && view.col_width < 10)
        cell.grouping = cls == kClassYen ? 2 : 1;
    const int decimals = formats.format_decimals[f];
    // Up to 3 decimals are kept, 4 to 98 become 4, and anything above counts as general.
    cell.precision = decimals <= 3 ? decimals : decimals <= 98 ? 4 : 8;
    // The class takes the place of a high format number only after grouping and decimals were
    // looked up by that number. The tests below then see the class value.
    if (f > 160) f = cls;
    cell.format = f;
    if ((f >= 14 && f <= 17) || f == 21 || f == 22 || f == 30 || f == 31 || (f >= 55 && f <= 58)) cell.kind = ValueKind::Date;
    else if (f == 18 || f == 20) cell.kind = ValueKind::Time;
    else if (f == 9 || f == 10) cell.kind = ValueKind::Percent;
    const int mode = view.xls_colmode;
    // A wide view beats everything. Dates, times and percentages keep all four decimals, as their
    // texts are computed from the fraction. Otherwise modes 1 to 5 ask for mode - 1 decimals: mode
    // 3 gives 2, or 12 for a format without decimals, which shows two decimals unless the number
    // is whole.
    if (view.col_width >= 10) cell.precision = 8;
    else if (cell.kind != ValueKind::Number) cell.precision = 4;
    else if (mode >= 1 && mode <= 5) cell.precision = cell.precision == 0 ? mode + 9 : mode - 1;
    return cell;
}

// The magnitude as integer part and ten-thousandths, as the steps leave it.
struct Magnitude {
    bool negative = false;
    std::int64_t whole = 0;
    int fraction = 0;        // ten-thousandths (may hold whole units until the carry)
    int scale = 0;           // 3, 6, 9: divided by that power of ten; -1 overflow
    bool integerOnly = false;
    int exponent = 0;        // the binary exponent less one, for magnitudes of 2 and more
};

constexpr int kLongestDigits = 20;  // of a 64-bit magnitude
constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, kLongestDigits> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        // The last power kept is 10^19, which still fits in 64 bits. The multiplication after it
        // wraps, which unsigned arithmetic allows, and its result is not used.
        power *= 10;
    }
    return powers;
}();
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// What printf's "%0Nd" (pad '0') or "%Nd" (pad ' ') makes of `value`,
// appended to `out`: this runs for every number cell, where snprintf's
// format parsing was a sixth of a large workbook's time.
void appendInt(ShortText& out, std::int64_t value, int width, char pad) {
    // Negated as unsigned, so that the most negative 64-bit value has a magnitude too.
    std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int count = 1;
    while (count < kLongestDigits && magnitude >= kPowersOfTen[count]) ++count;
    const int sign = value < 0 ? 1 : 0;
    // The sign counts towards the width, as in printf. Blanks go before the sign and zeros after
    // it: -5 in width 4 is "  -5" or "-005".
    const int fill = std::max(width - count - sign, 0);
    // Written in place: the whole of it, which always fits a number's text.
    char* at = out.extend(static_cast<std::size_t>(fill + sign + count));
    if (!at) return;
    if (pad == ' ') at = std::fill_n(at, fill, ' ');
    if (sign) *at++ = '-';
    if (pad == '0') at = std::fill_n(at, fill, '0');
    // Two digits a division, from the last.
    char* digit = at + count;
    for (; magnitude >= 10; magnitude /= 100) {
        const std::size_t pair = static_cast<std::size_t>(magnitude % 100) * 2;
        digit -= 2;
        digit[0] = kDigitPairs[pair];
        digit[1] = kDigitPairs[pair + 1];
    }
    // Writes the odd first digit: 12345 leaves 1 after the pairs 45 and 23. A value of 0 skips the
    // loop and gets its single digit here, while 1234 has nothing left.
    if (digit != at) *--digit = static_cast<char>('0' + magnitude);
}

// A point and `value` in `width` digits.
ShortText decimalsText(int value, int width) {
    ShortText text(".");
    appendInt(text, value, width, '0');
    return text;
}

// Expects a value that is not negative, because a minus sign would be counted as a digit in the
// grouping.
ShortText digitsOf(std::int64_t value, bool grouped) {
    ShortText text;
    appendInt(text, value, 0, ' ');
    if (!grouped || text.size() <= 3) return text;
    ShortText out;
    const std::string_view digits = text.view();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one with 6 left
        // and one with 3 left, "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Only for texts with a point: ".50" becomes ".5" and ".00" becomes empty, but "100" would shrink
// to "1".
void trimZeros(ShortText& text) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
}

// Cuts and does not round, so roundFraction has to come first. Precisions of 4 and more keep all
// four digits.
ShortText fourDecimals(int fraction, int precision) {
    ShortText text = decimalsText(fraction, 4);
    if (precision >= 1 && precision <= 3) text.cut(static_cast<std::size_t>(1 + precision));
    else if (precision == 0) text.clear();
    return text;
}

// Rounds half up to p' decimals and carries whole units.
void roundFraction(Magnitude& m, int precisionDigits) {
    static constexpr int kStep[] = {10000, 1000, 100, 10};
    if (precisionDigits >= 0 && precisionDigits <= 3) {
        const int step = kStep[precisionDigits];
        // With one decimal the step is 1000: 9950 becomes 10000, which the carry below turns into
        // one more whole unit and fraction 0.
        m.fraction = (m.fraction + step / 2) / step * step;
    }
    // Needed even when nothing is rounded, since both conversions from a double may leave whole
    // units in the fraction.
    if (m.fraction >= 10000) {
        m.whole += m.fraction / 10000;
        m.fraction %= 10000;
    }
}

// An RK integer, with its hundredths when the x100 bit is set.
ShortText rkIntegerText(std::uint32_t rk, const CellFormat& cell, Magnitude& m) {
    // The arithmetic shift drops the two flag bits and keeps the sign.
    const std::int32_t value = static_cast<std::int32_t>(rk) >> 2;
    m.negative = value < 0;
    const std::int64_t magnitude = value < 0 ? -std::int64_t{value} : value;
    const bool hundredths = (rk & 1) != 0;
    // 12345 with the x100 bit gives whole 123 and 45 cents. The fraction becomes 4500, which the
    // date, time and percent texts read later.
    m.whole = hundredths ? magnitude / 100 : magnitude;
    const int cents = hundredths ? static_cast<int>(magnitude % 100) : 0;
    m.fraction = cents * 100;
    ShortText text = digitsOf(m.whole, cell.grouping > 0);
    // An integer part of nine or more characters, commas included, is shown without its
    // hundredths.
    if (hundredths && text.size() < 9) {
        ShortText decimals = decimalsText(cents, 2);
        if (cell.precision == 8) trimZeros(decimals);
        text += decimals;
    }
    return text;
}

// The double's bytes b0..b7 (b7 most significant, sign cleared), of
// magnitude 2 or more, to integer part and ten-thousandths.
void largeMagnitude(const std::uint8_t* b, bool rkHundredths, Magnitude& m) {
    // The biased exponent less 1024, so 2 has e = 0.
    const int e = static_cast<int>(b[7] * 16 + (b[6] >> 4)) - 1024;
    m.exponent = e;
    // The implied leading bit and the upper 20 mantissa bits, 21 bits in all. The value is top *
    // 2^(e - 19) plus what the lower bytes add.
    const std::uint64_t top = (16u + (b[6] & 15u)) * 65536u + b[5] * 256u + b[4];
    const std::uint64_t b3 = b[3], b2 = b[2], b1 = b[1], b0 = b[0];
    constexpr std::uint64_t kMillion = 1000000;
    std::uint64_t millionths = 0;
    if (e < 20) {
        // For 10.5, e is 2 and top is 1,376,256. Shifting by 17 gives whole 10 and rest 65,536,
        // which makes 500,000 millionths.
        const int s = 19 - e;
        const std::uint64_t whole = top >> s;
        const std::uint64_t rest = top - (whole << s);
        m.whole = static_cast<std::int64_t>(whole);
        millionths = ((rest * kMillion) >> s) + ((b3 * kMillion) >> 8 >> s) + ((b2 * kMillion) >> 16 >> s);
    } else if (e < 32) {
        // From here on b3 can hold whole units as well. They are left in the millionths, and
        // roundFraction carries them over.
        m.whole = static_cast<std::int64_t>(top << (e - 19));
        if (e <= 27) {
            const int t = e - 19;
            millionths = ((b3 * kMillion) >> 8 << t) + ((b2 * kMillion) >> 16 << t);
        } else {
            const int u = e - 27;
            millionths = ((b3 * kMillion) << u) + ((b2 * kMillion) >> 8 << u);
        }
    } else if (e < 56) {
        // The divisor keeps the shown integer within nine digits. 2^33 = 8,589,934,592 has e = 32
        // and becomes 8,589,934 with scale 3.
        const std::uint64_t divisor = e <= 36 ? 1000 : e <= 46 ? 1000000 : 1000000000;
        m.scale = e <= 36 ? 3 : e <= 46 ? 6 : 9;
        // Adds up the bytes below top, each only once the exponent is high enough for all its bits
        // to be whole units.
        std::uint64_t low = b3 << (e - 27);
        if (e > 34) low += b2 << (e - 35);
        if (e > 42) low += b1 << (e - 43);
        if (e > 50) low += b0 << (e - 51);
        m.whole = static_cast<std::int64_t>(((top / divisor) << (e - 19)) + (((top % divisor) << (e - 19)) + low) / divisor);
        m.integerOnly = true;
    } else {
        // Magnitudes from 2^57 up, infinities included, all show as 9999 with the overflow suffix.
        m.whole = 9999;
        m.scale = -1;
        m.integerOnly = true;
    }
    m.fraction = static_cast<int>((millionths + 50) / 100);
    if (rkHundredths) {
        // The fraction takes the last two digits of the whole part, so it has to be computed
        // before the division: 1234.5 gives fraction 3450 and whole 12.
        m.fraction = static_cast<int>(m.whole % 100) * 100 + m.fraction / 100;
        m.whole /= 100;
    }
}

ShortText largeText(const CellFormat& cell, Magnitude& m) {
    int precision = cell.precision;
    if (!m.integerOnly) {
        const int digits = precision >= 10 ? precision - 10 : precision;
        roundFraction(m, digits);
        // Tests the precision as it came in, with the 10 still added; only the next line replaces
        // it by the plain digit count.
        m.integerOnly = precision == 0 || (precision >= 10 && m.fraction == 0);
        precision = digits;
    }
    const bool grouped = cell.grouping > 0;
    ShortText text = digitsOf(m.whole, grouped);
    // Nine digits take 11 characters with commas, so both limits drop the decimals from nine
    // integer digits on.
    if (!m.integerOnly && text.size() < (grouped ? 11u : 9u)) {
        ShortText decimals;
        if (m.exponent < 22) decimals = fourDecimals(m.fraction, precision);
        else {
            // From 2^23 up only two decimals are shown. Rounding can carry: a fraction of 9960
            // gives 100 hundredths, so the whole part grows and its text has to be made again.
            int hundredths = (m.fraction + 50) / 100;
            if (hundredths >= 100) {
                m.whole += hundredths / 100;
                hundredths %= 100;
                text = digitsOf(m.whole, grouped);
            }
            decimals = decimalsText(hundredths, 2);
        }
        if (precision == 8) trimZeros(decimals);
        text += decimals;
    }
    return text;
}

// A magnitude below 2, in millionths from the top mantissa bytes;
// shown after a sign column.
ShortText smallText(const std::uint8_t* b, bool rkHundredths, const CellFormat& cell, Magnitude& m) {
    const unsigned biased = b[7] * 16u + (b[6] >> 4);
    const unsigned s = 1023 - biased;
    // A shift by 64 or more is undefined, and s reaches 1023 for zero. From 32 on nothing of a
    // millionth would be left anyway.
    const auto shifted = [s](std::uint64_t v) { return s >= 32 ? std::uint64_t{0} : v >> s; };
    constexpr std::uint64_t kMillion = 1000000;
    // Leading bit first, then the mantissa pieces, each shifted by the exponent. For 0.75, s is 1:
    // 500,000 from the leading bit and 250,000 from b[6].
    const std::uint64_t millionths = shifted(kMillion) + shifted((b[6] & 15u) * kMillion / 16) +
                                     shifted(b[5] * kMillion / 4096) + shifted(b[4] * kMillion / 1048576);
    m.whole = 0;
    m.fraction = static_cast<int>((millionths + 50) / 100);
    if (rkHundredths) m.fraction /= 100;
    int precision = cell.precision;
    const int digits = precision >= 10 ? precision - 10 : precision;
    // Also moves the unit of values from 1 up: 1.5 arrives as fraction 15000 and leaves as whole
    // 1, fraction 5000.
    roundFraction(m, digits);
    if (precision >= 10) precision = m.fraction == 0 ? 0 : digits;
    ShortText text(m.negative ? "-" : " ");
    appendInt(text, static_cast<int>(m.whole), 0, ' ');
    text += decimalsText(m.fraction, 4);
    const std::size_t point = text.find('.');
    if (precision >= 1 && precision <= 3) text.cut(point + 1 + static_cast<std::size_t>(precision));
    else if (precision == 0) text.cut(point);
    else if (precision == 8) trimZeros(text);
    return text;
}

// Replaces the text, width and code together, so a later call overrides an earlier one completely.
// A text too long is cut to leave room for the zero.
void setText(NumberText& out, std::string_view text, int code) {
    const std::size_t length = std::min(text.size(), sizeof out.text - 1);
    std::memcpy(out.text, text.data(), length);
    out.text[length] = 0;
    out.width = static_cast<int>(length);
    out.code = code;
}

// The digits with the yen mark, the sign and the scale suffix.
void setNumber(NumberText& out, const CellFormat& cell, const Magnitude& m, const ShortText& digits) {
    // Byte 0x5C shows as the yen mark in Shift-JIS. It stands before the minus sign; scaled
    // numbers end like "8589934:E3".
    ShortText text(cell.grouping == 2 ? "\x5C" : "");
    if (m.negative) text += '-';
    text += digits;
    if (m.scale > 0) {
        text += ":E";
        appendInt(text, m.scale, 0, ' ');
    }
    else if (m.scale < 0) text += ":ER";
    setText(out, text.view(), kCodeNumber + static_cast<int>(text.size()));
}

// A false return leaves `out` untouched, so the cell keeps its plain number text.
bool dateText(const NumberFormats& formats, const CellFormat& cell, const Magnitude& m, NumberText& out) {
    // The 1904 date system starts 1,462 days after the 1900 one.
    const std::int64_t serial = m.whole + (formats.date_1904 ? 1462 : 0);
    const bool withTime = m.fraction > 10 || cell.format == 22;
    // The extra ten-thousandth of a day makes up for the cut fraction: a third of a day is held as
    // 3333, which is 07:59:57, while 3334 lies just past 08:00.
    const double date = static_cast<double>(serial) + (withTime ? (m.fraction + 1) * 0.0001 : 0.0);
    OleDateTime fields;
    if (!oleDateFields(date, fields)) return false;
    ShortText text("'");
    if (serial == 0) text += "YY- 0- 0";
    else {
        appendInt(text, fields.year % 100, 2, '0');
        text += '-';
        appendInt(text, fields.month, 2, ' ');
        text += '-';
        appendInt(text, fields.day, 2, ' ');
    }
    if (withTime) {
        text += ' ';
        appendInt(text, fields.hour, 2, '0');
        text += ':';
        appendInt(text, fields.minute, 2, '0');
    }
    setText(out, text.view(), 1000 + static_cast<int>(text.size()));
    return true;
}

void timeText(const CellFormat& cell, const Magnitude& m, NumberText& out) {
    // Hundredths of a minute. A fraction of 3333 gives 47,995: hour 7 and a remainder that rounds
    // to minute 60, which the carry below turns into 8:00.
    const int centiMinutes = m.fraction * 1440 / 100;
    int hour = centiMinutes / 6000;
    int minute = (centiMinutes - hour * 6000 + 50) / 100;
    if (minute == 60) {
        ++hour;
        minute = 0;
    }
    // '#' shows that the value also has whole days, which the time leaves out.
    const char first = m.whole == 0 ? ' ' : '#';
    ShortText text;
    text += first;
    if (cell.format == 20) appendInt(text, hour, 2, '0');
    else appendInt(text, hour > 12 ? hour - 12 : hour, 2, ' ');
    text += ':';
    appendInt(text, minute, 2, '0');
    if (cell.format != 20) text += hour >= 12 ? " pm" : " am";
    setText(out, text.view(), 1000 + static_cast<int>(text.size()));
}

// The fraction splits into whole percents and hundredths: 0.1234 gives q = 12, r = 34 and "
// 12.34%". A minus sign stands right before the first digit, as in " -5.00%". From 1 up there is a
// single decimal: 1.25 is " 125.0%".
void percentText(const Magnitude& m, NumberText& out) {
    const int q = m.fraction / 100;
    const int r = m.fraction % 100;
    ShortText text;
    if (m.whole == 0) {
        text += m.negative && q >= 10 ? '-' : ' ';
        text += q >= 10 ? static_cast<char>('0' + q / 10) : m.negative ? '-' : ' ';
        appendInt(text, q % 10, 0, ' ');
        text += decimalsText(r, 2);
    } else {
        text += m.negative ? '-' : ' ';
        appendInt(text, static_cast<int>(m.whole), 0, ' ');
        appendInt(text, q, 2, '0');
        text += '.';
        appendInt(text, r / 10, 0, ' ');
    }
    text += '%';
    setText(out, text.view(), kCodePercent);
}

}  // namespace

// Wipes custom formats and XF entries too, so it belongs before the workbook's own records are
// read.
void NumberFormats::preset() {
    xf_format.fill(kUnset);
    format_class.fill(kUnset);
    format_decimals.fill(kUnset);
    for (const Preset& p : kBuiltIn)
        for (int i = p.first; i <= p.last; ++i) {
            format_class[i] = p.cls;
            format_decimals[i] = p.decimals;
        }
    xf_count = 0;
    date_1904 = false;
}

// Scans the format once, with `digits` as the state of the first number part. In "#,##0.00" the
// '0' sets 1, the '.' sets 2 and the two zeros raise it to 4, which decimalsOf turns into 2
// decimals.
void classifyFormat(NumberFormats& formats, int index, unsigned option, const std::uint8_t* text, int length) {
    unsigned previous = 0;
    int digits = 0;
    int decimals = kUnset;
    enum { kNone, kYear, kPercent } mark = kNone;
    bool daySeen = false, monthSeen = false, grouping = false, yen = false;
    for (int i = 0; i < length; ++i) {
        const unsigned ch = text[i];
        if (previous == '#' && ch == ',' && digits == 0) grouping = true;
        if (previous == '"' && ch == '\\' && i == 1) yen = true;
        if (digits != kClosed) {
            if (ch == '0') {
                if (digits == 0) digits = 1;
                else if (digits >= 2) ++digits;
            } else if (ch == '.') {
                if (digits == 1) digits = 2;
            } else if ((ch == '_' || ch == ';' || ch == '%' || ch == '/' || ch < 0x20) && digits != 0) {
                decimals = decimalsOf(digits, decimals);
                digits = kClosed;
            }
        }
        if (ch == 'y') mark = kYear;
        if (ch == '%' && !(previous >= 0xB0 && previous <= 0xBF)) mark = kPercent;
        // The test for 'e' keeps the colour name in "[Red]" from counting as a day.
        if (ch == 'd' && previous != 'e') daySeen = true;
        if (ch == 'm') monthSeen = true;
        // Zero bytes are passed over, so the pair tests compare the last two characters that are
        // not zero.
        if (ch != 0) previous = ch;
    }
    if (digits != kClosed) decimals = decimalsOf(digits, decimals);
    // An index outside the tables stores nothing.
    if (index < 0 || index >= kFormatEntries) return;
    int cls = kClassPlain;
    // A month alone does not make a date, since 'm' also stands for minutes, as in "h:mm".
    if ((monthSeen && mark == kYear) || daySeen) cls = kClassDate;
    else if (mark == kPercent && option == 0) cls = kClassPercent;
    else if (grouping) cls = yen ? kClassYen : kClassGrouped;
    formats.format_class[index] = cls;
    formats.format_decimals[index] = decimals;
}

NumberText numberCellText(const NumberFormats& formats, NumberView view, bool formula, int xf, const std::uint8_t* value,
                          bool rk) {
    NumberText out;
    if (xf == 0) return out;
    // An exponent of all ones is no finite number, so it must not reach the conversion below.
    if (!rk && value[4] == 0 && value[5] == 0 && value[6] == 0xFF && value[7] == 0xFF) {
        setText(out, "--", kCodeNoValue);
        return out;
    }
    const CellFormat cell = cellFormat(formats, view, formula, xf);
    Magnitude m;
    const std::uint32_t rkValue = rk ? (value[0] | value[1] << 8 | value[2] << 16 | static_cast<std::uint32_t>(value[3]) << 24) : 0;
    if (rk && (rkValue & 2) != 0) {
        // m is passed by reference: the inner call has filled in the sign and the fraction before
        // setNumber runs.
        setNumber(out, cell, m, rkIntegerText(rkValue, cell, m));
    } else {
        // An RK float is the double whose high half is the value without its two flag bits.
        std::uint8_t bytes[8] = {};
        if (rk) {
            const std::uint32_t high = rkValue & ~3u;
            for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(high >> (8 * i));
        } else std::memcpy(bytes, value, 8);
        m.negative = (bytes[7] & 0x80) != 0;
        bytes[7] &= 0x7F;
        const bool hundredths = rk && (rkValue & 1) != 0;
        // With the sign bit cleared, a top byte below 0x40 means a magnitude below 2. smallText
        // writes its own sign column, so its text skips setNumber.
        if (bytes[7] < 0x40) {
            const ShortText text = smallText(bytes, hundredths, cell, m);
            setText(out, text.view(), kCodeNumber + static_cast<int>(text.size()));
        } else {
            largeMagnitude(bytes, hundredths, m);
            setNumber(out, cell, m, largeText(cell, m));
        }
    }
    // These overwrite the number text made above. Times and percentages with a whole part above 8
    // stay plain numbers.
    if (cell.kind == ValueKind::Date) dateText(formats, cell, m, out);
    else if (cell.kind == ValueKind::Time && m.whole <= 8) timeText(cell, m, out);
    else if (cell.kind == ValueKind::Percent && m.whole <= 8) percentText(m, out);
    return out;
}

}  // namespace convert::excel
