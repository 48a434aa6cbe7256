#pragma once
// One pass of the markup engine over in_buf: HTML (or a spreadsheet XML
// part) to text, written from the start of the conversion buffer with LF
// line ends. Tags become line breaks, indents and small markers; tables
// are collected in a TableGrid and laid out in columns; entities, JIS
// escapes and the page's character set (UTF-8 by its meta tag or by a
// guess, EUC-JP by a guess, Shift-JIS left as it stands) become
// Shift-JIS; every link gets a mark " @nn:" and its address in the list
// after the text. The source form copies the markup, indented by table
// depth under vertical rules.
//
// The pass keeps to its limits instead of failing: a million rounds (a
// tag, an entity or an escape run is one round), the output limit, 1,000
// bytes of tag text, 10,000 bytes of comment, 640 listed links, 500 pairs
// in a JIS run; nothing recurses, so nesting depth costs nothing.

#include "convert/conversion.h"
#include "convert/html/table_grid.h"

#include <string>
#include <string_view>
#include <vector>

namespace convert::html {

// What tells HTML and the spreadsheet XML apart: the names of the table
// tags, the grid's row width and the entity "ensp".
struct MarkupDialect {
    std::string_view table, endTable, row, endRow, cell, endCell, headCell, endHeadCell;
    int rowWidth;
    bool withEnsp;
};

class MarkupPass {
public:
    MarkupPass(Conversion& c, const MarkupDialect& dialect, TableGrid& grid, int htmlOpt, int size);
    void run();
    void runSource();

private:
    unsigned char at(std::size_t i) const { return i < m_in.size() ? static_cast<unsigned char>(m_in[i]) : 0; }
    bool outFull() const { return m_c.out.pos >= m_outLimit; }

    void writeTable(bool keepWidths);
    void textByte(unsigned char ch);
    // The code of a high byte's encoding, guessed when none is set.
    int guessCode(unsigned char ch);
    void emitText(std::string_view bytes);
    void emitMarker(std::string_view bytes, int belowPlane);
    void storeText(unsigned char b);
    void wrapAfter(unsigned char b);
    void flushPendingMarker();
    void lineBreak();
    void blockBreak();
    void entity();
    void escape();
    void readTag();
    void onTag(const std::string& tag, const std::string& lower);
    bool openOrCloseTable(const std::string& lower);
    void openCell(const std::string& lower);
    void linksAndPictures(const std::string& tag, const std::string& lower);
    void takeCharset(const std::string& lower);
    // The value of attribute `name` in the tag, converted like text; empty
    // when the tag has none.
    std::string attributeValue(const std::string& tag, const std::string& lower, std::string_view name, bool afterEquals);
    std::string convertedValue(std::string_view raw);
    void addLink(const std::string& address);
    void writeAddressList();

    Conversion& m_c;
    const MarkupDialect& m_dialect;
    TableGrid& m_grid;
    std::string_view m_in;
    std::size_t m_pos = 0;
    std::size_t m_outLimit;
    int m_lineLimit;  // bytes of a cell line before it continues on the next
    char m_separator;
    bool m_marks;     // the bold, underline and italic marks are shown

    bool m_pre = false;
    bool m_listItem = false;
    bool m_style = false;
    bool m_link = false;
    int m_pendingMarker = 0;  // 1 bold, 2 underline, 3 italic, 4 bullet in a cell
    bool m_justBroke = false; // a block break was the last thing written
    int m_code = 0;           // 0 none yet, 1 UTF-8 declared, 5 or 6 guessed
    bool m_noConvert = false; // the page declared Shift-JIS
    int m_unconverted = 0;    // high bytes copied as they stand
    int m_nesting = 0;
    int m_linkCount = 0;
    std::vector<std::string> m_links;
    std::string m_tag;    // the tag being read, and its lower-case copy:
    std::string m_lower;  // kept so that a tag costs no allocation
};

}  // namespace convert::html
