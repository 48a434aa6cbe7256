/*
 * Turns a map of part names and texts into a stored ZIP archive, has the xlsx reader convert it,
 * and gives the resulting cells back as values that tests can compare. The fixture prepares the
 * conversion and its cell store before each test; read then writes the package into a temporary
 * folder and converts it. sheetCells and entryText afterwards decode what the store holds, so they
 * mean something only after a read. The free functions at the end supply the XML that most
 * packages share.
 */
#pragma once
// Workbook packages built part by part for the reader's tests, read into a small cell store, and the entries read back.

#include "convert/ooxml/workbook_package.h"
#include "convert/sheet/sheet_output.h"

#include "codecs/archive/crc32.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace test {

struct XlsxEntry {
    int sheet, row, col;  // 0-based
    std::string text;     // UTF-8
    int code;
    bool operator==(const XlsxEntry&) const = default;
};

// GoogleTest finds this by the argument's namespace and prints the fields when a comparison fails,
// in place of raw bytes.
inline void PrintTo(const XlsxEntry& e, std::ostream* os) {
    *os << "{sheet " << e.sheet << ", row " << e.row << ", col " << e.col << ", \"" << e.text << "\", " << e.code << "}";
}

// A ZIP archive of the parts, stored: the parts of these tests are too
// big for the ZIP oracle's command line.
inline std::string storedZip(const std::map<std::string, std::string>& parts) {
    // Appends the lowest byte first, as ZIP fields need: 20 in two bytes becomes 14 00 in
    // hexadecimal.
    const auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    std::string zip, central;
    for (const auto& [name, data] : parts) {
        const std::uint32_t crc = codecs::archive::crc32(data);
        // Taken before the entry is appended, so it is where the local header starts; the central
        // directory refers to it.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        std::string fields;  // version, flags, method, time, date, crc, sizes, name length, extra length
        // These 26 bytes are the same in the local and the central header, so they are built once.
        // Method 0 means stored, hence the equal sizes below, and 0x21 is the DOS date 1 January
        // 1980.
        le(fields, 20, 2), le(fields, 0, 2), le(fields, 0, 2), le(fields, 0, 2), le(fields, 0x21, 2), le(fields, crc, 4);
        le(fields, static_cast<std::uint32_t>(data.size()), 4), le(fields, static_cast<std::uint32_t>(data.size()), 4);
        le(fields, static_cast<std::uint32_t>(name.size()), 2), le(fields, 0, 2);
        zip += "PK\x03\x04" + fields + name + data;
        central += "PK\x01\x02";
        le(central, 20, 2);
        central += fields;
        le(central, 0, 2), le(central, 0, 2), le(central, 0, 2), le(central, 0, 4), le(central, offset, 4);
        central += name;
    }
    // The end record holds the entry count twice, the directory's size and its start. That start
    // is zip.size(), because the directory is appended right after the entries.
    std::string end = "PK\x05\x06";
    le(end, 0, 4), le(end, static_cast<std::uint32_t>(parts.size()), 2), le(end, static_cast<std::uint32_t>(parts.size()), 2);
    le(end, static_cast<std::uint32_t>(central.size()), 4), le(end, static_cast<std::uint32_t>(zip.size()), 4), le(end, 0, 2);
    return zip + central + end;
}

class XlsxPackage : public ::testing::Test {
protected:
    TempDir dir;
    // The conversion keeps a raw pointer into this vector, so it must not be resized after SetUp.
    std::vector<char> out = std::vector<char>(65536, 0);
    convert::Conversion c;
    std::vector<std::string> statusLines;

    void SetUp() override {
        c.settings.n_tbl = 600;
        c.settings.n_char = 40;
        c.settings.prog_dir = platform::toSystemPath(dir.path());
        c.out = {out.data(), out.size(), 0};
        c.showStatus = [this](std::string_view line) { statusLines.emplace_back(line); };
        // The 600 and 40 repeat the settings above and must be changed together with them. A
        // failed allocation ends SetUp with a fatal failure, and the test body does not run.
        const convert::TableSizes sizes = convert::workingTableSizes(convert::kKindXlsx, 600, 40, 300);
        ASSERT_EQ(convert::allocateCellStore(c.cells, sizes, 40, 300, SIZE_MAX), convert::TableFailure::None);
    }
    // A package of the parts given (paths inside it, UTF-8 texts).
    std::string package(const std::map<std::string, std::string>& parts) {
        // Each call overwrites the same file, so a test can try several packages one after
        // another.
        const std::string path = dir / "book.xlsx";
        writeHostFile(path, storedZip(parts));
        return platform::toSystemPath(path);
    }
    int read(const std::map<std::string, std::string>& parts) { return convert::ooxml::ConvertXlsxToText(c, package(parts)); }

    std::string entryText(int index) const {
        std::string text;
        const int code = c.cells.cell_code[static_cast<std::size_t>(index)];
        // From 9000 up the code gives the length, so 9004 reads four bytes. From 1000 up the text
        // runs to a zero byte or the last plane. Smaller codes have no text.
        const int limit = code >= 9000 ? code - 9000 : code >= 1000 ? c.cells.planeCount - 1 : 0;
        for (int k = 1; k <= limit; ++k) {
            // Byte k of every cell lies together in plane k, counted from 1, so a text is gathered
            // across planes at one index.
            const char ch = static_cast<char>(const_cast<convert::CellStore&>(c.cells).cell_text(k)[index]);
            if (ch == 0) break;
            text += ch;
        }
        // Converted after the loop, since a double-byte character is spread over two planes.
        return platform::sjisToUtf8(text);
    }
    XlsxEntry entry(int index) const {
        const auto i = static_cast<std::size_t>(index);
        return {c.cells.cell_sheet[i], c.cells.cell_row[i], c.cells.cell_col[i], entryText(index), c.cells.cell_code[i]};
    }
    std::vector<XlsxEntry> sheetCells() const {
        std::vector<XlsxEntry> cells;
        for (int i = 0; i < c.cells.cell_count; ++i) cells.push_back(entry(i));
        return cells;
    }
};

// A workbook part naming sheets 1..n as "S1".."Sn", relationship k for sheet k.
inline std::map<std::string, std::string> namedSheets(int n) {
    // The ids and targets run in step, so sheet k is sheetk.xml; the sheet parts themselves are
    // left for the test to add.
    std::string rels = "<Relationships>", book = "<workbook><sheets>";
    for (int k = 1; k <= n; ++k) {
        const std::string id = std::to_string(k);
        rels += "<Relationship Id=\"rId" + id + "\" Target=\"worksheets/sheet" + id + ".xml\"/>";
        book += "<sheet name=\"S" + id + "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>";
    }
    return {{"xl/_rels/workbook.xml.rels", rels + "</Relationships>"}, {"xl/workbook.xml", book + "</sheets></workbook>"}};
}

inline std::string sheetOf(const std::string& rows) { return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"; }

}  // namespace test
