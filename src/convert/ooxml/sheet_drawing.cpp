/*
 * Turns a sheet's drawing into extra cells holding picture labels and text box contents. The walk
 * collects anchor corners, group transforms and a pending picture name as it meets them;
 * characters go straight into the entry behind the cells stored so far, and place() gives that
 * entry its position and makes it count. An entry that is not placed is overwritten by the next
 * one. The media lists have to be read beforehand, since pictures are named by looking up their
 * relationship number, for VML pictures by way of the shape number.
 */
#include "convert/ooxml/sheet_drawing.h"

#include "convert/char_convert.h"
#include "convert/ooxml/workbook_sheet.h"
#include "convert/ooxml/xml_token.h"

#include <algorithm>
#include <cstdio>

namespace convert::ooxml {

namespace {

constexpr std::size_t kMediaEntries = 100;
constexpr std::size_t kMaxMediaName = 254;
constexpr int kShapeScan = 200;
constexpr int kColumnEmu = 76000;  // one character of column width
constexpr int kRowEmu = 171000;
constexpr int kSameRunBlanks = 8;
constexpr char kLineMark = 0x0B;

// Works on its own copy of the offset, so attributes can be read in whatever order they stand.
int numberAfter(std::string_view token, std::string_view text, std::size_t from, int mode = kScanNumber) {
    int pos = static_cast<int>(from);
    return ScanXmlToken(token, text, &pos, mode);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shape number of an id such as _x0000_s1025 (its 8th character 's')
// after `token` within the next 200 characters; 0 when there is none.
int shapeNumberAfter(std::string_view token, std::string_view text, std::size_t from) {
    const std::size_t at = text.substr(from, kShapeScan).find(token);
    if (at == std::string_view::npos) return 0;
    std::size_t v = from + at + token.size();
    if (v < text.size() && text[v] == '"') ++v;
    if (v + 7 >= text.size() || text[v + 7] != 's') return 0;
    int pos = static_cast<int>(v + 8);
    return ParseXmlNumber(text, &pos, false);
}

// The first match wins. A known entry with no name gives "image", a missing one "Image".
std::string nameOf(const std::vector<MediaEntry>& entries, int key, bool (*matches)(int entryKey, int key)) {
    for (const MediaEntry& e : entries)
        if (matches(e.key, key)) return e.name.empty() ? "image" : e.name;
    return "Image";
}

// The drawing's walk: anchors, groups, pictures and text runs in document order.
class DrawingWalk {
public:
    DrawingWalk(std::string_view text, const MediaNames& media, DrawingTarget& t) : m_text(text), m_media(media), m_t(t) {}
    void run();

private:
    struct Corner {
        // -1 stands for a column or row the anchor has not given; place() tests for it.
        int col = -1, colOff = 0, row = -1, rowOff = 0;
    };
    void element(std::size_t i);
    void cornerValue(std::size_t i, std::size_t length, int Corner::*field, bool column);
    void absolutePosition(std::size_t i);
    void offset(std::size_t i);
    void extent(std::size_t i);
    void linkedPicture(std::size_t i);
    void textRun(std::size_t i);
    void pictureCell();
    void place(bool picture);
    // Drawing cells lie behind the capacity for ordinary cells, so they do not overwrite those.
    int entry() const { return m_t.store.cellCapacity() + m_t.cells; }
    void putChar(char c);
    // The store holds text by planes, plane k having character k of the entries. Stopping at
    // planeCount - 2 leaves a plane for the closing zero.
    int textLimit() const { return std::min(m_t.n_char - 1, m_t.store.planeCount - 2); }

    std::string_view m_text;
    const MediaNames& m_media;
    DrawingTarget& m_t;
    Corner m_from, m_to;
    Corner* m_corner = nullptr;
    int m_group = 0;  // nesting of groups; +1000 inside a transform of a group
    bool m_groupProperties = false;
    int m_groupCol = 0, m_groupRow = 0;
    int m_chX = 0, m_chY = 0, m_chCx = 0, m_chCy = 0;
    int m_colSpan = 0, m_rowSpan = 0;
    int m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    std::string m_picture;  // the pending picture's name
    int m_t1 = 1;           // next character plane of the current entry
    int m_runCol = -1, m_runRow = -1;
};

void DrawingWalk::run() {
    // The limit is tested before a tag is handled, which is enough because one tag stores at most
    // one cell.
    for (std::size_t i = m_text.find('<'); i != std::string_view::npos && m_t.cells < kDrawingCells; i = m_text.find('<', i + 1)) element(i);
}

void DrawingWalk::element(std::size_t i) {
    const auto is = [&](std::string_view literal) { return startsAt(m_text, i, literal); };
    const bool inTransform = m_group > 1000;
    if (is("<xdr:from")) m_corner = &m_from;
    else if (is("<xdr:to>")) m_corner = &m_to;
    else if (is("</xdr:fro") || is("</xdr:to>")) {
        m_corner = nullptr;
        // A finished corner starts the entry's text anew, dropping characters that were not
        // placed.
        m_t1 = 1;
    } else if (is("<xdr:col>")) cornerValue(i, 9, &Corner::col, true);
    else if (is("<xdr:colOff>")) cornerValue(i, 12, &Corner::colOff, true);
    else if (is("<xdr:row>")) cornerValue(i, 9, &Corner::row, false);
    else if (is("<xdr:rowOff>")) cornerValue(i, 12, &Corner::rowOff, false);
    else if (is("<xdr:pos ")) absolutePosition(i);
    else if (is("<xdr:grpSp>")) ++m_group;
    else if (is("</xdr:grpSp>")) m_group = std::max(m_group - 1, 0);
    else if (is("<xdr:grpSpPr") && i + 12 < m_text.size() && (m_text[i + 12] == ' ' || m_text[i + 12] == '>')) {
        // The character behind the name is checked above, so an empty element written with "/>"
        // does not open the state; it would have no closing tag to end it.
        m_groupProperties = true;
        m_groupRow = m_chY = 0;
    } else if (is("</xdr:grpSpPr")) m_groupProperties = false;
    else if (is("<a:xfrm") && m_group > 0 && !inTransform) m_group += 1000;
    else if (is("</a:xfrm") && inTransform) m_group -= 1000;
    else if (is("<a:off ") && inTransform) offset(i);
    else if (is("<a:chOff ") && inTransform && m_groupProperties) {
        m_chX = numberAfter("x=\"", m_text, i + 9);
        m_chY = numberAfter("y=\"", m_text, i + 9);
    } else if (is("<a:chExt ") && inTransform && m_groupProperties) {
        m_chCx = numberAfter("cx=\"", m_text, i + 9);
        m_chCy = numberAfter("cy=\"", m_text, i + 9);
    } else if (is("<a:ext ")) inTransform ? extent(i) : linkedPicture(i);
    else if (is("<a:blip ")) {
        const int r = numberAfter("r:embed=\"rId", m_text, i + 8);
        // The name only waits here. It is used at the end of the picture, or of a shape that has a
        // picture in it.
        m_picture = nameOf(m_media.drawing, r, [](int entryKey, int key) { return entryKey == key; });
    } else if (is("<a:t>")) textRun(i + 5);
    else if (is("</a:p><a:p>")) {
        // Paragraphs are parted by a mark only once there is text and a few planes are left.
        if (m_t1 > 1 && m_t1 < m_t.n_char - 5) putChar(kLineMark);
    } else if (is("</xdr:pic") || (is("</xdr:sp>") && !m_picture.empty())) {
        // The label goes in first, because place() takes the entry's length from the characters
        // written.
        pictureCell();
        place(true);
    } else if (is("</xdr:txB")) place(false);
}

// A corner's value; each of them also ends a group's reach over the
// shape's position on its axis.
void DrawingWalk::cornerValue(std::size_t i, std::size_t length, int Corner::*field, bool column) {
    int pos = static_cast<int>(i + length);
    const bool empty = i + length >= m_text.size() || m_text[i + length] == '<';
    // An empty element counts as not given and not as column or row 0.
    const int number = empty ? -1 : ParseXmlNumber(m_text, &pos, false);
    if (m_corner) m_corner->*field = number;
    m_group = 0;
    if (column) m_x = m_cx = 0;
    else m_y = m_cy = 0;
}

void DrawingWalk::absolutePosition(std::size_t i) {
    const long long x = numberAfter("x=\"", m_text, i + 9);
    const long long y = numberAfter("y=\"", m_text, i + 9);
    const auto& widths = (*m_t.store.col_widths)[static_cast<std::size_t>(m_t.sheet)];
    // Widths are added up from entry 1 until they reach x. With columns 8 wide, 608000 units
    // apiece, an x of 1000000 is reached after two, so the column is 2. A y of 342000 is row 2.
    long long sum = 0;
    int col = 0;
    while (col < 254 && sum < x) sum += static_cast<long long>(widths[static_cast<std::size_t>(++col)]) * kColumnEmu;
    m_from.col = col;
    m_from.row = static_cast<int>(y / kRowEmu);
}

void DrawingWalk::offset(std::size_t i) {
    const int x = numberAfter("x=\"", m_text, i + 7);
    const int y = numberAfter("y=\"", m_text, i + 7);
    if (m_groupProperties) {
        // The group's origin is its anchor's own cell; the size of the offset does not matter,
        // just that it is above 0.
        if (x > 0) m_groupCol = m_from.col;
        if (y > 0) m_groupRow = m_from.row;
    } else {
        m_x = x;
        m_y = y;
    }
}

void DrawingWalk::extent(std::size_t i) {
    if (m_groupProperties) {
        // Both ends count: an anchor from column 2 to 5 spans 4.
        m_colSpan = m_to.col - m_from.col + 1;
        m_rowSpan = m_to.row - m_from.row + 1;
    } else {
        m_cx = numberAfter("cx=\"", m_text, i + 7);
        m_cy = numberAfter("cy=\"", m_text, i + 7);
    }
}

// A shape whose extension links it to a VML picture (spid) carries that
// picture's name.
void DrawingWalk::linkedPicture(std::size_t i) {
    // Size elements of shapes outside groups come here too; without a shape number they leave the
    // pending name alone.
    const int shape = shapeNumberAfter("spid=", m_text, i);
    if (shape == 0) return;
    int r = -1;
    for (const MediaEntry& e : m_media.vml)
        if (e.key >= 100000 && e.key % 10000 == shape) r = e.key / 100000;
    m_picture = r < 0 ? "Image" : nameOf(m_media.vml, r, [](int entryKey, int key) { return entryKey < 100000 && entryKey == key; });
}

void DrawingWalk::putChar(char c) {
    // Characters past the limit are dropped, so the closing zero still has its plane.
    if (m_t1 > textLimit()) return;
    m_t.store.cell_text(m_t1++)[static_cast<std::size_t>(entry())] = static_cast<std::uint8_t>(c);
}

void DrawingWalk::textRun(std::size_t from) {
    // A shape whose two corners share a row or column position has no height or width, and its
    // text is left out.
    if (m_from.row == m_to.row && m_from.rowOff == m_to.rowOff) return;
    if (m_from.col == m_to.col && m_from.colOff == m_to.colOff) return;
    // The run's position is its anchor's start; a run at the place of the
    // last one that got a prefix goes on after blanks.
    const int col = std::max(m_from.col, 0), row = std::max(m_from.row, 0);
    if (col == m_runCol && row == m_runRow) {
        for (int k = 0; k < kSameRunBlanks; ++k) putChar(' ');
    } else {
        char prefix[24];
        if (col < 26) std::snprintf(prefix, sizeof prefix, "(%c%02d): ", 'A' + col, row + 1);
        else std::snprintf(prefix, sizeof prefix, "(%c%c%02d): ", 'A' + std::min(col / 26 - 1, 25), 'A' + col % 26, row + 1);
        for (const char* p = prefix; *p; ++p) putChar(*p);
        m_runCol = col;
        m_runRow = row;
    }
    for (std::size_t k = from; k < m_text.size() && m_text[k] != '<' && m_t1 <= textLimit();) {
        char decoded = 0;
        if (const int entity = basicEntityAt(m_text, k, &decoded)) {
            putChar(decoded);
            k += static_cast<std::size_t>(entity);
            continue;
        }
        const auto c = static_cast<unsigned char>(m_text[k]);
        if (IsSjisLeadByte(c) && k + 1 < m_text.size()) {
            // Both bytes must fit, or the text would end in half a character.
            if (m_t1 + 1 > textLimit()) break;
            putChar(m_text[k]);
            putChar(m_text[k + 1]);
            k += 2;
            continue;
        }
        // Compared as unsigned, so bytes from 0x80 up are kept and just control bytes turn into
        // ':'.
        putChar(c < 0x20 ? ':' : m_text[k]);
        ++k;
    }
}

// The picture's label, padded to its column (or to its first two columns).
void DrawingWalk::pictureCell() {
    if (m_t.col_width != 0) {
        // With a column width set the label is dropped, but place() still runs and stores an entry
        // without characters.
        m_picture.clear();
        m_t1 = 1;
        return;
    }
    std::string label = "[" + m_picture + "]";
    const auto& widths = (*m_t.store.col_widths)[static_cast<std::size_t>(m_t.sheet)];
    // Held at 253 so that the second width looked up below is at most entry 255.
    const int col = std::clamp(m_from.col, 0, 253);
    const std::size_t one = widths[static_cast<std::size_t>(col + 1)];
    const std::size_t two = one + widths[static_cast<std::size_t>(col + 2)];
    // With two columns of 8, "[a.png]" is padded from 7 to 8, and "[image1.png]", 12 long, to 16.
    // A label longer than both stays as it is.
    if (label.size() < one) label.resize(one, ' ');
    else if (label.size() < two) label.resize(two, ' ');
    m_t1 = 1;
    for (const char c : label) putChar(c);
    m_picture.clear();
}

void DrawingWalk::place(bool picture) {
    // A picture goes to the middle of its anchor, from 2 to 5 giving 3; text stays at the start.
    const auto middle = [picture](int from, int to) { return picture && from >= 0 && to >= 0 ? (from + to) / 2 : from; };
    int col = 0, row = 0;
    if (m_group == 0) {
        col = m_from.col < 0 ? 1 : middle(m_from.col, m_to.col);
        row = m_from.row < 0 ? 1 : middle(m_from.row, m_to.row);
        // Marks an object to be left out; the test for col < 0 below drops it.
        if (col == 0 && m_from.colOff == 0 && m_to.colOff == 0 && m_to.col <= 0) col = -1;  // an object of no width
    } else {
        // The group's inner width shared out over its columns: 400 units over 4 columns make 100 a
        // column, so a child at 250 in a group starting at column 2 lands in 250 / 100 + 2 = 4.
        // The tests keep the divisor at 1 or more; otherwise fixed sizes serve.
        const int perCol = m_colSpan > 1 && m_chCx > m_colSpan ? m_chCx / m_colSpan : 75;
        const int perRow = m_rowSpan > 1 && m_chCy > m_rowSpan ? m_chCy / m_rowSpan : 20;
        col = (m_x - m_chX) / perCol + m_groupCol + (picture ? m_cx / perCol / 2 : 0);
        row = (m_y - m_chY) / perRow + m_groupRow + (picture ? m_cy / perRow / 2 : 0);
        // A result outside the anchor is not used; the anchor's middle, or for text its start,
        // takes its place.
        if (m_from.col >= 0 && m_to.col >= m_from.col && (col < m_from.col || col > m_to.col)) col = middle(m_from.col, m_to.col);
        if (m_from.row >= 0 && m_to.row >= m_from.row && (row < m_from.row || row > m_to.row)) row = middle(m_from.row, m_to.row);
    }
    const int written = m_t1 - 1;
    if (col < 0) {
        // The count of cells is not raised, so the next object writes over this entry.
        m_t1 = 1;
        return;
    }
    const auto at = static_cast<std::size_t>(entry());
    CellStore& s = m_t.store;
    int& lastRow = m_t.tables.sheet_last_row[static_cast<std::size_t>(m_t.sheet)];
    // Raised before the text box rows are worked out, so a box comes to stand below its own anchor
    // as well.
    lastRow = std::max(lastRow, row);
    s.cell_row[at] = row;
    s.cell_col[at] = col;
    if (!picture && written > 0) {
        // Text boxes are listed under the sheet, one row each: with a last row of 10 the first
        // goes to 12 and the second to 13. Their prefix tells where they were anchored.
        s.cell_row[at] = lastRow + ++m_t.textBoxes + 1;
        s.cell_col[at] = 0;
    }
    // Stored counting from 0, while the width and last-row tables above are indexed with the sheet
    // number itself.
    s.cell_sheet[at] = m_t.sheet - 1;
    s.cell_slot[at] = m_t.cells + 1;
    if (written + 1 < s.planeCount) s.cell_text(written + 1)[at] = 0;
    // The length byte stops at 255, but the code below carries the full count: 300 characters give
    // 255 and 1300.
    s.cell_len()[at] = static_cast<std::uint8_t>(std::min(written, 255));
    s.cell_code[at] = 1000 + written;
    // From here on entry() points at the next free entry, so the fields above must be complete.
    ++m_t.cells;
    m_t1 = 1;
}

}  // namespace

// Looks for the name followed by a number from 1 to 99 and then the extension: with "drawing" and
// ".xml", "drawing12.xml" gives 12. Other hits are passed over, and 0 means that none fits.
// Reading digits stops once n reaches 1000, which keeps a long run from overflowing.
int relatedPartNumber(std::string_view rels, std::string_view name, std::string_view extension) {
    for (std::size_t i = rels.find(name); i != std::string_view::npos; i = rels.find(name, i + 1)) {
        std::size_t k = i + name.size();
        int n = 0;
        while (k < rels.size() && isDigit(rels[k]) && n < 1000) n = n * 10 + (rels[k++] - '0');
        if (n >= 1 && n <= 99 && startsAt(rels, k, extension)) return n;
    }
    return 0;
}

void readMediaRelationships(std::string_view rels, std::vector<MediaEntry>& into) {
    for (std::size_t i = rels.find("<Relationship "); i != std::string_view::npos; i = rels.find("<Relationship ", i + 1)) {
        // Id and Target are both looked for from the start of the attributes, so their order does
        // not matter.
        const int r = numberAfter("Id=\"rId", rels, i + 14);
        if (r <= 0 || into.size() >= kMediaEntries) continue;
        int pos = static_cast<int>(i + 14);
        // Relationships that do not lead to the media folder are skipped. The position is checked
        // as well, since substr would throw past the end.
        if (!ScanXmlToken("Target=\"../media/", rels, &pos, kScanMove) || static_cast<std::size_t>(pos) > rels.size()) continue;
        const std::size_t from = static_cast<std::size_t>(pos);
        const std::size_t end = std::min(rels.find_first_of("\"/>", from), rels.size());
        into.push_back({r, std::string(rels.substr(from, std::min(end - from, kMaxMediaName)))});
    }
}

void readVmlPictures(std::string_view vml, MediaNames& media) {
    int shape = 0;
    for (std::size_t i = vml.find('<'); i != std::string_view::npos; i = vml.find('<', i + 1)) {
        if (startsAt(vml, i, "<v:sh")) {
            // The number holds for the image elements that follow, until the next shape. An id
            // without the 's' in its place, such as a shape type's, gives 0.
            shape = shapeNumberAfter("id=", vml, i);
        } else if (startsAt(vml, i, "<v:im")) {
            const int r = numberAfter("relid=\"rId", vml, i + 5);
            // Relationship 2 in shape 1025 makes 201025, the form linkedPicture takes apart. The
            // name stays empty, as it is found through the relationship's own entry.
            const int key = r * 100000 + shape;
            const bool known = std::any_of(media.vml.begin(), media.vml.end(), [key](const MediaEntry& e) { return e.key == key; });
            if (!known && media.vml.size() < kMediaEntries) media.vml.push_back({key, {}});
        }
    }
}

void readDrawingPart(std::string_view text, const MediaNames& media, DrawingTarget& target) {
    // Text box rows are counted anew for a drawing, while the count of stored cells runs on in the
    // target.
    target.textBoxes = 0;
    DrawingWalk(text, media, target).run();
}

}  // namespace convert::ooxml
