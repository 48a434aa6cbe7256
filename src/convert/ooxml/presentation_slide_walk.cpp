/*
 * Turns the tags of one slide into draw calls on the canvas. One forward pass hands the offset of
 * a '<' to a chain of prefix tests, which move the group, text body and table states and fill one
 * text buffer that shapes, pictures and tables share. The shape number read from a name selects
 * the record and letter that later placeholder, frame and alignment tags write, so those tags must
 * follow it. The closing tag of a shape, picture or table draws the buffer and restarts it. Tags
 * are matched in one view and attributes read in the other, so the offsets of both must agree.
 */
#include "convert/ooxml/presentation_slide_walk.h"

#include "convert/char_convert.h"
#include "convert/ooxml/xml_token.h"

#include <algorithm>

namespace convert::ooxml {

namespace {

// A box with less width than this has no geometry of its own.
constexpr int kLeastOwnWidth = 800;
// Child coordinates of a group are in a smaller unit.
constexpr int kGroupUnitBound = 100000;
constexpr int kGroupScale = 1700;
constexpr int kImageRelationships = 50;

// shapeBox adds these values to kPlaceholderBase: kTitle (1) gives entry 152 and kCentredTitle (4)
// entry 155, so their order has to follow the entries of the tables.
enum Placeholder { kNoPlaceholder, kTitle, kBody, kSubtitle, kCentredTitle };
// The order runs from outside to inside, because tag() tests m_body < kInParagraph.
enum TextBody { kOutsideBody, kInBody, kInParagraph, kInRun };
// kCellAfterParagraph is a cell that has had its first paragraph, so that the next paragraph is
// set off by a line break mark.
enum Table { kNoTable, kInTable, kInGrid, kInRow, kInCell, kCellAfterParagraph };

class SlideWalk {
public:
    SlideWalk(std::string_view text, std::string_view scanText, PresentationTables& t, SlideCanvas& canvas)
        : m_text(text), m_scan(scanText), m_t(t), m_canvas(canvas) {
        m_columns.fill(0);
        restartText();
    }
    void run();

private:
    // Acts on the tag at `i`; the offset the walk goes on from.
    std::size_t tag(std::size_t i);
    int scan(std::size_t pos, std::string_view token, int mode) const {
        int p = static_cast<int>(pos);
        return ScanXmlToken(token, m_scan, &p, mode);
    }
    bool opens(std::size_t i, std::string_view a) const { return opensAt(m_text, i, a); }
    bool opens(std::size_t i, std::string_view a, std::string_view b) const { return opens(i, a) || opens(i, b); }

    void newShape();
    void placeholder(std::size_t at);
    void shapeFrame(std::size_t at);
    void tableFrame(std::size_t at);
    void alignment(std::size_t at);
    void paragraph();
    void lineBreak();
    std::size_t copyText(std::size_t i);
    void gridColumn(std::size_t at);
    void pictureLabel(std::size_t at);
    void drawShape();
    void drawTable();
    ShapeBox shapeBox() const;

    void add(char c) {
        // Bytes past kShapeTextBytes are dropped, so a long text is cut instead of growing the
        // buffer.
        if (m_buffer.size() < kShapeTextBytes) m_buffer.push_back(c);
    }
    void restartText() {
        m_buffer.assign(1, static_cast<char>(kLengthBias));
        m_lengthAt = 0;
        m_lineLength = 0;
    }
    void storeLineLength() {
        // When the buffer filled up before the line's length byte could be added, m_lengthAt
        // equals the size and there is nothing to store into.
        if (m_lengthAt < m_buffer.size()) m_buffer[m_lengthAt] = static_cast<char>(m_lineLength + kLengthBias);
    }

    std::string_view m_text;
    std::string_view m_scan;
    PresentationTables& m_t;
    SlideCanvas& m_canvas;

    std::string m_buffer;
    std::size_t m_lengthAt = 0;  // the current line's length byte
    int m_lineLength = 0;
    int m_lines = 0;
    int m_shape = 0;
    int m_placeholder = kNoPlaceholder;
    bool m_picture = false;
    // An outer group counts 1 at its tag and 2 once its own frame is read; from 2 on, small frame
    // values are taken as child coordinates.
    int m_groupDepth = 0;
    bool m_groupFramePending = false;
    int m_body = kOutsideBody;
    int m_table = kNoTable;
    int m_column = 0;
    int m_tableRow = 0;
    std::array<int, kMaxTableColumns> m_columns;
};

void SlideWalk::run() {
    // The search goes on one past the offset tag() returns: for a plain tag that is behind its
    // '<', for copied text it is the '<' that ended the text.
    for (std::size_t i = m_text.find('<'); i < m_text.size() && !m_canvas.full(); i = m_text.find('<', tag(i) + 1)) {}
}

std::size_t SlideWalk::tag(std::size_t i) {
    if (opens(i, "<p:cNvPr")) {
        // A number outside 1 to 149, or a name of another form, gives entry 0, which such shapes
        // share one after the other.
        const int n = scan(i + 8, "name=\"Rectangle ", kScanNumber);
        m_shape = n > 0 && n < kSlideShapes ? n : 0;
    } else if (opens(i, "<p:ph ")) {
        placeholder(i + 6);
    } else if (opens(i, "<p:grpSp>")) {
        ++m_groupDepth;
        m_groupFramePending = true;
    } else if (opens(i, "</p:grpSp>")) {
        m_groupDepth = std::max(m_groupDepth - 1, 0);
    } else if (opens(i, "<p:sp>")) {
        newShape();
    } else if (opens(i, "<p:pic")) {
        m_picture = true;
        m_placeholder = kNoPlaceholder;
    } else if (opens(i, "<p:txBo")) {
        m_body = kInBody;
    } else if (opens(i, "</p:txBody")) {
        m_body = kOutsideBody;
    } else if (opens(i, "<p:xfrm")) {
        tableFrame(i + 7);
    } else if (opens(i, "<a:xfrm")) {
        shapeFrame(i + 7);
    } else if (opens(i, "<a:pPr ")) {
        if (m_body == kInParagraph) alignment(i + 7);
    } else if (opens(i, "<a:p>", "<a:p ")) {
        paragraph();
    } else if (opens(i, "<a:r>", "<a:r ")) {
        if (m_body == kInParagraph) m_body = kInRun;
    } else if (opens(i, "</a:r>", "</a:r ")) {
        if (m_body == kInRun) m_body = kInParagraph;
    } else if (opens(i, "<a:t>", "<a:t ")) {
        // Table text is taken in whatever state m_body has, because only p:txBody tags open a body
        // and cells need not have one.
        if (m_body == kInRun || m_table != kNoTable) return copyText(i);
    } else if (opens(i, "</a:p>", "</a:p ") || opens(i, "</a:br")) {
        // Breaks count only inside a paragraph. A shape's a:br makes its line at the closing tag,
        // while in a table the opening tag adds the mark.
        if (m_body < kInParagraph) return i;
        if (opens(i, "</a:p")) m_body = kInBody;
        lineBreak();
    } else if (opens(i, "<a:br>", "<a:br ")) {
        if (m_table != kNoTable) add(kCellLineBreak);
    } else if (opens(i, "<a:tbl>", "<a:tbl ")) {
        if (m_table == kNoTable) m_table = kInTable;
        // Entry 0 stays, as it holds the left column tableFrame took from the p:xfrm before the
        // table. The others get 4 until the grid sets them.
        std::fill(m_columns.begin() + 1, m_columns.end(), 4);
        // Cell text has no length bytes, so the one restartText put at the front must go.
        m_buffer.clear();
    } else if (opens(i, "<a:tblGrid")) {
        if (m_table == kInTable) m_table = kInGrid;
        m_column = 1;
    } else if (opens(i, "</a:tblG")) {
        if (m_table == kInGrid) m_table = kInTable;
    } else if (opens(i, "<a:gridCol")) {
        if (m_table == kInGrid) gridColumn(i + 10);
    } else if (opens(i, "<a:tr>", "<a:tr ")) {
        if (m_table != kNoTable) m_table = kInRow;
    } else if (opens(i, "</a:tr>", "</a:tr ")) {
        m_column = 0;
        if (m_table != kNoTable) {
            add('\n');
            m_table = kInTable;
        }
    } else if (opens(i, "<a:tc>", "<a:tc ")) {
        if (m_table == kInRow) m_table = kInCell;
    } else if (opens(i, "</a:tc>", "</a:tc ")) {
        if (m_table != kNoTable) {
            m_lineLength = 0;
            add(kCellEnd);
            m_table = kInRow;
        }
    } else if (opens(i, "</a:tbl>", "</a:tbl ")) {
        drawTable();
    } else if (opens(i, "<a:blip")) {
        if (m_picture) pictureLabel(i + 7);
    } else if (opens(i, "</p:sp>") || opens(i, "</p:pic")) {
        drawShape();
    }
    return i;
}

void SlideWalk::newShape() {
    // The tables outlive the slide, so entries 0 to 20 are cleared; otherwise a shape without a
    // frame would take the box of an earlier shape with its number.
    std::fill(m_t.letters.begin(), m_t.letters.begin() + 21, 'L');
    std::fill(m_t.records.begin(), m_t.records.begin() + 21, ShapeRecord{});
    m_shape = 0;
    m_placeholder = kNoPlaceholder;
    m_picture = false;
    m_lines = 0;
    restartText();
}

// A placeholder without a type is a content placeholder, which takes the
// body's box (slides of some writers give their bullets no type).
void SlideWalk::placeholder(std::size_t at) {
    // The type is tested in the order title, body, subtitle, centred title, and the letter goes to
    // the current shape number, so p:cNvPr must have come before.
    const bool title = scan(at, "type=\"title\"", kScanFind) != 0;
    const bool body = scan(at, "type=\"body\"", kScanFind) != 0 || scan(at, "type=\"", kScanFind) == 0;
    const bool subtitle = scan(at, "type=\"subTitle\"", kScanFind) != 0;
    const bool centred = scan(at, "type=\"ctrTitle\"", kScanFind) != 0;
    if (title || subtitle || centred) m_t.letters[static_cast<std::size_t>(m_shape)] = 'c';
    else if (body) m_t.letters[static_cast<std::size_t>(m_shape)] = 'L';
    m_placeholder = title ? kTitle : body ? kBody : subtitle ? kSubtitle : centred ? kCentredTitle : kNoPlaceholder;
}

void SlideWalk::shapeFrame(std::size_t at) {
    ShapeRecord r = frameAt(m_scan, static_cast<int>(at));
    // With all four values below 100000 the products fit an int: 99,999 * 1700 is 169,998,300. A
    // child x of 1000 becomes 1,700,000, which is 1700 scaled at a columnUnit of 1000 and column
    // 21.
    if (m_groupDepth >= 2 && r.x < kGroupUnitBound && r.y < kGroupUnitBound && r.cx < kGroupUnitBound && r.cy < kGroupUnitBound)
        r = {r.x * kGroupScale, r.y * kGroupScale, r.cx * kGroupScale, r.cy * kGroupScale};
    // A frame without width or height is not stored, so the cleared record stays and shapeBox
    // falls back to the placeholder's box.
    if (m_shape < kSlideShapes && r.cx > 0 && r.cy > 0) storeFrame(m_t, m_shape, r);
    if (m_groupFramePending) {
        m_groupFramePending = false;
        // Raised after the scaling test above, so an outermost group's own frame is still read at
        // depth 1 and keeps its full units.
        if (m_groupDepth == 1) m_groupDepth = 2;
    }
}

void SlideWalk::tableFrame(std::size_t at) {
    const ShapeRecord r = frameAt(m_scan, static_cast<int>(at));
    // Tables count 100 scaled units to a column where shapes count 80: an x of 914400 at a
    // columnUnit of 1000 gives 914, then column 9.
    m_columns[0] = r.x / m_t.columnUnit / 100;
    m_tableRow = r.y / m_t.rowUnit / 100 + 1;
}

void SlideWalk::alignment(std::size_t at) {
    int p = static_cast<int>(at);
    // On a hit the scanner leaves p behind the opening quote. The letter belongs to the whole
    // shape, so the last paragraph that names a known alignment decides; other values leave it
    // alone.
    if (ScanXmlToken("algn=\"", m_scan, &p, kScanMove) == 0 || m_shape >= kSlideShapes) return;
    // The scan text is longer than the part, so p is held to the part's size; substr would throw
    // beyond it.
    const std::string_view value = m_text.substr(std::min(static_cast<std::size_t>(p), m_text.size()), 3);
    char& letter = m_t.letters[static_cast<std::size_t>(m_shape)];
    if (value.starts_with("l\"")) letter = 'L';
    else if (value.starts_with("r\"")) letter = 'R';
    else if (value == "ctr") letter = 'c';
}

void SlideWalk::paragraph() {
    if (m_body == kInBody) m_body = kInParagraph;
    // Tested before the state moves on below, so the first paragraph of a cell adds no mark and
    // the later ones add one in front.
    if (m_table == kCellAfterParagraph) add(kCellLineBreak);
    if (m_table == kInCell) m_table = kCellAfterParagraph;
}

// Inside a table a break stays inside its cell, so the cell and row
// marks keep their meaning.
void SlideWalk::lineBreak() {
    ++m_lines;
    if (m_table != kNoTable) {
        add(kCellLineBreak);
        return;
    }
    // The length is known only now, so it is written back into the byte kept at the line's start.
    // A paragraph "abc" becomes '#' (3 + 0x20), "abc", LF, and then the length byte of the next,
    // still empty line.
    storeLineLength();
    add('\n');
    m_lengthAt = m_buffer.size();
    add(static_cast<char>(kLengthBias));
    m_lineLength = 0;
}

// The text of an "<a:t>" element at `i`, with the four entities XML
// needs decoded; the offset of the '<' that ends it (or the part's end).
std::size_t SlideWalk::copyText(std::size_t i) {
    std::size_t j = m_text.find('>', i);
    j = j == std::string_view::npos ? m_text.size() : j + 1;
    struct Entity {
        std::string_view name;
        char byte;
    };
    constexpr Entity kEntities[] = {{"&lt", '<'}, {"&gt", '>'}, {"&am", '&'}, {"&qu", '"'}};
    // Bytes to step over for the entity at the same index, with its semicolon: "&lt;" is 4,
    // "&amp;" 5 and "&quot;" 6.
    constexpr std::size_t kEntitySkip[] = {4, 4, 5, 6};
    while (j < m_text.size() && m_buffer.size() < kShapeTextBytes && !m_canvas.full()) {
        const char c = m_text[j];
        if (c == '<') break;
        // Both bytes of a double-byte character go together. Were the second one tested alone, it
        // could pass for a lead byte and swallow the '<' behind it.
        if (IsSjisLeadByte(static_cast<unsigned char>(c)) && j + 1 < m_text.size()) {
            add(c);
            add(m_text[j + 1]);
            m_lineLength += 2;
            j += 2;
            continue;
        }
        // A raw VT has to become a break as well, since in a table the byte itself is the line
        // mark.
        if (c == '\n' || c == kCellLineBreak) {
            lineBreak();
            ++j;
            continue;
        }
        char byte = c;
        std::size_t step = 1;
        for (std::size_t k = 0; k < std::size(kEntities) && c == '&'; ++k) {
            if (!opensAt(m_text, j, kEntities[k].name)) continue;
            byte = kEntities[k].byte;
            step = kEntitySkip[k];
            break;
        }
        add(byte);
        ++m_lineLength;
        j += step;
    }
    // One before the stopping place, because run() adds 1. If the buffer filled up in mid-text,
    // the rest of the text is passed over by the search for the next '<'.
    return std::min(j, m_text.size()) - 1;
}

void SlideWalk::gridColumn(std::size_t at) {
    // A width of 914400 gives 11 + 2 = 13 columns, so a table at column 9 has its second column at
    // 22. Narrow columns still get 4.
    const int width = std::max(scan(at, "w=\"", kScanNumber) / 80000 + 2, 4);
    if (m_column < 1 || m_column >= kMaxTableColumns) return;
    m_columns[static_cast<std::size_t>(m_column)] = m_columns[static_cast<std::size_t>(m_column - 1)] + width;
    ++m_column;
}

void SlideWalk::pictureLabel(std::size_t at) {
    const int n = scan(at, "r:embed=\"rId", kScanNumber);
    // The conditional yields a temporary string, which the reference keeps alive to the end of the
    // function. Numbers outside 1 to 49 have no slot and lead to "[Image]".
    const std::string& name = n > 0 && n < kImageRelationships ? m_t.imageNames[static_cast<std::size_t>(n)] : std::string();
    const std::string label = name.empty() ? "[Image]" : "[" + name + "]";
    // The label replaces what was collected before it. Its length byte is filled in by drawShape.
    restartText();
    for (const char c : label) add(c);
    m_lineLength = static_cast<int>(label.size());
}

ShapeBox SlideWalk::shapeBox() const {
    ShapeRecord r = m_t.records[static_cast<std::size_t>(m_shape)];
    char letter = m_t.letters[static_cast<std::size_t>(m_shape)];
    auto ownless = [](const ShapeRecord& s) { return s.x == 0 && s.y == 0 && s.cx < kLeastOwnWidth; };
    // A box at 0, 0 and narrower than 800 scaled units counts as missing; the placeholder's entry
    // then gives both box and letter.
    if (ownless(r)) {
        if (m_placeholder != kNoPlaceholder) {
            const std::size_t entry = static_cast<std::size_t>(kPlaceholderBase + m_placeholder);
            r = m_t.records[entry];
            letter = m_t.letters[entry];
        }
        if (m_placeholder == kNoPlaceholder || ownless(r)) {
            const bool title = m_placeholder == kTitle || m_placeholder == kCentredTitle;
            // The last resort, when the placeholder has no box either: column 12, row 3, 100
            // columns wide, and 2 rows high for a title or 40 for the rest.
            r = {1000, 200, 8000, title ? 200 : 4000};
        }
    }
    // 80 scaled units make a column and 100 a row: a frame at x 914400, y 1600200 with units 1000
    // and 4000 is stored as 914 and 400, and starts at column 11, row 5.
    return {r.x / 80, r.y / 100 + 1, r.cx / 80, r.cy / 100, letter, m_picture};
}

void SlideWalk::drawShape() {
    // The last line has no LF behind it, so its length has not been stored yet.
    storeLineLength();
    ShapeBox box = shapeBox();
    if (box.picture) {
        box.letter = 'c';
        // A label needs some room, so a picture narrower than 15 columns gets one row of 15.
        if (box.width < 15) {
            box.width = 15;
            box.height = 1;
        }
    } else {
        box.width = std::max(box.width, 4);
    }
    // Cleared after shapeBox has copied it, so that an a:blip in a later shape's fill is not taken
    // for a picture.
    m_picture = false;
    m_canvas.drawShape(box, m_buffer, m_lines);
    restartText();
}

void SlideWalk::drawTable() {
    m_canvas.drawTable(m_buffer, m_tableRow, m_columns);
    m_table = kNoTable;
    m_body = kOutsideBody;
    // Puts the buffer back into the shape form with a leading length byte, and keeps the cells
    // from being drawn again.
    restartText();
}

}  // namespace

void walkSlide(std::string_view text, std::string_view scanText, PresentationTables& tables, SlideCanvas& canvas) {
    // A new walk per slide starts with no open group, body or table, while records, letters and
    // image names stay in the caller's tables.
    SlideWalk(text, scanText, tables, canvas).run();
}

}  // namespace convert::ooxml
