/*
 * Stateless helpers for printing: they convert margins to and from packed digits, build the page
 * texts, and read markers, columns and font names from raw bytes. packMargins and unpackMargins
 * must change together, because both fix the place of each digit.
 */
#include "textview/print_settings.h"

#include <algorithm>
#include <cstdio>

namespace textview::print {

namespace {

constexpr char kBlack[] = "\x81\xA1";  // "■"
constexpr char kWhite[] = "\x81\xA0";  // "□"

}  // namespace

// Margins of 25, 15, 12 and 8 mm (top, bottom, left, right) are packed as 201, 100 and 5528; top
// comes back as (5528 / 1000 + 201 / 100 * 10) * 100 = 2500.
Margins unpackMargins(int prspace1, int prspace2, int prspace3) {
    const int p1 = std::max(prspace1, 0), p2 = std::max(prspace2, 0), p3 = std::max(prspace3, 0);
    Margins m;
    m.top = ((p3 / 1000) + (p1 / 100) * 10) * 100;
    m.bottom = ((p1 % 100) * 10 + (p3 % 1000) / 100) * 100;
    m.left = ((p3 % 100) / 10 + (p2 / 100) * 10) * 100;
    m.right = ((p2 % 100) * 10 + p3 % 10) * 100;
    return m;
}

void packMargins(const Margins& m, int* prspace1, int* prspace2, int* prspace3) {
    // The cap keeps the second margin's tens within two digits, so they cannot carry into the
    // first's.
    const auto tens = [](int v) { return std::min(std::max(v, 0) / 1000, 99); };
    const auto rest = [](int v) { return std::max(v, 0) % 1000; };
    *prspace1 = tens(m.top) * 100 + tens(m.bottom);
    *prspace2 = tens(m.left) * 100 + tens(m.right);
    *prspace3 = rest(m.top) * 10 + rest(m.bottom) + rest(m.left) / 10 + rest(m.right) / 100;
}

std::string ExpandPageMark(const std::string& text, int page) {
    const std::size_t at = text.find("&n");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + std::to_string(page) + text.substr(at + 2);
}

// The range is the caller's to check, as stripRow does: 1 gives the bytes 87 40 and 20 gives 87
// 53.
std::string circledNumber(int n) { return std::string{'\x87', static_cast<char>(0x3F + n)}; }

std::string stripRow(int strips, int current, int vertical, bool circle, bool numbers) {
    std::string row;
    for (int h = 0; h < strips; ++h) {
        if (h != current) row += kBlack;
        else if (circle && vertical >= 1 && vertical <= 20) row += circledNumber(vertical);
        else if (numbers && vertical >= 1 && vertical <= 99) row += std::to_string(vertical);
        else row += kWhite;
    }
    return row;
}

std::string gridCounters(int page, int total, int v, int vTotal, int h, int hTotal) {
    char text[96];
    std::snprintf(text, sizeof text, "    %2d /%2d   (V:%d/%d  H:%d/%d)  ", page, total, v, vTotal, h, hTotal);
    return text;
}

// The order of the tests settles overlaps: "`~`" cuts a page because the first test also looks at
// bytes two and three, while "`~~" ends a block before the marker test is reached. Missing bytes
// count as 0.
LineCut lineCut(std::string_view bytes, int line, int sinceBlock) {
    const char c0 = bytes.size() > 0 ? bytes[0] : 0;
    const char c1 = bytes.size() > 1 ? bytes[1] : 0;
    const char c2 = bytes.size() > 2 ? bytes[2] : 0;
    if ((c0 == '~' && (c1 == '`' || c1 == '~')) || (c1 == '~' && c2 == '`')) return LineCut::kPageAfter;
    if (c0 == '`' && c1 == '~') return LineCut::kBlockAfter;
    if (c0 == '!' && ((c1 == '*' && line > 0) || (c1 == '#' && sinceBlock > 2))) return LineCut::kBlockBefore;
    if (c1 == '~' && c2 == '~') return LineCut::kPageMarker;
    return LineCut::kNone;
}

bool showsColumns(std::string_view bytes) {
    bytes = bytes.substr(0, std::min<std::size_t>(bytes.size(), 200));
    int tabs = 0, filled = 0;
    bool fieldFilled = false;
    for (char c : bytes) {
        if (c == '\t') {
            ++tabs;
            filled += fieldFilled ? 1 : 0;
            fieldFilled = false;
        } else if (c != ' ' && c != '\r' && c != '\n') {
            fieldFilled = true;
        }
    }
    // A field counts only when a TAB closes it: "a", "b", "c", an empty field and "d" give 4 tabs
    // and 3 filled, and 6 > 4 passes.
    return (tabs > 3 && filled * 2 > tabs) || (tabs > 1 && filled == tabs);
}

std::string printFace(std::string face) {
    // At most one ending is cut, so a '#' before a bracketed code stays.
    if (face.size() >= 5 && face[face.size() - 5] == '[') face.resize(face.size() - 5);
    else if (!face.empty() && face.back() == '#') face.pop_back();
    return face;
}

}  // namespace textview::print
