// The content-stream number readers: decimals scaled by 100 or 10000 with
// the rounding of the third (fifth) decimal, and the operands read back
// from an operator over names, arrays and line ends.
#include "convert/pdf/pdf_operands.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace {

using namespace convert::pdf;

TEST(PdfOperandsTest, ScaledNumbersKeepTwoOrFourDecimalsAndRound) {
    struct Case {
        std::string_view text;
        bool fine;
        int value;
        int endPos;
    } cases[] = {
        {"12.5 ", false, 1250, 4},
        {"12 ", false, 1200, 2},
        {"12. ", false, 1200, 3},    // a point without decimals scales like none
        {"-.5 ", false, -50, 3},
        {"12.255", false, 1226, 6},  // the third decimal rounds the second up
        {"12.254", false, 1225, 6},
        {"0.12999 ", false, 13, 7},  // digits after the rounding one are skipped
        {"12.5", true, 125000, 4},
        {"1.23456 ", true, 12346, 7},
        {"-3.25Tf", true, -32500, 5},
        {"+5", false, 0, 0},         // a plus sign is no number
        {"7", false, 700, 1},        // the end of the buffer stops the number
        {"99999999999999999999", false, 2147483647, 20},  // a huge value is capped, never overflows
        {"11111111111111111111.9999", true, 2147483647, 25},
    };
    for (const Case& k : cases) {
        int pos = 0;
        EXPECT_EQ(PdfParseScaledNumber(k.text, pos, k.fine), k.value) << k.text;
        EXPECT_EQ(pos, k.endPos) << k.text;
    }
}

TEST(PdfOperandsTest, OperandsAreReadBackFromTheOperator) {
    struct Case {
        std::string_view text;  // the operator is the last byte; its preceding byte is read from
        bool fine;
        std::vector<int> values;
    } cases[] = {
        {"BT 1 0 0 1 72.5 720 Tm", false, {100, 0, 0, 100, 7250, 72000}},
        {"BT 1 0 0 1 72.5 720 Tm", true, {10000, 0, 0, 100, 7250, 72000}},
        {"/F1 12 Tf", false, {1200}},            // the digits of the name are no operand
        {"/F12 9.5 Tf", false, {950}},
        {"[(a)-250(b)] 0 Td", false, {0}},
        {"0 -14.4 Td", false, {0, -1440}},
        {"\n10 20\n30 d", false, {1000, 2000, 3000}},  // a line end separates like a blank
        {"10 20\r\n30 d", false, {1000, 2000}},       // CR LF is two separators: the operands end
        {"10  20 d", false, {1000}},                      // two blanks end the operands
        {"3 4 m", false, {300, 400}},                     // the start of the stream
        {"Q q 1 2 3 4 5 6 7 8 9 10 11 12 cm", false, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
    };
    for (const Case& k : cases) {
        std::array<int, kPdfOperandCount> out;
        out.fill(-1);
        const int beforeOperator = static_cast<int>(k.text.rfind(' '));
        PdfReadOperands(k.text, beforeOperator, out.data(), k.fine);
        std::vector<int> want = k.values;
        want.resize(kPdfOperandCount, 0);
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), want) << k.text;
    }
}

}  // namespace
