/*
 * Scans the body for '<' and tries each one against groups of elements: fallback copies, drawings,
 * flow, placed objects, tables. A group that matches changes the shared WordPage and gives the
 * offset to go on from. Runs gather text in the line buffer, and paragraph ends or breaks put it
 * on the page. Drawing, text-box and cell state set by an opening tag decides what later tags do,
 * so elements have to be met in document order.
 */
#include "convert/ooxml/word_walk.h"

#include "convert/char_convert.h"
#include "convert/ooxml/word_page.h"
#include "convert/ooxml/word_positions.h"
#include "convert/ooxml/word_scan.h"

#include <algorithm>

namespace convert::ooxml {

namespace {

constexpr int kSelfClosingLook = 200;  // bytes searched for an empty paragraph's "/>"

struct Body {
    std::string_view text;
    int pos;

    bool has(std::string_view opening) const { return startsAt(text, pos, opening); }
    bool opens(std::string_view opening) const { return opensAt(text, pos, opening); }
    // Gives 0 past the end, so the looks ahead below need no length check of their own.
    unsigned char at(int i) const { return static_cast<std::size_t>(i) < text.size() ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0; }
};

// The character an entity of a run stands for and the bytes it takes;
// other entities stay as they are.
struct Entity {
    std::string_view name;
    char shown;
    int length;
};
// Three bytes tell these names apart. The length is that of the whole entity, so "&amp;" puts one
// '&' into the line and moves on 5 bytes.
constexpr Entity kEntities[] = {{"&lt", '<', 4}, {"&gt", '>', 4}, {"&am", '&', 5}, {"&qu", '"', 6}};

// "<w:t ...>": the run's text into the line buffer, up to the next '<'
// that is no second byte of a two-byte character.
int textRun(WordPage& p, int pos) {
    const Body b{p.body, afterTag(p.body, pos + 1)};
    int at = b.pos;
    const int end = static_cast<int>(b.text.size());
    // A run cut off at the buffer's limit loses its rest, because walkBody steps over bytes that
    // are not '<'.
    while (at < end && p.line.size() < kLineBufferBytes && !p.full()) {
        const unsigned char c = b.at(at);
        if (c == '<') break;
        const int from = at;
        int bytes = 1;
        const Entity* entity = nullptr;
        if (c == '&')
            for (const Entity& e : kEntities)
                if (Body{b.text, at}.has(e.name)) entity = &e;
        if (entity) {
            p.line += entity->shown;
            at = std::min(at + entity->length, end);
        } else if (c == 0x81 && b.at(at + 1) == 0x40) {
            // The two-byte blank becomes two plain ones, at which wrapLine can break the row.
            p.line += "  ";
            at += 2;
            bytes = 2;
        } else if (IsSjisLeadByte(c) && at + 1 < end) {
            p.line.append(b.text.substr(static_cast<std::size_t>(at), 2));
            at += 2;
            bytes = 2;
        } else {
            p.line += static_cast<char>(c);
            ++at;
        }
        // Counts columns, not body bytes: "&amp;" takes 5 bytes but adds 1.
        p.lineCols += bytes;
        if (p.table.inCell) at = wrapCellLine(p, at, from, bytes);
    }
    return at;
}

void paragraphStart(WordPage& p, const Body& b) {
    if (b.at(b.pos + 4) == '>') p.hRef = p.vRef = 0;
    if (p.table.inCell) {
        cellParagraph(p);
        return;
    }
    const int end = std::min(b.pos + 5 + kSelfClosingLook, static_cast<int>(b.text.size()));
    for (int i = b.pos + 5; i < end; ++i) {
        if (b.at(i) != '>') continue;
        // A self-closed paragraph has no "</w:p" to bring endParagraph, so its empty row is
        // counted here, on the anchor when a drawing is open.
        if (b.at(i - 1) == '/') {
            int& row = p.drawing == Drawing::None ? p.at.row : p.anchor.row;
            ++row;
            followDeepest(p, row);
        }
        break;
    }
}

// Past the "</mc:Fallback" that closes a fallback copy, or the body's end.
int skipFallback(const Body& b) {
    std::size_t from = static_cast<std::size_t>(b.pos);
    for (;;) {
        const std::size_t at = std::min(b.text.find("</mc:Fallback", from), b.text.size());
        const std::size_t zero = b.text.substr(from, at - from).find('\0');
        if (zero != std::string_view::npos) return static_cast<int>(from + zero);
        if (at == b.text.size()) return static_cast<int>(at);
        const unsigned char next = Body{b.text, 0}.at(static_cast<int>(at + 13));
        // "</mc:Fallback" is 13 bytes long. A name that goes on after them does not close the
        // copy, and the search resumes one byte later.
        if (next == ' ' || next == '>') return static_cast<int>(at + 14);
        from = at + 1;
    }
}

void textBoxStart(WordPage& p, int state) {
    p.textBox = state;
    p.saved = p.at;
}

void textBoxEnd(WordPage& p) {
    p.textBox = 0;
    // Text that no paragraph end has placed is dropped, so it cannot run into the paragraph around
    // the box, which goes on at the saved place.
    p.line.clear();
    p.lineCols = 0;
    p.at = p.saved;
}

// The drawing, text-box and group elements; true when one matched.
bool drawingElement(WordPage& p, const Body& b) {
    if (b.has("<w:drawing")) p.drawing = Drawing::Drawing;
    else if (b.has("</w:drawin")) p.drawing = p.drawing == Drawing::Drawing ? Drawing::None : p.drawing;
    else if (b.opens("<w:pict")) p.drawing = Drawing::Picture;
    else if (b.opens("</w:pict")) p.drawing = p.drawing == Drawing::Picture ? Drawing::None : p.drawing;
    else if (b.opens("<v:group")) p.drawing = p.drawing == Drawing::Picture ? Drawing::VmlGroup : p.drawing;
    else if (b.opens("</v:group")) {
        if (p.drawing != Drawing::VmlGroup) return true;
        p.drawing = Drawing::Picture;
        p.line.clear();
        p.lineCols = 0;
    } else if (b.opens("<wps:txbx")) textBoxStart(p, 1);
    else if (b.has("</wps:txbx")) textBoxEnd(p);
    else if (b.has("<v:textbox")) textBoxStart(p, 2);
    else if (b.has("</v:textbo")) textBoxEnd(p);
    else if (b.opens("<wpg:wgp")) p.inShapeGroup = true;
    else if (b.opens("</wpg:wgp")) {
        p.inShapeGroup = false;
        // Outside tables endParagraph ignores paragraph ends in a shape group, so text gathered
        // there would otherwise run into the paragraph after it.
        p.line.clear();
        p.lineCols = 0;
    } else if (b.opens("<wp:anchor")) p.inAnchor = true;
    else if (b.opens("</wp:anchor")) p.inAnchor = false;
    else return false;
    return true;
}

// Runs, paragraphs and breaks; the next offset, or -1 when none matched.
int flowElement(WordPage& p, const Body& b) {
    const bool inCell = p.table.inCell;
    const bool inVmlGroup = p.drawing == Drawing::VmlGroup;
    // opens() wants a blank or '>' after the name, so "<w:tab/>" and "<w:tbl>" are not taken for a
    // run.
    if (b.opens("<w:t") && !inVmlGroup) return textRun(p, b.pos);
    if (b.has("<w:tab/") || b.has("<w:tab>")) {
        if (!inCell) p.line += '\t';
    } else if (b.opens("<w:p") && !inVmlGroup && !p.inShapeGroup) {
        paragraphStart(p, b);
    } else if (b.has("<w:br/>")) {
        if (!inCell) hardBreak(p);
    } else if (b.has("<w:br w:type=\"pag") || b.has("<w:lastRenderedPageBreak")) {
        if (!p.tableOpen()) requestPageBreak(p);
    } else if (b.opens("</w:p")) {
        if (!inCell) endParagraph(p, 'p');
    } else if (b.has("</w:rPr")) {
        if (!inCell) endParagraph(p, 'r');
    } else if (b.has("</w:txbx")) {
        // Offset 7 is the last 'x' of "</w:txbx", so "xCo" picks out "</w:txbxContent". 'q' places
        // the line without advancing a row, while 't' places nothing.
        if (p.textBoxActive() && p.tableOpen()) endParagraph(p, !p.line.empty() && Body{b.text, b.pos + 7}.has("xCo") ? 'q' : 't');
    } else {
        return -1;
    }
    return b.pos + 1;
}

// Frames, anchors, shapes and pictures; the next offset, or -1.
int placedElement(WordPage& p, const Body& b) {
    const int inside = b.pos + 2;
    if (b.opens("<w:framePr")) {
        // While a frame is active a further frame element is passed over, so the flow is not moved
        // again.
        if (p.frameRow == 0) paragraphFrame(p, inside);
    } else if (b.has("<wp:positionH") || b.has("<wp:positionV")) {
        anchorPosition(p, inside, b.at(b.pos + 12) == 'V');
    } else if (b.has("<wp:extent")) {
        if (!p.inShapeGroup) objectExtent(p, inside);
    } else if (b.opens("<wps:spPr")) {
        return shapeBox(p, b.pos);
    } else if (b.has("<v:shape ") || b.has("<v:rect ") || b.has("<v:round")) {
        return vmlShape(p, inside);
    } else if (b.has("<a:blip")) {
        pictureLabel(p, inside, false);
    } else if (b.has("<v:imagedata")) {
        if (p.drawing != Drawing::VmlGroup) pictureLabel(p, inside, true);
    } else {
        return -1;
    }
    return b.pos + 1;
}

int tableElement(WordPage& p, const Body& b) {
    if (b.opens("<w:tbl")) return tableStart(p, b.pos);
    if (b.opens("<w:tr")) rowStart(p);
    else if (b.opens("<w:tc")) cellStart(p);
    else if (b.has("<w:tcW ")) {
        if (p.table.inCell && p.table.cellWidth == 0) cellWidth(p, b.pos + 2);
    } else if (b.opens("</w:tc")) cellEnd(p);
    else if (b.opens("</w:tr")) rowEnd(p);
    else if (b.opens("</w:tbl")) tableEnd(p);
    // An unknown element ends here too. Only its '<' is passed, so elements inside it are still
    // found.
    return b.pos + 1;
}

int actAt(WordPage& p, int pos) {
    const Body b{p.body, pos};
    // The copy is skipped before other elements are tried, so its content is not laid out as well.
    if (b.has("<mc:Fallba")) return std::max(skipFallback(b), pos + 1);
    if (drawingElement(p, b)) return pos + 1;
    if (const int next = flowElement(p, b); next >= 0) return next;
    if (const int next = placedElement(p, b); next >= 0) return next;
    return tableElement(p, b);
}

}  // namespace

void walkBody(WordPage& p, int from, int to) {
    // A range that reaches past the body stops at its last byte. The test for a full page before
    // each step ends the walk once a page break has found no room.
    to = std::min(to, static_cast<int>(p.body.size()));
    for (int pos = from; pos < to && !p.full();) pos = p.body[static_cast<std::size_t>(pos)] == '<' ? actAt(p, pos) : pos + 1;
}

}  // namespace convert::ooxml
