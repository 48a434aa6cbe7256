#include "convert/pdf/pdf_font_differences.h"

#include "convert/pdf/pdf_bytes.h"

#include <algorithm>
#include <string_view>

namespace convert::pdf {
namespace {

constexpr int kDictionaryReach = 500;

// A glyph name longer than one character, by its first characters; the
// names sharing a prefix are told apart by the characters after it.
unsigned char glyphChar(std::string_view n) {
    auto has = [&](std::string_view p) { return n.starts_with(p); };
    auto is = [&](std::size_t from, std::string_view s) { return n.size() >= from + s.size() && n.substr(from, s.size()) == s; };
    struct Prefix {
        std::string_view name;
        unsigned char ch;
    };
    static constexpr Prefix kPlain[] = {
        {"spac", ' '}, {"zero", '0'}, {"one", '1'}, {"two", '2'}, {"thre", '3'}, {"four", '4'}, {"five", '5'},
        {"six", '6'}, {"seve", '7'}, {"eigh", '8'}, {"nine", '9'}, {"aste", '*'}, {"bar", '|'}, {"tild", '~'},
        {"less", '<'}, {"grea", '>'}, {"regi", 'R'}, {"copy", 'C'}, {"acut", '`'}, {"ampe", '&'}, {"at", '@'},
        {"colo", ':'}, {"comm", ','}, {"doll", '$'}, {"equa", '='}, {"excl", '!'}, {"hyph", '-'}, {"minu", '-'},
        {"numb", '#'}, {"peri", '.'}, {"perc", '%'}, {"plus", '+'}, {"ques", '?'}, {"semi", ';'}, {"slas", '/'},
        {"unde", '_'}, {"yen", 0x5C},
    };
    for (const Prefix& p : kPlain) {
        if (has(p.name)) return p.ch;
    }
    if (has("pare")) return is(5, "lef") ? '(' : ')';
    if (has("brac") && is(4, "k")) return is(7, "le") ? '[' : is(7, "ri") ? ']' : 0;
    if (has("brac") && is(4, "e")) return is(7, "ft") ? '{' : is(7, "gh") ? '}' : 0;
    if (has("quot")) return is(5, "dbl") ? '"' : '\'';
    if (has("asci")) return is(5, "ci") ? '^' : '~';
    if (n.size() >= 4 && n[0] == 'e' && n.substr(2, 2) == "da") return '-';  // endash, emdash
    return 0;
}

bool endsGlyphName(unsigned char b) { return b == '/' || b == ']' || b <= 0x20 || b == '>' || b == '['; }

// The name after the '/' or blank at `at` stored at `code` when known and
// not followed by a blank.
void storeName(const Conversion& c, int at, int code, std::uint16_t* table) {
    int end = at + 1;
    while (end < at + 1 + 32 && !endsGlyphName(byteAt(c, end))) ++end;
    if (end == at + 1 || byteAt(c, end) <= 0x20) return;
    const std::string_view name(c.in_buf.data() + at + 1, static_cast<std::size_t>(end - at - 1));
    const unsigned char ch = name.size() == 1 ? static_cast<unsigned char>(name[0]) : glyphChar(name);
    if (ch != 0) table[code] = ch;
}

// Where the "1/" that opens the array stands: right after its '[' or
// one or two bytes on; 0 when it does not.
int codeOneAt(const Conversion& c, int bracket) {
    for (int skip = 1; skip <= 3; ++skip) {
        if (bytesAre(c, bracket + skip, "1/")) return bracket + skip;
    }
    return 0;
}

}  // namespace

int PdfReadDifferences(const Conversion& c, int offset, std::uint16_t* table) {
    enum { before, inEncoding, inDifferences, inArray } state = before;
    int code = 0;
    const int end = std::min(offset + kDictionaryReach, c.read_size);
    for (int at = offset; at < end; ++at) {
        const unsigned char b = byteAt(c, at);
        if (state == before && bytesAre(c, at, "Encod")) {
            state = inEncoding;
        } else if (state == inEncoding && bytesAre(c, at, "Diffe")) {
            state = inDifferences;
            for (int k = 0; k < kPdfDifferencesCodes; ++k) table[k] = static_cast<std::uint16_t>(k < 32 ? 0 : k);
        } else if (state == inDifferences && b == '[' && codeOneAt(c, at) > 0) {
            state = inArray;
            code = 0;
            at = codeOneAt(c, at);  // blanks before the 1 are no codes
        } else if (state == inArray) {
            if (b == ']') break;
            if (b != '/' && b != ' ') continue;
            if (++code >= kPdfDifferencesCodes) break;
            storeName(c, at, code, table);
        }
    }
    return 1;
}

}  // namespace convert::pdf
