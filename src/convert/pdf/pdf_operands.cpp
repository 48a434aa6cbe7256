#include "convert/pdf/pdf_operands.h"

#include "convert/pdf/pdf_bytes.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace convert::pdf {
namespace {

// Integer digits beyond this are read but no longer grow the value, so
// a run of thousands of digits, and the four decimals after it, cannot
// overflow.
constexpr std::int64_t kValueCap = std::int64_t{1} << 40;

bool isOperandByte(unsigned char b) { return isDigit(b) || b == '-' || b == '.' || b <= 0x20; }
bool isNumberStart(unsigned char b) { return isDigit(b) || b == '-' || b == '.'; }

// Where the operands before the operator at `pos` begin.
int operandsStart(std::string_view buf, int pos) {
    int p = std::min(pos, static_cast<int>(buf.size()) - 1);
    while (p >= 0 && isOperandByte(byteOf(buf, p))) --p;
    if (p < 0) return 0;
    int start = p + 1;
    if (byteOf(buf, p) != '[') {
        while (isDigit(byteOf(buf, start))) ++start;
    }
    return start;
}

}  // namespace

int PdfParseScaledNumber(std::string_view buf, int& pos, bool fine) {
    const int keep = fine ? 4 : 2;
    bool negative = false;
    if (byteOf(buf, pos) == '-') negative = true, ++pos;
    std::int64_t value = 0;
    bool point = false;
    int decimals = 0;  // decimals kept; keep + 1 once the rounding digit was read
    for (;; ++pos) {
        const unsigned char b = byteOf(buf, pos);
        if (b == '.' && !point) {
            point = true;
        } else if (!isDigit(b)) {
            break;
        } else if (!point) {
            if (value < kValueCap) value = value * 10 + (b - '0');
        } else if (decimals < keep) {
            value = value * 10 + (b - '0');
            ++decimals;
        } else if (decimals == keep) {
            if (b >= '5') ++value;
            ++decimals;
        }
    }
    for (int d = std::min(decimals, keep); d < keep; ++d) value *= 10;
    value = std::min<std::int64_t>(value, INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

void PdfReadOperands(std::string_view buf, int pos, int out[kPdfOperandCount], bool fine) {
    std::fill(out, out + kPdfOperandCount, 0);
    int p = operandsStart(buf, pos);
    while (p < static_cast<int>(buf.size()) && byteOf(buf, p) <= 0x20) ++p;
    for (int i = 0; i < kPdfOperandCount && isNumberStart(byteOf(buf, p)); ++i) {
        out[i] = PdfParseScaledNumber(buf, p, fine && i < 2);
        if (p < static_cast<int>(buf.size()) && byteOf(buf, p) <= 0x20) ++p;
    }
}

}  // namespace convert::pdf
