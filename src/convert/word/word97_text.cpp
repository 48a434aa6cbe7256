#include "convert/word/word97_text.h"

#include "convert/char_convert.h"
#include "convert/word/paragraph_runs.h"
#include "convert/word/piece_table.h"
#include "convert/word/text_stream.h"
#include "convert/word/text_writer.h"
#include "convert/word/word_bytes.h"
#include "convert/word/word_pictures.h"

#include "platform/encoding.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace convert::word {

namespace {

// File-information fields, from the start of the main stream.
constexpr std::size_t kFibFlags = 0x0A;
constexpr unsigned kWhichTableStream = 0x0200;
constexpr std::size_t kFibTextStart = 0x18;
constexpr std::size_t kFibTextEnd = 0x1C;
constexpr std::size_t kFibCharBinTable = 0xFA;
constexpr std::size_t kFibParagraphBinTable = 0x102;
constexpr std::size_t kFibClx = 0x1A2;

constexpr std::size_t kParagraphUnits = 2000;  // 4,000 bytes of UTF-16
constexpr std::size_t kGuessBytes = 512;
// The searches for a table by its form stop after this many entries per
// byte of data, so that data full of near-tables stays linear.
constexpr std::size_t kSearchWork = 4;

constexpr char16_t kParagraphMark = 0x0D;
constexpr char16_t kCellMark = 0x07;
constexpr char16_t kBlankedText = 0x10;
constexpr char16_t kCellParagraphEnd = 4;
constexpr char16_t kLeftQuote = 0x2018;

// A UTF-16 unit of the text as the writer wants it: Western letters and
// the word processor's marks folded to ASCII, typographic quotes straight,
// symbol-font characters as the symbols they draw.
void mapUnit(unsigned unit, std::u16string& out) {
    const unsigned low = unit & 0xFF, high = unit >> 8;
    if (high == 0) {
        const bool folded = (low >= 0x02 && low <= 0x06) || low == 0x0B || (low >= 0x13 && low <= 0x15) || low > 0x7F;
        out.push_back(folded ? FoldWesternChar(static_cast<int>(low)) : static_cast<char16_t>(low));
    } else if (high == 0x20 && (low == 0x18 || low == 0x19)) {
        out.push_back(u'\'');
    } else if (high == 0x20 && (low == 0x1C || low == 0x1D)) {
        out.push_back(u'"');
    } else if (high == 0x20 && (low == 0x39 || low == 0x3A)) {
        out.push_back(low == 0x39 ? u'<' : u'>');
    } else if (high == 0xF0 && low == 0x6C) {
        out.push_back(0x00B7);
    } else if (high == 0xF0 && (low == 0xA3 || low == 0xB3)) {
        out += low == 0xA3 ? u"=<" : u">=";
    } else if (high == 0xF0 && low == 0x44) {
        out.push_back(0x0394);
    } else if (high == 0xF0 && ((low >= 0x20 && low <= 0x3F) || low == 0xB7)) {
        out.push_back(static_cast<char16_t>(low));
    } else {
        out.push_back(static_cast<char16_t>(unit));
    }
}

// A single-byte character: the quote mark code as a left quote, the rest
// folded.
void mapByte(unsigned b, std::u16string& out) {
    out.push_back(b == 0x02 ? kLeftQuote : FoldWesternChar(static_cast<int>(b)));
}

// True when a block of text looks single-byte: few bytes above 0x80 and
// hardly any pair with one zero byte.
bool looksSingleByte(std::string_view block) {
    int oneZero = 0, high = 0;
    std::size_t examined = 0;
    for (; examined + 1 < block.size(); examined += 2) {
        const unsigned a = byteAt(block, examined), b = byteAt(block, examined + 1);
        if (a == 0 && b == 0) break;
        if ((a == 0) != (b == 0)) ++oneZero;
        if ((a > 0x80 && a != 0xA0) || (b > 0x80 && b != 0xA0)) ++high;
    }
    return high < std::max<int>(5, static_cast<int>(examined / 10)) && oneZero < 2 && examined > 6;
}

class Word97Reader {
public:
    Word97Reader(Conversion& c, const WordStreams& s)
        : m_c(c), m_in(std::string_view(c.in_buf).substr(0, std::min<std::size_t>(c.in_buf.size(), std::max(c.read_size, 0)))),
          m_s(s), m_main{s.main, std::min(s.mainEnd, m_in.size())}, m_stream(c.cells) {}
    void run();

private:
    std::size_t fib(std::size_t at) const { return u32At(m_in, m_s.main + at); }
    std::vector<std::size_t> tableStreams() const;
    std::optional<std::vector<Piece>> findPieces() const;
    std::vector<Piece> guessedPieces() const;
    std::optional<std::size_t> findBinTable(std::size_t field, int& count) const;
    void readRuns();
    bool pieceFits(const Piece& piece);
    bool deleted(std::size_t pos) const;
    void readPiece(const Piece& piece);
    void takeUnit(unsigned unit, std::size_t pos, bool singleByte);
    void flushParagraph();
    bool ended() const { return m_stream.full(); }

    Conversion& m_c;
    std::string_view m_in;
    WordStreams m_s;
    MainStream m_main;
    WordTextStream m_stream;
    ParagraphRuns m_runs;
    std::vector<TextRange> m_deleted;
    std::map<std::size_t, std::size_t> m_pieceBytes;  // start -> end of the pieces read
    std::int64_t m_lastCp = 0;
    std::u16string m_paragraph;
};

// The table streams, the one the file-information block names first.
std::vector<std::size_t> Word97Reader::tableStreams() const {
    const bool one = (u16At(m_in, m_s.main + kFibFlags) & kWhichTableStream) != 0;
    std::vector<std::size_t> streams;
    for (const std::size_t t : one ? std::array{m_s.table1, m_s.table0} : std::array{m_s.table0, m_s.table1})
        if (t > 0) streams.push_back(t);
    return streams;
}

// The piece table where the file-information block puts it, or else the
// first one in the data whose pieces all lie in the main stream.
std::optional<std::vector<Piece>> Word97Reader::findPieces() const {
    const std::size_t capacity = static_cast<std::size_t>(std::max(m_c.cells.n_tbl - 2, 1));
    for (const std::size_t t : tableStreams())
        if (auto pieces = ReadWordPieceTable(m_in, t + fib(kFibClx), capacity)) return pieces;
    const auto inMain = [&](const Piece& p) {
        return p.cpEnd > p.cpStart && m_main.start + p.streamOffset() + p.byteCount() <= m_main.end;
    };
    std::size_t budget = kSearchWork * m_in.size();
    for (std::size_t p = m_main.end; p < m_in.size() && budget > 0; ++p) {
        if (byteAt(m_in, p) != 2) continue;
        auto pieces = ReadWordPieceTable(m_in, p, std::min(capacity, budget));
        if (!pieces) continue;
        budget -= std::min(budget, pieces->size());
        if (std::all_of(pieces->begin(), pieces->end(), inMain)) return pieces;
    }
    return std::nullopt;
}

// Without a piece table: the text between the block's start and end
// fields, in the encoding its first block suggests.
std::vector<Piece> Word97Reader::guessedPieces() const {
    const std::size_t start = fib(kFibTextStart), end = fib(kFibTextEnd);
    if (end <= start || m_main.start + start >= m_main.end) return {};
    const bool single = looksSingleByte(m_in.substr(m_main.start + start, kGuessBytes));
    const std::int64_t chars = static_cast<std::int64_t>((std::min(end, m_main.end - m_main.start) - start) / (single ? 1 : 2));
    const std::uint32_t fc = single ? static_cast<std::uint32_t>(start * 2) | 0x40000000u : static_cast<std::uint32_t>(start);
    return {Piece{0, chars, fc}};
}

// A bin table (the FIB's position and size fields at `field`), where the
// block says or else where one of its size names pages of the main stream.
std::optional<std::size_t> Word97Reader::findBinTable(std::size_t field, int& count) const {
    const std::uint32_t size = u32At(m_in, m_s.main + field + 4);
    if (size < 12 || (size - 4) % 8 != 0) return std::nullopt;
    count = static_cast<int>((size - 4) / 8);
    for (const std::size_t t : tableStreams())
        if (isBinTable(m_in, m_main, t + fib(field), count, false)) return t + fib(field);
    std::size_t budget = kSearchWork * m_in.size();
    for (std::size_t p = m_main.end; p + size <= m_in.size() && budget > 0; ++p) {
        if (u32At(m_in, p) >= u32At(m_in, p + 4)) continue;
        budget -= std::min(budget, static_cast<std::size_t>(count));
        if (isBinTable(m_in, m_main, p, count, true)) return p;
    }
    return std::nullopt;
}

void Word97Reader::readRuns() {
    int count = 0;
    if (const auto bte = findBinTable(kFibParagraphBinTable, count)) ScanWordFkp(m_in, m_main, *bte, count, m_runs);
    if (const auto bte = findBinTable(kFibCharBinTable, count)) m_deleted = readDeletedText(m_in, m_main, *bte, count);
    std::sort(m_deleted.begin(), m_deleted.end(), [](const TextRange& a, const TextRange& b) { return a.from < b.from; });
}

// A piece must follow the one before it and keep its text inside the main
// stream, apart from every piece read before.
bool Word97Reader::pieceFits(const Piece& piece) {
    if (piece.cpEnd <= piece.cpStart || piece.cpStart < m_lastCp) return false;
    const std::size_t from = m_main.start + piece.streamOffset();
    if (from < m_main.start || from >= m_main.end || piece.byteCount() > m_main.end - from) return false;
    const std::size_t to = from + piece.byteCount();
    const auto next = m_pieceBytes.lower_bound(from);
    if (next != m_pieceBytes.end() && next->first < to) return false;
    if (next != m_pieceBytes.begin() && std::prev(next)->second > from) return false;
    m_pieceBytes.emplace(from, to);
    m_lastCp = piece.cpEnd;
    return true;
}

bool Word97Reader::deleted(std::size_t pos) const {
    const auto after = std::upper_bound(m_deleted.begin(), m_deleted.end(), pos, [](std::size_t p, const TextRange& r) { return p < r.from; });
    return after != m_deleted.begin() && std::prev(after)->to > pos;
}

void Word97Reader::readPiece(const Piece& piece) {
    const std::size_t from = m_main.start + piece.streamOffset();
    const std::size_t width = piece.singleByte() ? 1 : 2;
    for (std::size_t pos = from; pos < from + piece.byteCount() && !ended(); pos += width) {
        if (deleted(pos)) continue;
        takeUnit(width == 1 ? byteAt(m_in, pos) : u16At(m_in, pos), pos, width == 1);
    }
}

// One character into the paragraph: marks become the writer's codes from
// the paragraph run they end.
void Word97Reader::takeUnit(unsigned unit, std::size_t pos, bool singleByte) {
    if (unit == 0 || unit == kBlankedText) return;
    if (unit == kParagraphMark) {
        const int run = m_runs.runAt(pos);
        const bool inCell = run >= 0 && m_runs.run_kind[static_cast<std::size_t>(run)] == kKindInCell;
        m_paragraph.push_back(inCell ? kCellParagraphEnd : kParagraphMark);
    } else if (unit == kCellMark) {
        const int run = m_runs.runAt(pos);
        if (run < 0) {
            m_paragraph.push_back(u'\t');
        } else {
            unsigned char& kind = m_runs.run_kind[static_cast<std::size_t>(run)];
            const unsigned char defByte = kind >= kKindFirstDefinition ? kind : 0;
            if (defByte) kind = kKindRowEnd;
            m_paragraph.push_back(m_runs.WordRunClass(run));
            if (defByte) m_paragraph.push_back(defByte);
        }
    } else if (singleByte) {
        mapByte(unit, m_paragraph);
    } else {
        mapUnit(unit, m_paragraph);
    }
    const char16_t last = m_paragraph.back();
    if (last == kParagraphMark || last == u'\n' || last == kCellParagraphEnd || m_paragraph.size() >= kParagraphUnits) flushParagraph();
}

void Word97Reader::flushParagraph() {
    if (m_paragraph.empty()) return;
    if (m_paragraph != u"\r")
        for (const char b : platform::utf16ToSjis(m_paragraph)) m_stream.put(static_cast<unsigned char>(b));
    if (m_stream.last() != '\r') m_stream.put('\r');
    m_stream.put('\n');
    m_paragraph.clear();
}

void Word97Reader::run() {
    readRuns();
    const std::optional<std::vector<Piece>> found = findPieces();
    const std::vector<Piece> pieces = found ? *found : guessedPieces();
    int registered = registerPictures(m_in, m_main.end, m_in.size(), m_c.pictures);
    const std::size_t textEnd = std::min(m_main.end, m_main.start + fib(kFibTextEnd));
    registered = registerStoredPictures(m_in, textEnd, m_main.end, m_c.pictures, registered);
    bool broken = false;
    for (const Piece& piece : pieces) {
        if (ended()) break;
        if (!pieceFits(piece)) {
            broken = true;
            break;
        }
        readPiece(piece);
    }
    flushParagraph();
    const int met = WriteWordTextStream(m_c, m_stream, m_runs.table_def, 0);
    for (int n = met + 1; n <= registered; ++n) {
        char label[32];
        std::snprintf(label, sizeof label, "\n[Img%d]", n);
        appendText(m_c.out, label);
    }
    if (m_stream.full()) appendText(m_c.out, res::LoadStr(res::kStrDataOmitted));
    if (broken) appendText(m_c.out, res::LoadStr(res::kStrWordStructureBroken));
}

}  // namespace

void convertWord97(Conversion& c, const WordStreams& streams) { Word97Reader(c, streams).run(); }

}  // namespace convert::word
