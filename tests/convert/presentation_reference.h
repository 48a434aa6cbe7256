#pragma once
// What the presentation tests share when they hold a converter's text
// against the text pdftotext gives of LibreOffice's PDF of the same slides
// (tests/data/convert/word/make_documents.py): the PDF's own marks set
// aside, our lines found by a word, and the price table's columns.

#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace convert_test {

// The PDF's text without what only the PDF has: the form feeds between its
// pages and the bullets, which its symbol font gives as private-use
// characters (U+E000 to U+F8FF); a presentation holds bullets as paragraph
// properties, not as characters.
inline std::string withoutPdfMarks(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (b == 0x0C) continue;
        if (b == 0xEE || (b == 0xEF && next < 0xA4)) {
            i += 2;
            continue;
        }
        out.push_back(utf8[i]);
    }
    return out;
}

// The lines of a Shift-JIS text that hold `word` (UTF-8), where a byte is
// a column.
inline std::vector<std::string> linesHolding(const std::string& sjis, const std::string& word) {
    std::vector<std::string> out;
    std::istringstream in(sjis);
    for (std::string line; std::getline(in, line);)
        if (line.find(platform::utf8ToSjis(word)) != std::string::npos) out.push_back(line);
    return out;
}

// The slides' price table stands in three columns: each row on one line,
// the cells of a column starting in one column.
inline void expectPriceTableInColumns(const std::string& sjis) {
    const struct {
        const char* first;
        const char* second;
        const char* third;
    } rows[] = {{"品番", "色", "価格"}, {"KS-01", "紺", "2,980円"}, {"KS-02", "赤", "3,280円"}};
    std::size_t secondColumn = 0, thirdColumn = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        const std::vector<std::string> lines = linesHolding(sjis, row.first);
        ASSERT_EQ(lines.size(), 1u) << platform::sjisToUtf8(sjis);
        const std::size_t second = lines[0].find(platform::utf8ToSjis(row.second));
        const std::size_t third = lines[0].find(platform::utf8ToSjis(row.third), second + 1);
        ASSERT_NE(second, std::string::npos) << platform::sjisToUtf8(sjis);
        ASSERT_NE(third, std::string::npos) << platform::sjisToUtf8(sjis);
        if (secondColumn == 0) secondColumn = second, thirdColumn = third;
        EXPECT_EQ(second, secondColumn) << "the cells of a column start in one column";
        EXPECT_EQ(third, thirdColumn);
    }
}

}  // namespace convert_test
