// Number, date, time and percent texts of workbook cells, by format class,
// from the bytes of the stored values, and the classification of format
// texts that decides which form a custom format gets.

#include "convert/excel/number_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace convert::excel;

// Builds the raw eight bytes of a stored cell value, formats them with numberCellText and compares
// text, width and code; format texts go through classifyFormat and are judged by the class and
// decimals it leaves. Both work on a NumberFormats table: an XF leads to a format index in
// xf_format, and that index to a class and decimals, so a test fills the table before it formats.
// The value helpers also set the flag that tells an RK number from a double.
constexpr int kXf = 16;  // the XF every case formats with; 0 would mean an empty cell

struct Value {
    // A double fills all eight bytes, an RK number only the first four with the rest zero, so the
    // bytes mean nothing without the flag below.
    std::uint8_t bytes[8] = {};
    bool rk = false;
};

Value number(double x) {
    Value v;
    // The bytes keep the host's order; rkFloat relies on the low byte coming first, which puts the
    // high half at offset 4.
    std::memcpy(v.bytes, &x, 8);
    return v;
}

// An RK float: the double's high half with the x100 bit as asked.
Value rkFloat(double x, bool hundredths = false) {
    Value v = number(x);
    std::uint32_t high;
    std::memcpy(&high, v.bytes + 4, 4);
    // The two low bits of an RK are flags, hundredths and integer, so both are cleared first. The
    // double's low half is dropped too: a value comes through exactly only when its fraction bits
    // fit in what is left, as those of 3.25, 1.5 and 0.125 do.
    high = (high & ~3u) | (hundredths ? 1u : 0u);
    std::memcpy(v.bytes, &high, 4);
    std::memset(v.bytes + 4, 0, 4);
    v.rk = true;
    return v;
}

Value rkInteger(int n, bool hundredths = false) {
    Value v;
    // The shift is done unsigned so that a negative n is well defined; n must fit in 30 signed
    // bits. 5 with the hundredths bit gives 5 * 4 + 2 + 1 = 23, which reads as 0.05.
    const std::uint32_t rk = static_cast<std::uint32_t>(n) << 2 | 2u | (hundredths ? 1u : 0u);
    std::memcpy(v.bytes, &rk, 4);
    v.rk = true;
    return v;
}

void classify(NumberFormats& formats, int index, const std::string& text, int option = 0) {
    // The length goes along with the pointer, so a UTF-16 text with zero bytes arrives whole.
    classifyFormat(formats, index, static_cast<unsigned>(option), reinterpret_cast<const std::uint8_t*>(text.data()),
                   static_cast<int>(text.size()));
}

struct NumberCase {
    const char* name;
    int format;  // the XF's format index; -1 leaves it unset
    Value value;
    std::string text;
    // In these rows it is 9000 plus the text's length for numbers and percents, 1000 plus the
    // length for dates and times: "1,234.50" has 8 characters and gives 9008.
    int code;
    int colmode = 0;
    bool date1904 = false;
};

class NumberCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberCases, ShowTheirText) {
    const NumberCase& k = GetParam();
    NumberFormats formats;
    // Format 164 is classified for every row, but takes effect only where the row's format is 164
    // and so points the XF at it.
    classify(formats, 164, "\"\\\"#,##0");
    if (k.format >= 0) formats.xf_format[kXf] = k.format;
    formats.date_1904 = k.date1904;
    const NumberText out = numberCellText(formats, NumberView{0, k.colmode}, false, kXf, k.value.bytes, k.value.rk);
    EXPECT_EQ(std::string(out.text), k.text);
    EXPECT_EQ(out.width, static_cast<int>(k.text.size()));
    EXPECT_EQ(out.code, k.code);
}

// Every digit count of an integer shows its digits, whatever their pairs,
// plain and grouped by thousands (RK integers and, past their range,
// doubles below 2^32, which get no scale).
TEST(NumberText, IntegersOfEveryLengthShowAllTheirDigits) {
    NumberFormats formats;
    // 536870911 is 2^29 - 1, the largest RK integer, and 4294967295 is 2^32 - 1, the last whole
    // number below 2^32.
    for (const std::int64_t n : {0LL, 7LL, 10LL, 42LL, 99LL, 100LL, 101LL, 1000LL, 10010LL, 123456LL, 1000000LL, 90000001LL,
                                 536870911LL, 1000000000LL, 4294967295LL}) {
        const std::string digits = std::to_string(n);
        std::string grouped;
        // A comma goes before a digit when the digits from there on are a multiple of three: in
        // 10010 that is at i = 2, giving 10,010. The test for i > 0 keeps 123456 from starting
        // with one.
        for (std::size_t i = 0; i < digits.size(); ++i) grouped += (i > 0 && (digits.size() - i) % 3 == 0 ? "," : "") + digits.substr(i, 1);
        const Value value = n < (1LL << 29) ? rkInteger(static_cast<int>(n)) : number(static_cast<double>(n));
        for (const auto& [format, text] : {std::pair{0, digits}, std::pair{3, grouped}}) {
            // One table serves all passes because this entry is overwritten before each call.
            formats.xf_format[kXf] = format;
            EXPECT_EQ(std::string(numberCellText(formats, NumberView{}, false, kXf, value.bytes, value.rk).text), text) << n;
        }
    }
}

// Doubling is exact in a double, so power(60) is 2^60 itself.
double power(int n) {
    double x = 1;
    while (n-- > 0) x *= 2;
    return x;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberCases,
    ::testing::Values(
        NumberCase{"GroupedTwoDecimals", 4, number(1234.5), "1,234.50", 9008},
        NumberCase{"General", 0, number(1234.5), "1234.5", 9006},
        NumberCase{"UnsetFormatIsGroupedWhole", -1, number(1234.5), "1,235", 9005},
        NumberCase{"NegativeLarge", 0, number(-2.5), "-2.5", 9004},
        NumberCase{"NegativeSmallHasTheSignColumn", 2, number(-0.5), "-0.50", 9005},
        NumberCase{"TinyIsZeroWhole", 1, number(0.00001), " 0", 9002},
        NumberCase{"TinyIsZeroGeneral", 0, number(0.00001), " 0", 9002},
        NumberCase{"FarBelowTheResolution", 0, number(1e-12), " 0", 9002},
        NumberCase{"ScaledByThousands", 3, number(12345678901.0), "12,345,678:E3", 9013},
        NumberCase{"Overflow", 0, number(power(60)), "9999:ER", 9007},
        NumberCase{"OverflowGrouped", 3, number(power(60)), "9,999:ER", 9008},
        NumberCase{"TwoDigitFractionCarries", 4, number(12345678.996), "12,345,679.00", 9013},
        NumberCase{"TwoDigitFractionCarriesGeneral", 0, number(12345678.996), "12345679", 9008},
        NumberCase{"YenAmount", 164, number(1280), "\x5C" "1,280", 9006},
        NumberCase{"RkIntegerGeneral", 0, rkInteger(-240), "-240", 9004},
        NumberCase{"RkIntegerHundredths", 2, rkInteger(5, true), "0.05", 9004},
        NumberCase{"RkFloat", 0, rkFloat(3.25), "3.25", 9004},
        // Percents: two decimals below 100%, one from 100%, the number text from 900%.
        NumberCase{"PercentRkFloat", 10, rkFloat(0.125), " 12.50%", 9007},
        NumberCase{"PercentFromOneHundred", 10, rkFloat(1.5), " 150.0%", 9007},
        NumberCase{"PercentOfAnRkInteger", 10, rkInteger(12), "12", 9002},
        NumberCase{"PercentOfRkHundredths", 10, rkInteger(5, true), "  5.00%", 9007},
        NumberCase{"PercentNegativeSmall", 9, number(-0.05), " -5.00%", 9007},
        // Dates either side of 2019-05-01 have the same form.
        NumberCase{"Date", 14, number(45000), "'23- 3-15", 1009},
        NumberCase{"DateBeforeTheFirstOfMay2019", 14, rkInteger(43585), "'19- 4-30", 1009},
        NumberCase{"DateFromTheFirstOfMay2019", 14, rkInteger(43586), "'19- 5- 1", 1009},
        NumberCase{"DateOf1989", 14, number(32515), "'89- 1- 7", 1009},
        NumberCase{"DateWithTime", 22, number(45000.75), "'23- 3-15 18:00", 1015},
        NumberCase{"DateWithItsFraction", 14, number(45000.5), "'23- 3-15 12:00", 1015},
        NumberCase{"DateOf1904", 14, number(43585 - 1462), "'19- 4-30", 1009, 0, true},
        NumberCase{"DayZero", 14, number(0), "'YY- 0- 0", 1009},
        NumberCase{"Time", 20, number(0.5), " 12:00", 1006},
        NumberCase{"TimeAmPm", 18, number(0.5), " 12:00 pm", 1009},
        NumberCase{"TimeMinuteCarries", 18, number(0.0416), "  1:00 am", 1009},
        NumberCase{"TimeOfMoreThanADay", 20, number(1.25), "#06:00", 1006},
        NumberCase{"TimeFromNineDaysIsANumber", 20, number(9.5), "9.5000", 9006},
        // Forced decimals: whole formats show them only when the value is not whole.
        NumberCase{"ForcedDecimals", 2, number(3.14159), "3.14", 9004, 3},
        NumberCase{"ForcedDecimalsOfAWholeFormat", 1, number(3.5), "3.50", 9004, 3},
        NumberCase{"ForcedDecimalsOfAWholeValue", 1, number(3.0), "3", 9001, 3},
        NumberCase{"ForcedDecimalsLeaveRkIntegers", 1, rkInteger(7), "7", 9001, 3}),
    [](const ::testing::TestParamInfo<NumberCase>& row) { return std::string(row.param.name); });

TEST(NumberText, AnXfOfZeroIsAnEmptyCell) {
    const NumberFormats formats;
    // The temporary Value lives only until the end of this statement, so the result must not point
    // into its bytes.
    const NumberText out = numberCellText(formats, {}, false, 0, number(5).bytes, false);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.width, 0);
}

TEST(NumberText, AFormulaWithoutANumberShowsDashes) {
    const NumberFormats formats;
    // The two 0xFF bytes at the end mark a result that is no number; read as a double they would
    // be a NaN, so no real number can look like this. The leading 1 makes it a boolean.
    const std::uint8_t result[8] = {1, 0, 1, 0, 0, 0, 0xFF, 0xFF};
    const NumberText out = numberCellText(formats, {}, true, kXf, result, false);
    EXPECT_EQ(std::string(out.text), "--");
    EXPECT_EQ(out.code, kCodeNoValue);
}

TEST(NumberText, TheCellExportShowsPlainDigits) {
    NumberFormats formats;
    formats.xf_format[kXf] = 4;
    // Format 4 would give "1,234.50" in the view of 0, as the row GroupedTwoDecimals shows; the
    // view of 10 drops both the grouping and the padding zero.
    const NumberText out = numberCellText(formats, NumberView{10, 0}, false, kXf, number(1234.5).bytes, false);
    EXPECT_EQ(std::string(out.text), "1234.5");
}

struct FormatCase {
    const char* name;
    std::string text;
    // 1 for a text of 16-bit characters, 0 for 8-bit ones.
    int option;
    int cls;
    int decimals;
};

class FormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCases, AreClassifiedByTheirText) {
    const FormatCase& k = GetParam();
    NumberFormats formats;
    classify(formats, 170, k.text, k.option);
    EXPECT_EQ(formats.format_class[170], k.cls);
    EXPECT_EQ(formats.format_decimals[170], k.decimals);
}

// A pattern with digits but no point has 0 decimals, while a text without digit places leaves them
// at kUnset. The UTF-16 texts need their explicit length because they hold zero bytes, and the
// literal is split after \0 so that the digit 0 behind it is not taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatCases,
    ::testing::Values(FormatCase{"Percent", "0.0%", 0, kClassPercent, 1}, FormatCase{"Date", "yyyy/mm/dd", 0, kClassDate, kUnset},
                      FormatCase{"EraDate", "[$-411]ggge\"\xE5\xB9\xB4\"m\"\xE6\x9C\x88\"d\"\xE6\x97\xA5\"", 0, kClassDate, kUnset},
                      // A time has neither year nor day: a plain number.
                      FormatCase{"Time", "hh:mm:ss", 0, kClassPlain, kUnset}, FormatCase{"Yen", "\"\\\"#,##0", 0, kClassYen, 0},
                      FormatCase{"Grouped", "#,##0.00", 0, kClassGrouped, 2}, FormatCase{"ThreeDecimals", "0.000", 0, kClassPlain, 3},
                      FormatCase{"General", "General", 0, kClassPlain, kUnset},
                      FormatCase{"NegativeInRed", "0.00;[Red]-0.00", 0, kClassPlain, 2},
                      // Every zero high byte of a UTF-16 text closes the numeric part.
                      FormatCase{"Utf16Text", std::string("0\0.\0" "0\0", 6), 1, kClassPlain, 0},
                      FormatCase{"Utf16PercentIsNoPercent", std::string("0\0%\0", 4), 1, kClassPlain, 0}),
    [](const ::testing::TestParamInfo<FormatCase>& row) { return std::string(row.param.name); });

}  // namespace
