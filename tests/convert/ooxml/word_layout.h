#pragma once
// Word-processing bodies built from a few elements, laid out as the
// converter lays out a loaded body, and the page they give as rows. The
// section properties give an A4 page with 1134-twip margins: eight rows of
// top margin, eight margin columns and lines of 109 columns.

#include "convert/ooxml/word_body.h"

#include <string>
#include <vector>

namespace test {

inline constexpr int kTopRows = 8;
inline constexpr int kLineWidth = 109;

inline std::string wordBody(const std::string& inner) {
    return "<w:document><w:body>" + inner +
           "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:left=\"1134\" w:right=\"1134\" w:top=\"1134\" "
           "w:bottom=\"1134\"/></w:sectPr></w:body></w:document>";
}

inline std::string paragraph(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

// The rows of a laid-out text without their trailing blanks.
inline std::vector<std::string> pageRows(const std::string& text) {
    std::vector<std::string> rows;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(from, end - from);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
        from = end + 2;
    }
    return rows;
}

inline std::vector<std::string> layOut(const std::string& inner, bool vrule = false, const std::string& rels = "") {
    return pageRows(convert::ooxml::layOutWordBody(wordBody(inner), rels, vrule));
}

// The rows that hold text, in order.
inline std::vector<std::string> textRows(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const std::string& row : rows)
        if (!row.empty()) out.push_back(row);
    return out;
}

}  // namespace test
