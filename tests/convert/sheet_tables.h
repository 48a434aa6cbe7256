#pragma once
// The workbook fixtures' tables: LibreOffice's CSV of a sheet, and the
// sheets of this program's table form, cell by cell, to compare them.

#include "platform/encoding.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace test {

using Table = std::vector<std::vector<std::string>>;

// The bytes of the file `name` below tests/data.
inline std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// LibreOffice's CSV: commas, double quotes around cells that hold one.
inline Table csvTable(const std::string& text) {
    Table table(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') cell += text[++i];
            else if (ch == '"') quoted = false;
            else cell += ch;
        } else if (ch == '"') quoted = true;
        else if (ch == ',') table.back().push_back(std::exchange(cell, {}));
        else if (ch == '\n') {
            table.back().push_back(std::exchange(cell, {}));
            table.emplace_back();
        } else if (ch != '\r') cell += ch;
    }
    if (table.back().empty()) table.pop_back();
    return table;
}

inline std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The sheets of the table form with 0x08 between the columns, in UTF-8:
// each row of cells one line (these cells never wrap), an empty row a line
// of blanks.
inline std::vector<Table> shownSheets(const std::string& sjis) {
    const std::string text = platform::sjisToUtf8(sjis);
    std::vector<Table> sheets;
    std::size_t at = 0;
    while ((at = text.find("[Sheet", at)) != std::string::npos) {
        const std::size_t end = text.find("[Sheet", at + 1);
        const std::string section = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        Table rows;
        std::istringstream lines(section);
        bool started = false;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find('\x08') == std::string::npos) {
                if (started && !line.empty() && trimmed(line).empty()) rows.emplace_back();
                continue;
            }
            started = true;
            std::vector<std::string> cells;
            std::istringstream parts(line);
            for (std::string part; std::getline(parts, part, '\x08');) cells.push_back(trimmed(part));
            rows.push_back(cells);
        }
        sheets.push_back(rows);
        at = end == std::string::npos ? text.size() : end;
    }
    return sheets;
}

// (sheet, row, column) -> what this program shows in place of LibreOffice's text.
using Differences = std::map<std::tuple<int, int, int>, std::string>;

// Every cell of LibreOffice's CSV `expected` of sheet `sheet` against the
// cell shown, or against its entry in `differences`.
inline void expectCellsAsCsv(const Table& shown, const Table& expected, int sheet, const Differences& differences, const std::string& label) {
    for (std::size_t r = 0; r < expected.size(); ++r)
        for (std::size_t col = 0; col < expected[r].size(); ++col) {
            SCOPED_TRACE(label + " sheet " + std::to_string(sheet) + " row " + std::to_string(r) + " column " + std::to_string(col));
            const auto difference = differences.find({sheet, static_cast<int>(r), static_cast<int>(col)});
            const std::string want = difference != differences.end() ? difference->second : expected[r][col];
            const std::string got = r < shown.size() && col < shown[r].size() ? shown[r][col] : "";
            EXPECT_EQ(got, want);
        }
}

}  // namespace test
