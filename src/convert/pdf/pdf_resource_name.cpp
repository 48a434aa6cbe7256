#include "convert/pdf/pdf_resource_name.h"

#include "convert/pdf/pdf_bytes.h"

#include <cstdint>

namespace convert::pdf {
namespace {

constexpr int kSlashReach = 10;    // bytes searched for the '/' of a slashed name
constexpr int kNumberReach = 32;   // bytes searched for the first digit of a name's number
constexpr std::int64_t kNumberCap = 100000000;  // digits beyond this no longer grow an unreduced number

bool isLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool isAlnum(unsigned char b) { return isDigit(b) || isLetter(b); }
bool isPrefixByte(unsigned char b) { return b >= 0x40 && b <= 0x7B; }
unsigned char lower(unsigned char b) { return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b; }

// The value of a name character in a two-character name's id.
int shortValue(unsigned char b) { return isDigit(b) ? b - 47 : b <= 'Z' ? b - 54 : b - 61; }

// The first four characters of a name; C?_ names (C2_0) skip the '_'.
struct NameHead {
    unsigned char c[4];
    int length;  // the prefix: c0 and the bytes 0x40-0x7B after it
};

NameHead readHead(std::string_view buf, int pos) {
    NameHead h{{byteOf(buf, pos), byteOf(buf, pos + 1), byteOf(buf, pos + 2), byteOf(buf, pos + 3)}, 1};
    if (h.c[0] == 'C' && h.c[2] == '_') {
        h.c[2] = byteOf(buf, pos + 3);
        h.c[3] = byteOf(buf, pos + 4);
    }
    while (h.length < 6 && isPrefixByte(byteOf(buf, pos + h.length))) ++h.length;
    return h;
}

constexpr int kRefused = -1;  // colour spaces and graphics states: no resource id

// The rule of the name's first characters: the kind and where its number
// starts, or an id given by the characters themselves.
struct Rule {
    int kind = kNameNone;
    int numberAt = 0;
    int id = 0;  // set for one- and two-character names
};

Rule ruleOf(const NameHead& h, int pos, bool objectAsked) {
    const unsigned char a = lower(h.c[0]), b = lower(h.c[1]), c2 = h.c[2];
    if ((a == 'c' || a == 'g') && b == 's') return {kRefused};
    if (a == 'i' && b == 'm' && (isDigit(c2) || c2 == 'g' || c2 == 'a'))
        return {kNameImage, pos + (isDigit(c2) ? 2 : c2 == 'g' ? 3 : 5)};
    if (!objectAsked && a == 'o' && b == 'b' && (isDigit(c2) || c2 == 'j')) return {kNameImage, pos + (c2 == 'j' ? 3 : 2)};
    if (!objectAsked && a == 'p' && b == 'a' && (c2 == 'G' || c2 == 'g')) return {kNameImage, pos + 3};
    if (isAlnum(a) && h.c[1] <= 0x20) {
        const unsigned char c0 = h.c[0];
        return {kNameImage, pos + 1, c0 + (isDigit(c0) ? 7353 : c0 <= 'Z' ? 7346 : 7339)};
    }
    if (isAlnum(a) && isLetter(b) && c2 <= 0x20) return {kNameImage, pos + 2, 7490 + 40 * shortValue(h.c[0]) + shortValue(h.c[1])};
    if (isDigit(a) && isDigit(b)) return {kNameImage, pos};
    if (a == 'f' && b == 'm' && isDigit(c2)) return {kNameForm, pos + 2};
    if (a == 'f' && isDigit(b)) return {kNameFont, pos + 1};
    if (a == 't' && b == 't') return {kNameTrueType, pos + 2};
    if (a == 'r' && isDigit(b) && (isDigit(c2) || c2 <= 0x20)) return {kNameObject, pos + 1};
    return {};
}

bool prefixMatches(const std::array<char, 4>& slot, const NameHead& h) {
    if (static_cast<unsigned char>(slot[0]) != h.c[0]) return false;
    for (int i = 1; i < 4; ++i) {
        const unsigned char ch = h.c[i];
        if (!isDigit(ch) && !isNumberJoin(ch) && ch > 0x20 && ch != static_cast<unsigned char>(slot[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

// The kind of a learned prefix: the slot that matches, or the first free
// one, which learns the name's prefix; kNameNone when all are taken.
int learnedKind(PdfFonts& fonts, const NameHead& h) {
    for (int s = 0; s < kPdfPrefixSlots; ++s) {
        std::array<char, 4>& slot = fonts.res_prefix[static_cast<std::size_t>(s)];
        if (slot[0] == 0) {
            for (int i = 0; i < 4; ++i) slot[static_cast<std::size_t>(i)] = i < h.length ? static_cast<char>(h.c[i]) : '\0';
            return kNameLearned + s;
        }
        if (prefixMatches(slot, h)) return kNameLearned + s;
    }
    return kNameNone;
}

// The name's number plus 1 (its digits, joiners between them skipped), pos
// past the byte that ended it; 0 for none or a number ended by '+'.
int readNumber(std::string_view buf, int& pos, int from, bool reduce) {
    int p = from;
    while (p < from + kNumberReach && byteOf(buf, p) > 0x20 && !isDigit(byteOf(buf, p))) ++p;
    if (!isDigit(byteOf(buf, p))) return 0;
    // A reduced number is kept modulo 49152 as it grows, which leaves
    // its final remainder unchanged.
    std::int64_t value = 0;
    bool reduced = false;
    for (; isDigit(byteOf(buf, p)) || (isNumberJoin(byteOf(buf, p)) && isDigit(byteOf(buf, p + 1))); ++p) {
        if (isNumberJoin(byteOf(buf, p))) continue;
        value = value * 10 + (byteOf(buf, p) - '0');
        if (reduce && value > kPdfMaxObjects) {
            value %= kPdfMaxObjects;
            reduced = true;
        } else if (value > kNumberCap) {
            value = kNumberCap;
        }
    }
    pos = p + 1;
    if (byteOf(buf, p) == '+') return 0;
    if (reduced) value %= kPdfMaxObjects;
    return static_cast<int>(value) + 1;
}

int idOf(int kind, int number) {
    if (kind == kNameImage) return number < 10000 ? number : 0;
    if (kind == kNameObject) return number + 10000;
    return number + 1000 * kind + 9000;
}

}  // namespace

int PdfParseResourceName(PdfFonts& fonts, std::string_view buf, int& pos, int& kind, int mode) {
    const int size = static_cast<int>(buf.size());
    while (pos < size && byteOf(buf, pos) < 0x21) ++pos;
    if (mode == kNameSlashed) {
        int p = pos - 1;
        while (p < pos - 1 + kSlashReach && byteOf(buf, p) != '/' && byteOf(buf, p) != '>') ++p;
        if (p == pos - 1 + kSlashReach || byteOf(buf, p) != '/') return 0;
        pos = p + 1;
    }
    const bool objectAsked = kind == kNameFont;
    const NameHead h = readHead(buf, pos);
    if (!((h.length <= 5 && isDigit(byteOf(buf, pos + h.length))) || h.length <= 2)) return 0;
    Rule rule = ruleOf(h, pos, objectAsked);
    if (objectAsked && (rule.kind == kNameImage || rule.kind == kNameForm)) rule.kind = kNameObject;
    if (rule.kind == kRefused) return 0;
    if (rule.id != 0) {
        kind = rule.kind;
        pos = rule.numberAt;
        return rule.id;
    }
    if (rule.kind == kNameNone) {
        rule.kind = learnedKind(fonts, h);
        rule.numberAt = pos + h.length;
    }
    kind = rule.kind;
    if (kind == kNameNone) return 0;
    const int number = readNumber(buf, pos, rule.numberAt, kind != kNameObject || mode == kNameSlashed);
    return number == 0 ? 0 : idOf(kind, number);
}

int PdfReadResourceNameAt(Conversion& c, int pos, int mode) {
    int kind = mode;
    int at = pos;
    const int id = PdfParseResourceName(c.pdf.fonts, c.in_buf, at, kind, kNameSlashed);
    if (mode == kNameSlashed || mode == kNameFont) c.read_pos = at;
    return id > kPdfResourceSlots ? 0 : id;
}

}  // namespace convert::pdf
