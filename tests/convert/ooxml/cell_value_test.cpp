// The display texts of worksheet values by number format: numbers from
// their decimal digits rounded at the shown width, percents, scientific
// forms, dates and times by their calendar fields, era dates up to 令和,
// texts, and the values that are no numbers.

#include "convert/ooxml/cell_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace convert::ooxml;

// A built-in format is its number times 1000, so 14 becomes 14000, while a custom one passes its
// class unchanged. In the custom rows the last digit is the number of decimals plus one: 549003
// shows two, 9002 shows one. The flag keeps the two sorts apart.
CellFormat builtIn(int id) { return {id * 1000, true}; }
CellFormat custom(int cls) { return {cls, false}; }

// The last two fields have defaults, so a plain number needs just four entries in its row. Dates
// and times set number to false, as they are marked like texts and not right-aligned.
struct ValueCase {
    const char* name;
    const char* value;  // as the worksheet holds it, ended by the next tag
    CellFormat format;
    std::string text;
    bool number = true;  // right-aligned
    ValueSettings settings = {};
};

// Serials count from 1904 here, 1462 days later than usual: 43538 is the day that 45000 stands for
// otherwise.
ValueSettings settings1904() {
    ValueSettings s;
    s.date1904 = true;
    return s;
}
// A column width of 10 turns the thousands commas off: 1234567 stays as it is under a format that
// groups.
ValueSettings noGrouping() {
    ValueSettings s;
    s.col_width = 10;
    return s;
}
// The mode is the number of decimals plus one and overrides the format: 3 makes "2.50" of 2.5, and
// 1 makes "4" of 3.7 under a format with two decimals.
ValueSettings decimalsForced(int mode) {
    ValueSettings s;
    s.xls_colmode = mode;
    return s;
}

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// ValueCase. A failing row is then reported by its name and not as raw bytes.
void PrintTo(const ValueCase& k, std::ostream* os) { *os << k.name; }

class CellValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CellValues, RenderByTheirFormat) {
    const ValueCase& k = GetParam();
    // The closing tag marks the end of the value for the renderer. The string is kept in a
    // variable because only a pointer into it is passed on.
    const std::string value = std::string(k.value) + "</v>";
    const CellValueText out = renderCellValue(value.c_str(), ValueElement::Value, k.format, k.settings);
    // The text is taken by its length and the terminator is checked separately, so a wrong length
    // cannot hide behind a correct C string.
    EXPECT_EQ(std::string(out.text, static_cast<std::size_t>(out.length)), k.text);
    EXPECT_EQ(out.text[out.length], 0);
    const int length = static_cast<int>(k.text.size());
    // The code carries both the alignment and the length: "1.235" as a number gives 9005, "abc" as
    // text gives 1000 + 3 + 1 = 1004. The planes are one more than the length in both cases.
    EXPECT_EQ(out.code, k.number ? 9000 + length : 1000 + length + 1);
    EXPECT_EQ(out.planes, length + 1);
}

// Rounding works on the written digits: 0.12499 gives 0.13 because a 4 followed by two nines
// counts as a half, while 0.12489 gives 0.12. Grouping comes after the carry, so 999.5 becomes
// 1,000. A day's fraction times 24 hours gives the time: 0.75 is 18:00. 0.99999 is 1439.99 minutes
// and rounds to 24:00 without moving to the next day. The era rows come in pairs around a change,
// such as 43585 and 43586, to fix the first day of the new era.
const ValueCase kValueCases[] = {
    {"GeneralRoundsAtThreeDecimals", "1.23456", builtIn(0), "1.235"},
    {"GeneralCarriesIntoTheInteger", "2.9999", builtIn(0), "3"},
    {"GeneralInteger", "12", builtIn(0), "12"},
    {"GeneralDropsTrailingZeros", "2.500", builtIn(0), "2.5"},
    {"GeneralNegative", "-2.5", builtIn(0), "-2.5"},
    {"GeneralWordIsText", "abc", builtIn(0), "abc", false},
    {"GeneralExponentInPlainForm", "1.5E+3", builtIn(0), "1500"},
    {"GeneralTinyExponentRoundsAway", "1E-05", builtIn(0), "0"},
    {"GeneralWithForcedDecimals", "2.5", builtIn(0), "2.50", true, decimalsForced(3)},
    {"PlainInteger", "41.6", builtIn(1), "42"},
    {"TwoDecimalsPadded", "7", builtIn(2), "7.00"},
    {"GroupedTwoDecimals", "1234.5", builtIn(4), "1,234.50"},
    {"GroupedBelowAThousand", "999", builtIn(3), "999"},
    {"GroupedThousand", "1000", builtIn(3), "1,000"},
    {"GroupedMillionNegative", "-1234567", builtIn(3), "-1,234,567"},
    {"GroupingOffInTheCellExport", "1234567", builtIn(3), "1234567", true, noGrouping()},
    {"RoundsDownBelowHalf", "0.12489", builtIn(2), "0.12"},
    {"FourFollowedByTwoNinesRoundsUp", "0.12499", builtIn(2), "0.13"},
    {"CarryOverThePoint", "9.995", builtIn(2), "10.00"},
    {"CarryAddsAGroup", "9999.5", builtIn(3), "10,000"},
    {"CarryToAThousandRegroups", "999.5", builtIn(3), "1,000"},
    {"ForcedNoDecimals", "3.7", builtIn(2), "4", true, decimalsForced(1)},
    {"CustomGroupedDecimal", "1234567.891", custom(549003), "1,234,567.89"},
    {"CustomYen", "1280", custom(548000), "\\1,280"},
    {"CustomDollar", "-5.5", custom(550003), "$-5.50"},
    {"BuiltInAccountingYen", "1200", builtIn(42), "\\1,200"},
    {"PercentHalf", "0.5", builtIn(9), "50%"},
    {"PercentNegative", "-0.05", builtIn(9), "-5%"},
    {"PercentOne", "1", builtIn(9), "100%"},
    {"PercentTwoDecimals", "0.123", builtIn(10), "12.30%"},
    {"PercentCustomOneDecimal", "0.033", custom(9002), "3.3%"},
    {"PercentZeroOneDecimal", "0", custom(9002), "0.0%"},
    {"PercentTinyIsZero", "0.001", builtIn(9), "0%"},
    {"ScientificSmall", "0.000123", builtIn(11), "1.23E-04"},
    {"ScientificLarge", "123456", builtIn(11), "1.23E+05"},
    {"ScientificCarriesTheExponent", "9.996", builtIn(11), "1.00E+01"},
    {"ScientificKeepsItsExponent", "4.5E-7", builtIn(48), "4.5E-07"},
    {"ScientificZero", "0", builtIn(11), "0.00E+00"},
    {"ErrorDivision", "#DIV/0!", builtIn(2), "--"},
    {"ErrorReference", "#REF!", builtIn(0), "--"},
    {"OtherErrorStaysAsWritten", "#N/A", builtIn(2), "#N/A"},
    {"WordUnderANumberFormatIsRightAligned", "abc", builtIn(2), "abc"},
    {"TextFormatKeepsDigits", "00123", builtIn(49), "00123", false},
    {"Date", "45000", builtIn(14), "2023/3/15", false},
    {"Date1904", "43538", builtIn(14), "2023/3/15", false, settings1904()},
    {"DateTimeBuiltIn", "45000.75", builtIn(22), "2023/3/15 18:00", false},
    {"DayMonthYear", "45000", builtIn(15), "15/Mar/23", false},
    {"NegativeSerialIsDayZero", "-5", builtIn(14), "1899/12/30", false},
    {"NoonUnder20", "0.5", builtIn(20), "12:00", false},
    {"EveningAmPm", "0.75", builtIn(18), "6:00 PM", false},
    {"MidnightAmPmIsTwelve", "0", builtIn(19), "12:00:00 AM", false},
    {"MinuteRoundingCarriesIntoTheHour", "0.99999", builtIn(20), "24:00", false},
    {"SecondsFromALongFraction", "0.999988425925926", builtIn(21), "23:59:59", false},
    {"TimeWrittenWithAnExponent", "1.15740740740741E-005", custom(557000), "0:00:01", false},
    {"JapaneseDate", "45000", builtIn(31), "2023\x94\x4E" "3\x8C\x8E" "15\x93\xFA", false},
    {"JapaneseTime", "0.5", builtIn(33), "12\x8E\x9E" "00\x95\xAA" "00\x95\x62", false},
    {"ShowaLastDay", "32515", builtIn(58), "\x8F\xBA\x98\x61" "64\x94\x4E" "1\x8C\x8E" "7\x93\xFA", false},
    {"HeiseiFirstDay", "32516", builtIn(58), "\x95\xBD\x90\xAC" "1\x94\x4E" "1\x8C\x8E" "8\x93\xFA", false},
    {"HeiseiLastDay", "43585", builtIn(58), "\x95\xBD\x90\xAC" "31\x94\x4E" "4\x8C\x8E" "30\x93\xFA", false},
    {"ReiwaFirstDay", "43586", builtIn(58), "\x97\xDF\x98\x61" "1\x94\x4E" "5\x8C\x8E" "1\x93\xFA", false},
    {"ReiwaDotted", "45351", builtIn(57), "R6.2.29", false},
    {"HeiseiDotted", "36891", builtIn(57), "H12.12.31", false},
    {"TaishoFirstDay", "4595", builtIn(57), "T1.7.30", false},
    {"MeijiLastYear", "4500", builtIn(57), "M45.4.26", false},
    {"Year1900HasNoEra", "100", builtIn(58), "XXXX99\x94\x4E" "4\x8C\x8E" "9\x93\xFA", false},
    {"DateBeyondTheCalendarIsANumber", "99999999", builtIn(14), "99999999"},
};

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, CellValues, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& row) { return std::string(row.param.name); });

// Inline strings and texts: entities of the angle brackets decoded, line
// breaks shown as ':', cut at one character less than the entry holds
// without splitting a Shift-JIS pair.
TEST(CellTexts, InlineStringsDecodeBracketsAndCutWholeCharacters) {
    const ValueSettings s;
    // The number format has no effect on inline text. Just the angle bracket entities are decoded,
    // so "&amp;" stays as written, and CR and LF each become a colon, which gives two.
    CellValueText out = renderCellValue("1 &lt; 2 &amp; x\r\ny</t>", ValueElement::InlineText, builtIn(2), s);
    EXPECT_STREQ(out.text, "1 < 2 &amp; x::y");
    EXPECT_EQ(out.code, 1000 + out.length + 1);
    ValueSettings narrow;
    // Room for 5 leaves 4 bytes of text. "ab" and one double-byte character fill them exactly;
    // after "abc" the fourth byte would be half a character, so the text stops at 3.
    narrow.n_char = 5;
    out = renderCellValue("ab\x82\xA0\x82\xA2</t>", ValueElement::InlineText, builtIn(0), narrow);
    EXPECT_STREQ(out.text, "ab\x82\xA0");
    out = renderCellValue("abc\x82\xA0\x82\xA2</t>", ValueElement::InlineText, builtIn(0), narrow);
    EXPECT_STREQ(out.text, "abc");
}

// A long number never outgrows its cell code (9000 + at most 99).
TEST(CellTexts, AHugeNumberStaysWithinTheNumberCodes) {
    ValueSettings wide;
    // The entry is made wide enough for the whole number, 301 digits and 100 commas, so that the
    // limit for numbers is what cuts it and not the entry's size.
    wide.n_char = 510;
    const CellValueText out = renderCellValue("1E+300</v>", ValueElement::Value, builtIn(3), wide);
    EXPECT_EQ(out.length, kNumberChars);
    EXPECT_EQ(out.code, 9000 + kNumberChars);
}

}  // namespace
