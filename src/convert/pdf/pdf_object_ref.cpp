#include "convert/pdf/pdf_object_ref.h"

#include "convert/pdf/pdf_bytes.h"

namespace convert::pdf {
namespace {

constexpr int kRefReach = 50;  // bytes any one step of a reference may span
constexpr int kMaxObjectNumber = 99999;

// The number at `at`: an optional "-" and digits, at most seven bytes
// looked at; -1 when it starts with neither or exceeds 99,999.
int readNumberForward(const Conversion& c, int at) {
    unsigned char b = byteAt(c, at);
    if (!isDigit(b) && b != '-') return -1;
    const bool negative = b == '-';
    long long value = 0;
    for (int i = negative ? 1 : 0; i < 7; ++i) {
        b = byteAt(c, at + i);
        if (!isDigit(b)) break;
        value = value * 10 + (b - '0');
    }
    if (value > kMaxObjectNumber) return -1;
    return static_cast<int>(negative ? -value : value);
}

// Steps back from `at` while `accept` holds, at most kRefReach bytes and
// never before the start.
template <class Accept>
int stepBack(const Conversion& c, int at, Accept accept) {
    for (int n = 0; n < kRefReach && at >= 0 && accept(byteAt(c, at)); ++n) --at;
    return at;
}

// The first byte of the object number of a reference "n g" that ends at
// `at` (a blank or the last digit of g).
int objectNumberStart(const Conversion& c, int at) {
    at = stepBack(c, at, isLineBlank);
    at = stepBack(c, at, isDigit);
    at = stepBack(c, at, isLineBlank);
    at = stepBack(c, at, isDigit);
    return at + 1;
}

int readBackward(const Conversion& c, int at, bool strict) {
    const int start = objectNumberStart(c, at);
    const int number = readNumberForward(c, start);
    if (strict && number >= 0) {
        int end = start;
        while (isDigit(byteAt(c, end))) ++end;
        if (byteAt(c, end) != ' ') return -1;
    }
    return number;
}

int readForward(Conversion& c, int pos) {
    for (int i = pos; i <= pos + kRefReach && i < c.read_size; ++i) {
        const unsigned char b = byteAt(c, i);
        if (b == ' ' && byteAt(c, i + 1) == 'R') {
            c.read_pos = i + 2;
            return readBackward(c, i, false);
        }
        if (b == '[') return kRefArray;
        if (b == '<') {
            if (byteAt(c, i + 1) != '<') return 0;
            c.read_pos = i + 2;
            return kRefDictionary;
        }
        if (b == ']' || (b == '/' && i > pos)) return 0;
    }
    return 0;
}

int readBackwardFrom(Conversion& c, int pos) {
    for (int i = pos; i >= 0 && i > pos - kRefReach; --i) {
        const unsigned char b = byteAt(c, i);
        if (b == 'R') {
            const int start = objectNumberStart(c, i - 1);
            c.read_pos = start - 1;
            return readNumberForward(c, start);
        }
        if (b == '[' || b == '<') return 0;
    }
    return 0;
}

int readValue(const Conversion& c, int pos) {
    int at = pos;
    for (int n = 0; n < kRefReach && !isLineBlank(byteAt(c, at)) && at < c.read_size; ++n) ++at;
    for (int n = 0; n < kRefReach && isLineBlank(byteAt(c, at)); ++n) ++at;
    return readNumberForward(c, at);
}

}  // namespace

int PdfReadObjectRef(Conversion& c, int pos, int mode) {
    if (pos < 0 || pos >= c.read_size) return 0;
    switch (mode) {
        case kRefForward: return readForward(c, pos);
        case kRefBackward: return readBackwardFrom(c, pos);
        case kRefAtEnd: return readBackward(c, pos, false);
        case kRefStrictEnd: return readBackward(c, pos, true);
        default: return readValue(c, pos);
    }
}

int PdfReadObjectRefList(Conversion& c, int* out) {
    constexpr int kLast = 1999;
    int at = c.read_pos;
    for (int n = 0; n < kRefReach && byteAt(c, at) < '!' && at < c.read_size; ++n) ++at;
    const unsigned char first = byteAt(c, at);
    c.read_pos = at + 1;
    out[0] = 0;
    out[1] = 0;
    if (first == '[' || (first == '<' && byteAt(c, at + 1) == '<')) {
        if (first == '<') ++c.read_pos;
        int count = 0;
        while (count < kLast) {
            const int r = PdfReadObjectRef(c, c.read_pos, kRefForward);
            if (r <= 0) break;
            out[++count] = r;
        }
        out[0] = count == kLast ? kLast - 1 : count;
    } else {
        out[1] = PdfReadObjectRef(c, c.read_pos - 1, kRefForward);
        out[0] = 1;
    }
    return out[1];
}

// "-" negates; ".5" is 50 and ".25" 25; one to three integer digits keep
// two decimals exactly (12.34 is 1,234); four digits drop the decimals
// (1234.5 is 123,400); a fifth digit multiplies by ten without adding
// itself (12345 is 1,234,000), and later digits are ignored.
int PdfParseFixed100(const char* buf, int pos, int size) {
    auto at = [&](int i) -> unsigned char {
        return i >= 0 && i < size ? static_cast<unsigned char>(buf[i]) : 0;
    };
    int sign = 1;
    if (at(pos) == '-') sign = -1, ++pos;
    int value = 0;
    int digits = 0;
    while (isDigit(at(pos)) && digits < 5) {
        value = digits < 4 ? value * 10 + (at(pos) - '0') : value * 10;
        ++digits, ++pos;
    }
    while (isDigit(at(pos))) ++pos;
    if (digits >= 4) return sign * value * 100;
    int hundredths = 0;
    if (at(pos) == '.' && isDigit(at(pos + 1))) {
        hundredths = (at(pos + 1) - '0') * 10;
        if (isDigit(at(pos + 2))) hundredths += at(pos + 2) - '0';
    }
    return sign * (value * 100 + hundredths);
}

}  // namespace convert::pdf
