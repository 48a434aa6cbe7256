#pragma once
// Word 97 documents built byte by byte, as the compound step leaves them
// in in_buf: 512 bytes of header, the main stream (a file-information
// block, the text from offset 0x400, then the formatted disk pages), and
// the table stream after it, its offset in the stream table's 1Table
// entry. The cell store is sized as the entry sizes it.

#include "convert/conversion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace word_test {

inline void putU16(std::string& s, std::size_t at, unsigned v) {
    if (s.size() < at + 2) s.resize(at + 2, '\0');
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
inline void putU32(std::string& s, std::size_t at, std::uint32_t v) {
    putU16(s, at, v & 0xFFFF);
    putU16(s, at + 2, v >> 16);
}
inline std::string u16le(const std::u16string& text) {
    std::string out;
    for (const char16_t ch : text) putU16(out, out.size(), ch);
    return out;
}

inline constexpr std::size_t kTextStart = 0x400;

// A piece as the table stores it: its character positions and descriptor
// value (bit 30: single-byte text at value / 2).
struct RawPiece {
    std::uint32_t cpStart, cpEnd, fc;
};

// A paragraph run: where it ends (a file position) and its properties
// after the style number.
struct Run {
    std::uint32_t fcEnd;
    std::string props;
};

inline const std::string kInCell("\x16\x24\x01", 3);
// A row end with the definition of cells whose edges are given in twips.
inline std::string rowEnd(const std::vector<int>& edges) {
    std::string s("\x16\x24\x01\x17\x24\x01\x08\xD6", 8);
    putU16(s, s.size(), static_cast<unsigned>(2 + 2 * edges.size()));
    s.push_back(static_cast<char>(edges.size() - 1));
    for (const int e : edges) putU16(s, s.size(), static_cast<unsigned>(e) & 0xFFFF);
    return s;
}

// A picture record of a JPEG (or, with `png`, a PNG) file.
inline std::string blipRecord(const std::string& file, bool png = false) {
    std::string blip;
    putU16(blip, 0, (png ? 0x6E0 : 0x46A) << 4);
    putU16(blip, 2, png ? 0xF01E : 0xF01D);
    putU32(blip, 4, static_cast<std::uint32_t>(17 + file.size()));
    return blip + std::string(16, '\x11') + "\xFF" + file;
}

// An inline picture's record in the Data stream: the picture header, an
// empty shape container, and the store entry holding the JPEG record.
inline std::string pictureRecord(const std::string& jpeg) {
    const std::string blip = blipRecord(jpeg);
    std::string entry;
    putU16(entry, 0, 0x0002);
    putU16(entry, 2, 0xF007);
    putU32(entry, 4, static_cast<std::uint32_t>(36 + blip.size()));
    entry += std::string(36, '\0') + blip;
    std::string record(0x44, '\0');
    putU16(record, 4, 0x44);
    putU16(record, 6, 0x64);
    putU16(record, 0x44, 0x000F);
    putU16(record, 0x46, 0xF004);
    putU32(record, 0x48, 0);
    record += entry;
    putU32(record, 0, static_cast<std::uint32_t>(record.size()));
    return record;
}

class Word97Builder {
public:
    // The main stream's bytes from the text start on.
    std::string text;
    std::vector<RawPiece> pieces;  // empty: one UTF-16 piece over all of `text`
    std::vector<Run> runs;         // the paragraph page's runs, in order
    std::vector<Run> charRuns;     // the character page's runs, in order
    std::uint32_t pageNumberOverride = 0;  // non-zero: the bin table names this page
    bool extraBadPage = false;     // a second bin-table page outside the stream
    bool clxUnreadable = false;    // the Clx begins with a block of no known type
    std::string data;              // the Data stream, after the table stream
    std::string afterText;         // main-stream bytes after the text's end

    std::uint32_t fcOf(std::size_t charIndex) const { return static_cast<std::uint32_t>(kTextStart + 2 * charIndex); }

    // The gathered data and the stream table in `c` (with its store sized).
    void into(convert::Conversion& c) const {
        std::string main(kTextStart, '\0');
        putU16(main, 0, 0xA5EC);
        putU16(main, 2, 0x00C1);
        putU16(main, 0x0A, 0x0200);
        putU32(main, 0x18, kTextStart);
        main += text;
        putU32(main, 0x1C, static_cast<std::uint32_t>(main.size()));
        main += afterText;
        main.resize((main.size() + 511) / 512 * 512, '\0');
        std::string table;
        std::vector<RawPiece> stored = pieces;
        if (stored.empty()) stored.push_back({0, static_cast<std::uint32_t>(text.size() / 2), kTextStart});
        const std::size_t clx = table.size();
        table.push_back(clxUnreadable ? 7 : 2);
        putU32(table, table.size(), static_cast<std::uint32_t>(4 + 12 * stored.size()));
        for (const RawPiece& p : stored) putU32(table, table.size(), p.cpStart);
        putU32(table, table.size(), stored.back().cpEnd);
        for (const RawPiece& p : stored) {
            putU16(table, table.size(), 0);
            putU32(table, table.size(), p.fc);
            putU16(table, table.size(), 0);
        }
        putU32(main, 0x1A2, static_cast<std::uint32_t>(clx));
        putU32(main, 0x1A6, static_cast<std::uint32_t>(table.size() - clx));
        if (!runs.empty()) {
            const std::uint32_t pn = static_cast<std::uint32_t>(main.size() / 512);
            main += paragraphPage();
            const std::size_t bte = table.size();
            const int pages = extraBadPage ? 2 : 1;
            putU32(table, table.size(), kTextStart);
            if (extraBadPage) putU32(table, table.size(), runs.back().fcEnd);
            putU32(table, table.size(), runs.back().fcEnd + (extraBadPage ? 2 : 0));
            putU32(table, table.size(), pageNumberOverride ? pageNumberOverride : pn);
            if (extraBadPage) putU32(table, table.size(), 0x7FFF);
            putU32(main, 0x102, static_cast<std::uint32_t>(bte));
            putU32(main, 0x106, static_cast<std::uint32_t>(4 + 8 * pages));
        }
        if (!charRuns.empty()) {
            const std::uint32_t pn = static_cast<std::uint32_t>(main.size() / 512);
            main += characterPage();
            const std::size_t bte = table.size();
            putU32(table, table.size(), kTextStart);
            putU32(table, table.size(), charRuns.back().fcEnd);
            putU32(table, table.size(), pn);
            putU32(main, 0xFA, static_cast<std::uint32_t>(bte));
            putU32(main, 0xFE, 12);
        }
        c.in_buf = std::string(512, '\0') + main + table + data;
        c.read_size = static_cast<int>(c.in_buf.size());
        sizeStore(c);
        c.cells.cell_row[3] = static_cast<int>(512 + main.size());
    }

    static void sizeStore(convert::Conversion& c) {
        convert::CellStore& s = c.cells;
        s.n_tbl = 9000;
        s.n_char = 157;
        s.planeSize = s.n_tbl + 290;
        s.textPlanes.assign(static_cast<std::size_t>(s.n_char + 10) * static_cast<std::size_t>(s.planeSize), 0);
        for (auto* table : {&s.cell_code, &s.cell_row, &s.cell_col, &s.cell_slot, &s.cell_sheet}) table->assign(static_cast<std::size_t>(s.n_tbl), 0);
    }

private:
    std::string characterPage() const {
        std::string page(512, '\0');
        putU32(page, 0, kTextStart);
        std::size_t props = 510;
        for (std::size_t i = 0; i < charRuns.size(); ++i) {
            putU32(page, 4 * (i + 1), charRuns[i].fcEnd);
            props -= (charRuns[i].props.size() + 2) / 2 * 2;
            page[props] = static_cast<char>(charRuns[i].props.size());
            page.replace(props + 1, charRuns[i].props.size(), charRuns[i].props);
            page[4 * (charRuns.size() + 1) + i] = static_cast<char>(props / 2);
        }
        page[511] = static_cast<char>(charRuns.size());
        return page;
    }
    std::string paragraphPage() const {
        std::string page(512, '\0');
        putU32(page, 0, kTextStart);
        std::size_t props = 510;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            putU32(page, 4 * (i + 1), runs[i].fcEnd);
            std::string papx = std::string(2, '\0') + runs[i].props;
            if (papx.size() % 2) papx.push_back('\0');
            props -= papx.size() + 2;
            page[props] = 0;
            page[props + 1] = static_cast<char>(papx.size() / 2);
            page.replace(props + 2, papx.size(), papx);
            page[4 * (runs.size() + 1) + 13 * i] = static_cast<char>(props / 2);
        }
        page[511] = static_cast<char>(runs.size());
        return page;
    }
};

}  // namespace word_test
