#include "convert/char_convert.h"

#include "codecs/text/code_point_sjis.h"
#include "codecs/text/jis_decode.h"

#include <array>
#include <cstddef>

namespace convert {
namespace {

// FoldWesternChar of 0x80-0xBF (code page 1252's punctuation and signs).
constexpr std::array<unsigned char, 64> kWesternPunctuation = {
    0x43, 0x20, 0x2C, 0x66, 0x22, 0x2E, 0x2B, 0x23, 0x5E, 0x25, 0x53, 0x3C, 0x43, 0x20, 0x5A, 0x20,
    0x20, 0x27, 0x27, 0x22, 0x22, 0x2A, 0x2D, 0x2D, 0x7E, 0x40, 0x73, 0x3E, 0x63, 0x20, 0x7A, 0x59,
    0x20, 0x69, 0x63, 0x4C, 0x6F, 0x5C, 0x7C, 0x53, 0x22, 0x43, 0x61, 0x3C, 0x20, 0x2D, 0x52, 0x7E,
    0x60, 0x2B, 0x32, 0x33, 0x27, 0x75, 0x71, 0x2A, 0x2C, 0x31, 0x30, 0x3E, 0x20, 0x20, 0x20, 0x3F,
};
// FoldWesternChar of 0xC0-0xFF (the accented letters without their accents).
constexpr char kWesternLetters[] = "AAAAAAACEEEEIIIIDNOOOOOXOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
// 64 letters and the terminating zero, so the index c - 0xC0 (0 to 63) in FoldWesternChar stays on
// a letter.
static_assert(sizeof kWesternLetters == 65);

// Code 0, which jisToSjis returns for an invalid pair, comes out as 0 0.
void putCode(unsigned code, unsigned char* first, unsigned char* second) {
    *first = static_cast<unsigned char>(code >> 8);
    *second = static_cast<unsigned char>(code & 0xFF);
}

// The Unicode symbols with a Shift-JIS stand-in of two bytes.
struct SymbolStandIn {
    std::uint32_t cp;
    unsigned sjis;
};
constexpr SymbolStandIn kSymbolStandIns[] = {
    {0x2014, 0x815C}, {0x2022, 0x8145}, {0x2126, 0x83B6}, {0x2264, 0x8185}, {0x2265, 0x8186},
    {0x25CA, 0x819E}, {0x2611, 0x838C}, {0x2666, 0x819F}, {0x2714, 0x838C}, {0x22C5, 0x8145},
    {0x2217, 0x8196}, {0x21D0, 0x81A9}, {0x21D1, 0x81AA}, {0x21D3, 0x81AB}, {0x2194, 0x81CC},
    {0x220F, 0x8481}, {0x03D5, 0x83B3}, {0xFB01, 'f' << 8 | 'i'}, {0xFB02, 'f' << 8 | 'l'},
};
// UnicodeSymbolToSjis also uses this value as its "nothing found yet" mark, so no entry of
// kSymbolStandIns may map to it.
constexpr unsigned kBoxMark = 0x81A1;

// --- the Adobe-Japan1 tables

struct CidRow {
    int cid;
    unsigned sjis;
};

// Symbols, kana, Greek and Cyrillic, before the kanji block.
constexpr CidRow kRowsBeforeKanji[] = {
    {422, 0x8640}, {485, 0x8680}, {503, 0x8693}, {633, 0x8140}, {696, 0x8180}, {749, 0x81C8},  {756, 0x81DA},
    {761, 0x8791}, {762, 0x8790}, {768, 0x879A}, {769, 0x8792}, {771, 0x81F0}, {779, 0x81FC},  {780, 0x824F},
    {790, 0x8260}, {816, 0x8281}, {842, 0x829F}, {925, 0x8340}, {988, 0x8380}, {1011, 0x839F}, {1035, 0x83BF},
    {1059, 0x8440}, {1092, 0x8470}, {1107, 0x8480}, {1125, 0x889F},
};
// Lead byte 0x98 splits the two kanji levels.
constexpr CidRow kRowsOfLead98[] = {{4039, 0x9840}, {4090, 0x989F}, {4102, 0x98AB}};
// Box drawing, the NEC row 13 signs, and the vertical forms after the kanji.
constexpr CidRow kRowsAfterKanji[] = {
    {7477, 0xEAA2}, {7479, 0x849F}, {7480, 0x84AA}, {7481, 0x84A0}, {7482, 0x84AB}, {7491, 0x84A1}, {7494, 0x84AC},
    {7495, 0x84A2}, {7498, 0x84AD}, {7499, 0x84A4}, {7502, 0x84AF}, {7503, 0x84A3}, {7506, 0x84AE}, {7507, 0x84A5},
    {7508, 0x84BA}, {7511, 0x84B5}, {7514, 0x84B0}, {7515, 0x84A7}, {7516, 0x84BC}, {7519, 0x84B7}, {7522, 0x84B2},
    {7523, 0x84A6}, {7526, 0x84B6}, {7527, 0x84BB}, {7530, 0x84B1}, {7531, 0x84A8}, {7534, 0x84B8}, {7535, 0x84BD},
    {7538, 0x84B3}, {7539, 0x84A9}, {7542, 0x84B9}, {7545, 0x84BE}, {7554, 0x84B4}, {7555, 0x8740}, {7585, 0x875F},
    {7608, 0x8780}, {7624, 0x8793}, {7631, 0x879B}, {7632, 0x879C}, {7887, 0x8141}, {7889, 0x8150}, {7891, 0x815B},
    {7894, 0x8160}, {7899, 0x8169}, {7917, 0x8181}, {7918, 0x829F}, {7919, 0x82A1}, {7920, 0x82A3}, {7921, 0x82A5},
    {7922, 0x82A7}, {7923, 0x82C1}, {7924, 0x82E1}, {7925, 0x82E3}, {7926, 0x82E5}, {7927, 0x82EC}, {7928, 0x8340},
    {7929, 0x8342}, {7930, 0x8344}, {7931, 0x8346}, {7932, 0x8348}, {7933, 0x8362}, {7934, 0x8383}, {7935, 0x8385},
    {7936, 0x8387}, {7937, 0x838E}, {7938, 0x8395}, {7940, 0x875F}, {7956, 0x8780}, {7958, 0x8782},
};
// The trail bytes after 0x81 of CIDs 98 to 139; 0 for 112, 113, 121, 139.
constexpr unsigned char kCidSymbolTrails[42] = {
    0x65, 0x62, 0x60, 0x49, 0x91, 0x92, 0x5E, 0xE7, 0x98, 0x5A, 0x67, 0x73, 0x71, 0x72, 0x00, 0x00, 0x5D, 0xF5, 0xF6, 0x45, 0xF7,
    0x9C, 0x43, 0x00, 0x68, 0x74, 0x63, 0xF1, 0x48, 0x4C, 0x4F, 0x50, 0x4D, 0x4D, 0x4E, 0x4B, 0x43, 0x56, 0x43, 0x4D, 0x5C, 0x00,
};
// Must stay at or above the number of rows BuildCidToSjisTable adds, now 163; a row past this
// index would be ignored.
constexpr int kCidRowsScanned = 199;

// Appends rows in call order. It does not clear the arrays, so they must be zero on entry for
// rowCodeOfCid to pass over the unused rows.
class RowWriter {
public:
    RowWriter(int* start, int* sjis) : m_start(start), m_sjis(sjis) {}
    void add(int cid, unsigned code) {
        // Rows beyond the arrays are dropped silently.
        if (m_next >= kCidRows) return;
        m_start[m_next] = cid;
        m_sjis[m_next] = static_cast<int>(code);
        ++m_next;
    }
    template <std::size_t N> void add(const CidRow (&rows)[N]) {
        for (const CidRow& row : rows) add(row.cid, row.sjis);
    }
    // A kanji lead byte's two rows: its trail bytes 0x40-0x7E, then 0x80-0xFC.
    void addKanjiLead(int firstCid, unsigned lead) {
        add(firstCid, lead << 8 | 0x40);
        // The first row covers 63 trail bytes; 0x7F is no trail byte, so CID counting goes on at
        // 0x80. For lead 0x89, CID 1281 is 0x897E and CID 1282 is 0x8980.
        add(firstCid + 63, lead << 8 | 0x80);
    }

private:
    int* m_start;
    int* m_sjis;
    // Index 0 stays free because rowCodeOfCid takes row 0 to mean that no row matched.
    int m_next = 1;
};

// The extension kanji of lead bytes 0xFA-0xFC: first CID, last CID, first code.
struct ExtensionRange {
    int first;
    int last;
    unsigned sjis;
};
// Both ends are inclusive. Ranges break at trail byte 0x7F so that a plain offset works: CID 8393
// gives 0xFA5C + 34 = 0xFA7E, and 8394 starts anew at 0xFA80.
constexpr ExtensionRange kExtensionKanji[] = {
    {8359, 8393, 0xFA5C}, {8394, 8517, 0xFA80}, {8518, 8580, 0xFB40}, {8581, 8705, 0xFB80}, {8706, 8718, 0xFC40},
};

void putOneByte(unsigned char* hi, unsigned char* lo, unsigned char byte) {
    *hi = byte;
    *lo = 0;
}

// CIDs 140-229: the few Latin signs with a Shift-JIS form; '?' for the rest.
void latinSign(int cid, unsigned char* hi, unsigned char* lo) {
    switch (cid) {
    case 151: return putCode(0x815D, hi, lo);
    case 152: return putOneByte(hi, lo, 'c');
    case 154: return putOneByte(hi, lo, 'R');
    case 155: return putCode(0x814B, hi, lo);
    case 156: return putCode(0x817D, hi, lo);
    case 215: return putCode(0x8180, hi, lo);
    default: return putOneByte(hi, lo, '?');
    }
}

// `cid` must lie in 98 to 139, since it indexes `sym` directly. CID 98 reads trail 0x65 and gives
// 0x8165.
void symbolOfCid(int cid, unsigned char* hi, unsigned char* lo, const unsigned char* sym) {
    if (const unsigned char trail = sym[cid - 98]; trail != 0) return putCode(0x8100 | trail, hi, lo);
    switch (cid) {
    // Two one-byte characters fill the pair here, so a nonzero `lo` does not prove that `hi` is a
    // lead byte.
    case 112: return putCode('f' << 8 | 'i', hi, lo);
    case 113: return putCode('f' << 8 | 'l', hi, lo);
    case 121: return putCode(',' << 8 | ',', hi, lo);
    default: return putOneByte(hi, lo, 0xA5);
    }
}

void rowCodeOfCid(int cid, unsigned char* hi, unsigned char* lo, const int* start, const int* sjis) {
    int row = 0;
    // The last match wins, which is the nearest start at or below `cid` only because the rows
    // ascend by CID. Unused rows hold start 0 and would match everything, hence the test on
    // `sjis`. CID 843 finds the row at 842 (0x829F) and gives 0x82A0.
    for (int i = 1; i <= kCidRowsScanned && i < kCidRows; ++i)
        if (sjis[i] != 0 && start[i] <= cid) row = i;
    const unsigned code = row == 0 ? kBoxMark : static_cast<unsigned>(sjis[row] + (cid - start[row]));
    // Two rows run on past their lead byte's trail bytes (CIDs 609-632 and
    // 7729-7886): what falls on no trail byte gets the box rather than a
    // broken pair, whose lone lead byte would swallow the next character.
    const unsigned trail = code & 0xFF;
    // CID 609, for example, is 106 past the row at 503: 0x8693 + 106 = 0x86FD, whose trail is too
    // high, so the box is written.
    putCode(trail >= 0x40 && trail <= 0xFC && trail != 0x7F ? code : kBoxMark, hi, lo);
}

}  // namespace

unsigned char FoldWesternChar(int ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0xC0) return static_cast<unsigned char>(kWesternLetters[c - 0xC0]);
    if (c >= 0x80) return kWesternPunctuation[c - 0x80];
    switch (c) {
    case 0x13: return '#';
    case 0x14: return '[';
    case 0x15: return ']';
    case 0x0B: return 0x0D;
    default: return c >= 0x02 && c <= 0x06 ? '\'' : c;
    }
}

int ConvertCharToSjis(unsigned char c1, unsigned char c2, unsigned char c3, int code, int guard, bool sjisFixed,
                      unsigned char out[2]) {
    // This branch precedes the `guard` test, so `guard` limits only the pair conversion below.
    // With code 5, a first byte of 0xC0 or above is thus read as UTF-8 and only 0xA1-0xBF can
    // reach the EUC-JP path.
    if (c1 >= 0xC0 && (code == 1 || code == 5) && !sjisFixed) {
        const bool threeBytes = c1 >= 0xE0;
        // The bytes E3 81 82 give 0x3042. In the two-byte form the mask 0x3F suffices because bit
        // 0x20 is clear in 0xC0-0xDF: C3 A9 gives 0xE9.
        const std::uint32_t cp = threeBytes ? ((c1 & 0x0Fu) << 12) | ((c2 & 0x3Fu) << 6) | (c3 & 0x3Fu)
                                            : ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
        // The system code page's default character for what CP932 lacks.
        const std::uint16_t sjis = cp == 0 ? 0 : codecs::text::sjisOfCodePoint(cp);
        if (sjis > 0xFF) putCode(sjis, &out[0], &out[1]);
        else putOneByte(&out[0], &out[1], cp == 0 ? 0 : sjis != 0 ? static_cast<unsigned char>(sjis) : '?');
        return threeBytes ? 2 : 1;
    }
    const bool sevenBit = code == 2 || code == 3;
    if (sjisFixed || guard >= 30) return 0;
    // Seven-bit pairs skip this range test because their bytes lie below 0xA1.
    if (!sevenBit && (c1 < 0xA1 || c2 < 0xA0)) return 0;
    // Clearing the high bits turns an EUC-JP pair into the JIS pair jisToSjis expects: A4 A2
    // becomes 24 22, then 0x82A0.
    if (code == 0 || code >= 5) {
        c1 = static_cast<unsigned char>(c1 - 0x80);
        c2 = static_cast<unsigned char>(c2 - 0x80);
    }
    putCode(codecs::text::jisToSjis(c1, c2), &out[0], &out[1]);
    // Also returned for an invalid pair, after 0 0 was written, so the caller still skips the
    // second byte.
    return 1;
}

int UnicodeSymbolToSjis(std::uint32_t cp, unsigned char* first, unsigned char* second) {
    const auto oneByte = [&](unsigned char c) {
        putOneByte(first, second, c);
        return 1;
    };
    if (cp >= 0x2000 && cp <= 0x200F) return oneByte(' ');
    if (cp == 0x2013 || cp == 0x2212) return oneByte('-');
    unsigned code = kBoxMark;
    for (const SymbolStandIn& s : kSymbolStandIns)
        if (s.cp == cp) code = s.sjis;
    // Private-use code points, where symbol fonts often place their glyphs, get a mark of their
    // own; the Braille patterns below become a blank.
    if (code == kBoxMark && cp >= 0xE000 && cp <= 0xF8FF) code = 0x81A0;
    if (code == kBoxMark && cp >= 0x2800 && cp <= 0x28FF) return oneByte(' ');
    putCode(code, first, second);
    return 2;
}

// Rows must be added in ascending CID order, which rowCodeOfCid's search relies on. Only the first
// 42 entries of `sym` are written.
void BuildCidToSjisTable(int start[kCidRows], int sjis[kCidRows], unsigned char sym[kCidSymbols]) {
    for (std::size_t i = 0; i < sizeof kCidSymbolTrails; ++i) sym[i] = kCidSymbolTrails[i];
    RowWriter rows(start, sjis);
    rows.add(kRowsBeforeKanji);
    // A lead byte holds 188 characters (63 + 125), so lead 0x8A starts at CID 1407.
    for (unsigned lead = 0x89; lead <= 0x97; ++lead) rows.addKanjiLead(1219 + 188 * static_cast<int>(lead - 0x89), lead);
    rows.add(kRowsOfLead98);
    int k = 0;
    // Lead bytes jump from 0x9F to 0xE0, as 0xA0-0xDF are not leads, while `k` counts on without a
    // gap: 0x9F starts at CID 5312 and 0xE0 at 5500.
    for (unsigned lead = 0x99; lead <= 0xEA; lead = lead == 0x9F ? 0xE0 : lead + 1) rows.addKanjiLead(4184 + 188 * k++, lead);
    rows.add(kRowsAfterKanji);
}

void CidToSjis(unsigned char* hi, unsigned char* lo, const int start[kCidRows], const int sjis[kCidRows],
               const unsigned char sym[kCidSymbols]) {
    // Read before any write, because `hi` and `lo` are also the output. The tests below run
    // upward, each relying on the earlier ones having taken the smaller CIDs.
    const int cid = *hi * 256 + *lo;
    if (cid == 0) return putOneByte(hi, lo, ' ');
    // CID 34 gives 65, 'A'.
    if (cid <= 96) return putOneByte(hi, lo, static_cast<unsigned char>(cid + 31));
    if (cid == 97) return putOneByte(hi, lo, '?');
    if (cid <= 139) return symbolOfCid(cid, hi, lo, sym);
    if (cid <= 229) return latinSign(cid, hi, lo);
    if (cid <= 326) return putOneByte(hi, lo, static_cast<unsigned char>(cid - 199));
    // CIDs 327 to 389 become the half-width kana bytes 0xA1 to 0xDF.
    if (cid <= 389) return putOneByte(hi, lo, static_cast<unsigned char>(cid - 166));
    if (cid <= 421) {
        *lo = 0;  // the high byte (1) stays as the one-byte result
        return;
    }
    if (cid <= 7957) return rowCodeOfCid(cid, hi, lo, start, sjis);
    for (const ExtensionRange& r : kExtensionKanji)
        if (cid >= r.first && cid <= r.last) return putCode(r.sjis + static_cast<unsigned>(cid - r.first), hi, lo);
    // A value outside the ranges above whose high byte is in the ASCII range is taken as that
    // character, and its low byte is dropped: 0x4142 gives 'A'.
    if (*hi >= 0x20 && *hi <= 0x7F) return putOneByte(hi, lo, *hi);
    putCode(kBoxMark, hi, lo);
}

}  // namespace convert
