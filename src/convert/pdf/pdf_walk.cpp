/*
 * Runs a cursor, c.read_pos, over a PDF's object text and turns what it meets into rows of the
 * page grid, then writes the grid out. PageWalk::start resets the shared state in c.pdf and must
 * come before the first step. Each step either collects stream bytes or reacts to one byte of
 * object text: a followed reference stacks the place to come back to, and "endobj" takes it off
 * again. A finished stream goes through PdfEndStream to PdfRunContent. PdfWalkPages skips the walk
 * for an encrypted file and the text for a served picture.
 */
#include "convert/pdf/pdf_walk.h"

#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_colour_space.h"
#include "convert/pdf/pdf_content.h"
#include "convert/pdf/pdf_image_extract.h"
#include "convert/pdf/pdf_image_keys.h"
#include "convert/pdf/pdf_image_place.h"
#include "convert/pdf/pdf_object_ref.h"
#include "convert/pdf/pdf_object_scan.h"
#include "convert/pdf/pdf_operands.h"
#include "convert/pdf/pdf_page_grid.h"
#include "convert/pdf/pdf_ref_array.h"
#include "convert/pdf/pdf_resource_name.h"
#include "convert/pdf/pdf_streams.h"
#include "convert/sheet/output_limit.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace convert::pdf {
namespace {

// Entry 0 of the stack is never filled by push, which raises depth before it stores, so this is
// both the highest index and the highest depth.
constexpr int kLastStackEntry = kWalkStackSize - 1;
constexpr int kPollEvery = 1 << 16;      // steps between two Esc polls
constexpr int kNameReach = 20;           // bytes of a resource name
constexpr int kDictionarySkip = 900;     // how far a skipped dictionary value may run
constexpr int kContentsLookup = 10;
// Bytes held back at the end of the output so that the closing messages of writeFinalText still
// fit after a full text.
constexpr int kOutputReserve = 200;
constexpr int kFormSlots = 11000;        // resource ids above this are forms

unsigned char upper(unsigned char b) { return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 32) : b; }
// The bounds test to make before a number is used as an index into obj_offset; 0 counts as no
// object.
bool usableObject(int n) { return n > 0 && n < kPdfMaxObjects; }

// Holds references into the Conversion, so what the walk changes is seen at once by the stream,
// picture and content functions that take m_c. m_in is a view of in_buf and not a copy: in_buf
// must keep its storage while the walk runs.
class PageWalk {
public:
    explicit PageWalk(Conversion& c)
        : m_c(c), m_w(c.pdf.walk), m_t(c.pdf.text), m_grid(c), m_in(c.in_buf.data(), static_cast<std::size_t>(c.read_size)) {}

    // The end test stands after the step, so one step is taken even when start leaves read_pos at
    // the end. Counting from 1 puts the first poll after 65,536 steps.
    void run() {
        start();
        for (long long steps = 1; !m_w.stopped; ++steps) {
            step();
            if (steps % kPollEvery == 0) pollEsc();
            if (tailEnds()) break;
        }
    }

private:
    // The Esc poll, at every page and every 65,536 steps: asking the
    // frame at every byte would cost more than the walk.
    void pollEsc() {
        if (m_c.escPressed()) m_w.stopped = true;
    }

    // --- the stack ---
    bool push(int pos, int obj) {
        // A full stack changes nothing: callers move read_pos after a successful push, so a
        // reference that does not fit is passed by and not entered without a way back.
        if (m_w.depth >= kLastStackEntry) return false;
        ++m_w.depth;
        m_w.stackPos[static_cast<std::size_t>(m_w.depth)] = pos;
        m_w.stackObj[static_cast<std::size_t>(m_w.depth)] = obj;
        return true;
    }
    // Needs depth of at least 1. An entry without a usable object, such as the one start makes for
    // a picture request, moves the position but leaves current as it was.
    void popTo() {
        const auto top = static_cast<std::size_t>(m_w.depth);
        m_c.read_pos = m_w.stackPos[top];
        if (usableObject(m_w.stackObj[top])) m_w.current = m_w.stackObj[top];
        m_w.stackPos[top] = m_w.stackObj[top] = 0;
        --m_w.depth;
    }
    // Enters the array or reference at read_pos on the stack.
    void collect(int tag) {
        // A positive result is the new depth, 0 leaves the stack alone, and a negative one ends
        // the walk by putting read_pos at the end, where tailEnds sees it.
        const int top = PdfCollectRefArray(m_c, m_w.stackPos.data(), m_w.stackObj.data(), m_c.pdf.obj_offset.data(),
                                           m_w.depth, tag, 1, kPdfMaxObjects);
        if (top > 0) m_w.depth = top;
        if (top < 0) m_c.read_pos = m_c.read_size;
    }
    int offsetOf(int n) const { return usableObject(n) ? m_c.pdf.obj_offset[static_cast<std::size_t>(n)] : 0; }
    // Goes to object r's text, to come back to read_pos when it ends.
    void visit(int r, int tag) {
        // The return place is stacked before read_pos moves. An object without a known offset is
        // not entered, and current is not set here.
        if (offsetOf(r) <= 0 || !push(m_c.read_pos, m_w.current)) return;
        m_c.read_pos = offsetOf(r);
        collect(tag);
    }

    // --- start and end ---
    void start() {
        m_w = PdfWalkState{};
        // The fresh PdfWalkState has empty vectors, so they are sized here; later code indexes
        // them directly and hands out their data() without growing them.
        m_w.stackPos.assign(kWalkStackSize, 0);
        m_w.stackObj.assign(kWalkStackSize, 0);
        m_w.contents.assign(kWalkStackSize, 0);
        m_t = PdfTextState{};
        m_grid.clearRows(0, kRowsPerPage + 1);
        if (kRowsPerPage + 1 < m_grid.lastRow()) m_grid.writeSeparator(kRowsPerPage + 1, 2);
        const int root = m_c.pdf.catalog;
        // Without a usable catalog the walk begins at offset 0 and reads the file's bytes from the
        // front.
        m_c.read_pos = usableObject(root) ? offsetOf(root) : 0;
        m_w.current = root;
        // A picture asked for: its object alone is read, and when it ends
        // without being extracted, the walk returns to the end of the file.
        if (PdfStartPictureRequest(m_c)) {
            m_w.current = m_c.jump_target;
            m_w.depth = 1;
            m_w.stackPos[1] = m_c.read_size;
        }
    }

    bool tailEnds() {
        // maxRow is taken before row is cut to the last row, so it still tells writeFinalText how
        // far down the text went.
        m_t.maxRow = std::max(m_t.maxRow, m_t.row);
        m_t.row = std::min(m_t.row, m_grid.lastRow());
        return m_c.jump_target >= 100000 || m_c.read_pos >= m_c.read_size || m_t.row >= m_grid.lastRow() ||
               m_c.pdf.stream.in_stream == -1;
    }

    // --- one step ---
    void step() {
        PdfStreamState& s = m_c.pdf.stream;
        // Stream data may hold bytes that look like keys or "endobj", so none of the rules below
        // see it until "endstr" stands at the new position.
        if (s.in_stream == 1) {
            PdfCollectStream(m_c);
            if (bytesAre(m_c, m_c.read_pos, "endstr")) endStream();
            return;
        }
        // The jump is cleared even when the stack is full; it is then dropped and not tried again
        // at the next step.
        if (m_w.pendingJump > 0) {
            if (push(m_c.read_pos, m_w.current)) m_c.read_pos = m_w.pendingJump;
            m_w.pendingJump = 0;
        }
        const int at = m_c.read_pos;
        const unsigned char b = byteAt(m_c, at);
        // Moving on by one byte first is what guarantees progress: a rule that finds nothing to do
        // can return, and the next step reads the following byte.
        m_c.read_pos = at + 1;
        if (b == '/') {
            nameRules(at + 1);
        } else if (b == 'e' && bytesAre(m_c, at + 1, "ndobj")) {
            endObject();
        } else if (b == ' ' && bytesAre(m_c, at + 1, "obj") && byteAt(m_c, at + 4) != 'e') {
            // A blank before "obj" opens an object, as in "12 0 obj"; the test for 'e' keeps words
            // like " object" out.
            newObject(at);
        } else if (b == 'o' && bytesAre(m_c, at + 1, "rSpac")) {
            // "/ColorSpace" can reach this branch at its fourth letter, the 'o' of "orSpac", after
            // the slash itself matched no rule.
            m_c.read_pos = at;
            PdfColourSpaceRule(m_c);
        } else if (b != 'd' && (b == 's' || byteAt(m_c, at + 1) == 's')) {
            m_c.read_pos = at;
            PdfNoteAskedPicture(m_c, m_w.depth);
            // The position was put back to `at` for the two calls, so it has to be moved past the
            // byte again when no stream starts; otherwise the same byte would be read forever.
            if (!PdfStreamStart(m_c)) m_c.read_pos = at + 1;
        }
    }

    void newObject(int at) {
        // The number stands before the blank, so the reference is read as ending there: for "12 0
        // obj" current becomes 12. collect then starts right behind "obj", where an object that is
        // itself an array or a reference has its value.
        m_w.current = PdfReadObjectRef(m_c, at, kRefAtEnd);
        m_c.read_pos = at + 4;
        collect(m_w.current);
    }

    void endStream() {
        const PdfStreamEnd end = PdfEndStream(m_c);
        // A message is written before the end of the walk is considered, so it shows even when
        // this stream is the last. It takes the row below the current one, and both row changes
        // stop at the grid's last row.
        if (!end.message.empty()) {
            const int row = std::min(m_t.row + 1, m_grid.lastRow());
            m_grid.writeLine(row, end.message);
            m_t.row = std::min(row + 1, m_grid.lastRow());
        }
        if (end.endWalk) {
            m_c.read_pos = m_c.read_size;
            return;
        }
        // Pictures are dealt with first; a stream goes on to the interpreter below when it was not
        // one, has bytes, and carries one of the listed filter states or is raw without being JPX.
        if (PdfPictureAtStreamEnd(m_c, m_w.depth, end.n) != PdfPictureEnd::other) return;
        const PdfStreamState& s = m_c.pdf.stream;
        const bool content = s.filter == kPdfFilterFlate || s.filter == kPdfFilterRawImage ||
                             s.filter == kPdfFilterCcitt || s.filter == kPdfFilterLzwDone ||
                             (s.raw && s.filter != kPdfFilterJpx);
        if (end.n > 0 && content) PdfRunContent(m_c, end.n);
    }

    // --- the end of an object ---
    void endObject() {
        m_c.pdf.stream.in_stream = 0;
        m_c.pdf.stream.slen = 0;
        if (m_c.pdf.image.jumpDepth == m_w.depth) PdfClearImageState(m_c);
        // Equal depths mean that the object now ending is the one that named /Contents, so its
        // streams are entered before it is left. With nothing on the stack, in_stream -1 tells
        // tailEnds to finish.
        if (m_w.contentsDepth > 0 && m_w.contentsDepth == m_w.depth) {
            enterContents();
        } else if (m_w.depth <= 0) {
            m_c.pdf.stream.in_stream = -1;
        } else {
            popTo();
        }
    }

    void enterContents() {
        // read_pos - 1 is the 'e' of the page's own "endobj". When the contents are done the walk
        // lands there and meets it a second time; contentsDepth is 0 by then, so that time the
        // page is left in the normal way.
        push(m_c.read_pos - 1, m_w.current);
        m_w.contentsDepth = 0;
        std::vector<int> expanded;
        std::vector<int> inner(kWalkStackSize, 0);
        const int count = std::min(m_w.contents[0], kLastStackEntry);
        for (int i = 1; i <= count && static_cast<int>(expanded.size()) < kLastStackEntry; ++i) {
            const int n = m_w.contents[static_cast<std::size_t>(i)];
            if (!usableObject(n)) continue;
            const int value = valueAfterObj(offsetOf(n));
            // An entry of /Contents may name an object that is itself an array, and its members
            // then take its place: entries 5 and 6, with object 6 holding "[7 0 R 8 0 R]", become
            // 5, 7, 8. This goes one level deep.
            if (value >= 0 && byteAt(m_c, value) == '[') {
                // PdfReadObjectRefList is given no position and reads at read_pos, so read_pos is
                // lent to it and put back.
                const int keep = m_c.read_pos;
                m_c.read_pos = value;
                PdfReadObjectRefList(m_c, inner.data());
                m_c.read_pos = keep;
                for (int k = 1; k <= inner[0] && static_cast<int>(expanded.size()) < kLastStackEntry; ++k)
                    expanded.push_back(inner[static_cast<std::size_t>(k)]);
            } else {
                expanded.push_back(n);
            }
        }
        // Pushed from the last to the first, so that the first stream is on top: 5, 7, 8 go on as
        // 8, 7, 5, and the popTo below enters 5. With nothing usable, popTo goes straight back to
        // the page's "endobj".
        for (auto it = expanded.rbegin(); it != expanded.rend(); ++it)
            if (usableObject(*it)) push(offsetOf(*it), *it);
        // The expanded list replaces the one read from the page. It holds at most kLastStackEntry
        // numbers, which with the count in [0] just fills the vector.
        m_w.contents[0] = static_cast<int>(expanded.size());
        for (std::size_t i = 0; i < expanded.size(); ++i) m_w.contents[i + 1] = expanded[i];
        popTo();
    }

    // The first byte of the object's value: "obj" within 10 bytes of its
    // offset, then at most 10 blanks; -1 when "obj" is not there.
    int valueAfterObj(int offset) const {
        for (int i = 0; i < kContentsLookup; ++i) {
            if (!bytesAre(m_c, offset + i, "obj")) continue;
            int at = offset + i + 3;
            // For " obj", CR, LF, "[" the two line-end bytes are skipped and the position of the
            // bracket is returned.
            for (int k = 0; k < kContentsLookup && byteAt(m_c, at) <= ' ' && at < m_c.read_size; ++k) ++at;
            return at;
        }
        return -1;
    }

    // --- names ---
    bool keyIs(int p, std::string_view key) const {
        // The file's first letter is raised to a capital, so "/pages" also matches "Pages"; the
        // key passed in must therefore start with a capital and may not be empty.
        return upper(byteAt(m_c, p)) == static_cast<unsigned char>(key[0]) && bytesAre(m_c, p + 1, key.substr(1));
    }

    void nameRules(int p) {
        // The order of the tests matters: "Pages" must come before "Page", and the test for a
        // following byte below '@' keeps longer names such as /PageLabels from counting as a page.
        // resourceName gets what no other rule took.
        if (keyIs(p, "Pages")) {
            pagesKey(p);
        } else if (keyIs(p, "Page") && byteAt(m_c, p + 4) < '@') {
            pageStart(p);
        } else if (keyIs(p, "Kids")) {
            m_c.read_pos = p + 4;
            collect(m_w.current);
        } else if (keyIs(p, "Resou")) {
            resourcesKey(p);
        } else if (keyIs(p, "Font")) {
            resourceTable(p, 4, kNameFont);
        } else if (keyIs(p, "XObje")) {
            resourceTable(p, 7, kNameImage);
        } else if (keyIs(p, "Conte")) {
            m_c.read_pos = p + 8;
            // The list is just noted here; endObject enters it once the walk is back at this
            // depth. With no reference found the depth is 0, and the object ends like any other.
            const int first = PdfReadObjectRefList(m_c, m_w.contents.data());
            m_w.contentsDepth = first > 0 ? m_w.depth : 0;
        } else if (keyIs(p, "Rotat")) {
            m_w.rotation = rotationAt(p + 6);
        } else if (keyIs(p, "MediaBox")) {
            // The larger of the two positions is used so that the walk cannot be sent back before
            // this key.
            m_c.read_pos = std::max(PdfReadMediaBox(m_c, p - 1), p);
        } else if (keyIs(p, "Posi")) {
            if (!m_t.inText) positionKey(p);
        } else if (keyIs(p, "Shadi") || keyIs(p, "ExtGS") || keyIs(p, "Patte") || keyIs(p, "Prope")) {
            skipDictionaryValue(p);
        } else if (PdfNoteFilter(m_c, p - 1)) {
            if (keyIs(p, "Flat") || keyIs(p, "ASCII") || keyIs(p, "LZWDe")) m_c.read_pos = p + 5;
            if (keyIs(p, "ASCII")) PdfMarkAsciiData(m_c, m_grid);
        } else if (imageKey(p)) {
        } else if (keyIs(p, "Par") && (byteAt(m_c, p + 3) == 't' || byteAt(m_c, p + 3) == 'e')) {
            // The reference behind /Parent is not followed, which would lead back up the page
            // tree; the walk goes on within the name.
            m_c.read_pos = p + 5;
        } else if (keyIs(p, "Type")) {
            m_c.read_pos = p + 4;
        } else {
            resourceName(p);
        }
    }

    // The picture keys (pdf_image_keys.h); false for other names.
    bool imageKey(int p) {
        switch (PdfImageKey(m_c, p - 1)) {
            case PdfImageKeyStep::notAKey: return false;
            case PdfImageKeyStep::taken: break;
            case PdfImageKeyStep::followRefs: collect(m_w.current); break;
            case PdfImageKeyStep::followGrey: {
                const int depth = m_w.depth;
                collect(m_w.current);
                // An unchanged depth shows that collect found nothing to enter, so no palette will
                // be read and the grey ramp is used.
                if (m_w.depth == depth) m_c.pdf.image.palette = pdfGreyRamp();
                break;
            }
            case PdfImageKeyStep::imageSubtype:
                if (PdfImageSubtype(m_c, p - 1, m_w.current, m_w.depth)) PdfLabelUndrawnImage(m_c, m_grid);
                break;
        }
        return true;
    }

    int rotationAt(int pos) {
        const int r = PdfReadObjectRef(m_c, pos, kRefValue);
        // A negative angle gets one full turn added: -90 becomes 270.
        return r < 0 ? r + 360 : r;
    }

    void pagesKey(int p) {
        // In a catalog "/Pages 3 0 R" leads to object 3, while in "/Type /Pages" no reference
        // follows and the name is stepped over.
        const int r = PdfReadObjectRef(m_c, p + 5, kRefForward);
        if (usableObject(r) && offsetOf(r) > 0) {
            if (!push(m_c.read_pos, m_w.current)) return;
            m_c.read_pos = offsetOf(r);
            m_w.current = r;
            collect(r);
        } else {
            m_c.read_pos = p + 4;
        }
    }

    void resourcesKey(int p) {
        int at = p + 9;
        if (byteAt(m_c, at) == ' ') ++at;
        // An inline dictionary needs no jump: the walk simply goes on and meets /Font and /XObject
        // in it byte by byte.
        if (bytesAre(m_c, at, "<<")) return;
        const int r = PdfReadObjectRef(m_c, p + 9, kRefForward);
        if (usableObject(r)) {
            visit(r, m_w.current);
        } else {
            m_c.read_pos = p + 5;
        }
    }

    void resourceTable(int p, int keyLength, int kind) {
        const int r = PdfReadObjectRef(m_c, p + keyLength, kRefForward);
        int dict = 0;
        // A referenced table is expected exactly 5 bytes past the object's offset. Where no "<<"
        // stands there, the object is visited like any other and the pairs are not read here.
        if (usableObject(r) && offsetOf(r) > 0) dict = offsetOf(r) + 5;
        else if (r == kRefDictionary) dict = m_c.read_pos - 2;
        else {
            m_c.read_pos = p + 4;
            return;
        }
        if (!bytesAre(m_c, dict, "<<")) {
            if (usableObject(r)) visit(r, m_w.current);
            if (kind == kNameFont) m_t.twoByteCount = 0;
            return;
        }
        int at = dict + 2;
        int failedAt = at;
        // Reads pairs of name and reference until one does not fit: "/F1 12 0 R /F2 15 0 R >>"
        // stores 12 in F1's slot and 15 in F2's, then stops at the ">>". A pair that does not move
        // read_pos ends the loop too.
        for (;;) {
            failedAt = at;
            const int slot = PdfReadResourceNameAt(m_c, at, kind);
            int n = PdfReadObjectRef(m_c, m_c.read_pos + 1, kRefForward);
            if (!usableObject(n)) n = 0;
            if (slot <= 0 || n <= 0) break;
            m_c.pdf.fonts.slot_obj[static_cast<std::size_t>(slot)] = n;
            if (m_c.read_pos <= at) break;
            at = m_c.read_pos;
        }
        // After an inline font dictionary the walk resumes where the pairs stopped, so they are
        // not read twice. In the other cases it goes back to just behind the slash.
        m_c.read_pos = kind == kNameFont && r == kRefDictionary ? failedAt : p;
        if (kind == kNameImage) m_c.pdf.image.height = 0;
    }

    void resourceName(int p) {
        int length = 0;
        int firstDigit = 0;
        while (length < kNameReach && isNameByte(byteAt(m_c, p + length))) {
            if (firstDigit == 0 && length > 0 && isDigit(byteAt(m_c, p + length))) firstDigit = length;
            ++length;
        }
        if (length == 0 || length >= kNameReach || byteAt(m_c, p + length) != ' ') return;
        // A name without a digit after its first byte is accepted up to two letters; longer ones
        // are taken for ordinary keys.
        if (firstDigit == 0 && length > 2) return;
        int at = p + length + 1;
        // Steps over numbers to the letter that tells the use: "/Im3 12 0 R" arrives at 'R' and
        // stores object 12 for the name, "/Im3 Do" arrives at 'D' and draws it.
        for (int n = 0; n < kNameReach; ++n, ++at) {
            const unsigned char b = byteAt(m_c, at);
            if (!isDigit(b) && b != ' ' && b != '.' && b != '_') break;
        }
        const unsigned char op = byteAt(m_c, at);
        if ((op != 'R' && op != 'T' && op != 'D' && op != 'd') || firstDigit >= 6) return;
        const int slot = PdfReadResourceNameAt(m_c, p, kNameImage);
        if (slot < 1 || slot >= kPdfResourceSlots) return;
        if (op == 'R' || op == 'T') {
            const int n = PdfReadObjectRef(m_c, p + length - 1, kRefValue);
            m_c.pdf.fonts.slot_obj[static_cast<std::size_t>(slot)] = n >= 1 && n <= kPdfMaxObjects ? n : 0;
        } else {
            drawnByName(p, slot);
        }
    }

    // "Do" met by the walk: a form is entered, an image labelled at the
    // text writer's cell.
    void drawnByName(int p, int slot) {
        if (slot > kFormSlots) {
            m_c.read_pos = p + 8;
            collect(m_w.current);
        }
        PdfLabelWalkedImage(m_c, m_grid, slot);
    }

    void positionKey(int p) {
        std::array<int, kPdfOperandCount> ops{};
        PdfReadOperands(m_in, p + 10, ops.data(), false);
        std::copy(ops.begin(), ops.end(), m_t.tm.begin());
        // The last two values are midpoints: operands 0 and 4 of 40 and 300 give 170.
        m_t.gm = {100, 0, 0, 100, (ops[0] + ops[4]) / 2, (ops[1] + ops[5]) / 2};
    }

    void skipDictionaryValue(int p) {
        bool dictionary = false;
        // Looks up to 20 bytes ahead for "<<". An array or another name met first means the value
        // is no inline dictionary, and the walk reads on normally.
        for (int at = p; at < p + kNameReach; ++at) {
            const unsigned char b = byteAt(m_c, at);
            if (b == '[' || (b == '/' && at > p)) break;
            if (b == '<' && byteAt(m_c, at + 1) == '<') {
                dictionary = true;
                break;
            }
        }
        if (!dictionary) return;
        const std::size_t close = m_in.substr(0, std::min<std::size_t>(m_in.size(), static_cast<std::size_t>(p) + kDictionarySkip))
                                      .find(">>", static_cast<std::size_t>(p));
        // The walk resumes on the first ">>", which may close an inner dictionary. If none lies
        // within reach, nothing is skipped.
        if (close != std::string_view::npos) m_c.read_pos = static_cast<int>(close);
    }

    // --- a page ---
    void pageStart(int p) {
        pollEsc();
        if (m_w.stopped) return;
        ++m_w.pageCount;
        PdfStartPageText(m_t, kRowsPerPage * (m_w.pageCount - 1));
        m_c.pdf.fonts.current.font_vertical = false;
        // /Rotate may stand behind the page key, so it is looked up ahead. A page without one
        // keeps the rotation in force.
        const int rotation = rotationInPage(p + 5);
        if (rotation >= -360) m_w.rotation = rotation < 0 ? rotation + 360 : rotation;
        // Prepares the rows of the page after this one. With R rows a page and a base of 0, rows R
        // + 2 to 2R + 1 are cleared and the last gets the separator for page 3; start did the same
        // for rows 0 to R + 1 and page 2.
        const int s = m_t.pageBase + kRowsPerPage + 2;
        const int e = std::min(s + kRowsPerPage - 1, m_c.cells.n_tbl - 1);
        if (s < m_c.cells.n_tbl - 2) {
            m_grid.clearRows(s, e);
            m_grid.writeSeparator(e, m_w.pageCount + 2);
        }
        if (m_w.pageCount >= 2) {
            char text[64];
            std::snprintf(text, sizeof text, "  %3d page    (Push ESC to stop)", m_w.pageCount);
            m_c.showStatus(text);
        }
    }

    // /Rotate between `from` and the object's end, or below -360 when
    // there is none. The found ends are kept, so that a run of page keys
    // in one object looks each up once.
    int rotationInPage(int from) {
        if (from >= m_objectEnd) {
            const std::size_t end = m_in.find("endob", static_cast<std::size_t>(from));
            m_objectEnd = end == std::string_view::npos ? static_cast<int>(m_in.size()) : static_cast<int>(end);
        }
        if (from > m_rotateAt) {
            const std::size_t at = m_in.find("Rotat", static_cast<std::size_t>(from));
            m_rotateAt = at == std::string_view::npos ? static_cast<int>(m_in.size()) : static_cast<int>(at);
        }
        // A /Rotate at or beyond the object's end belongs to something else, and a search without
        // result yields the size of the input, which also lands here.
        if (m_rotateAt >= m_objectEnd) return -1000;
        return PdfReadObjectRef(m_c, m_rotateAt + 5, kRefValue);
    }

    Conversion& m_c;
    PdfWalkState& m_w;
    PdfTextState& m_t;
    PdfPageGrid m_grid;
    std::string_view m_in;
    int m_objectEnd = -1;
    int m_rotateAt = -1;
};

void writeFinalText(Conversion& c, bool encrypted) {
    const PdfTextState& t = c.pdf.text;
    const int limit = sheet::outputLimit(c);
    c.out.pos = 0;
    if (encrypted) appendText(c.out, res::LoadString(res::kStrEncryptedData) + "\r\n");
    if (t.row == 0 && t.col == 0)
        appendText(c.out, res::LoadString(c.jump_target > 0 ? res::kStrUnsupportedFormat : res::kStrPdfNoText));
    if (!encrypted) PdfWriteGridText(c, t.maxRow, limit);
    // Cuts the text to make room for the messages. With a limit of 10,000, a text of 9,950 bytes
    // is cut to 9,800, and the last test below still holds and adds the display-over message.
    if (c.out_pos() > limit - kOutputReserve) c.out.pos = static_cast<std::size_t>(std::max(limit - kOutputReserve, 0));
    if (t.maxRow > c.cells.n_tbl - 4 && !encrypted) {
        appendText(c.out, res::LoadString(res::kStrSheetStoreOverflow));
        char text[64];
        std::snprintf(text, sizeof text, "Page No. = %d  continued", c.pdf.walk.pageCount);
        c.showStatus(text);
    }
    if (c.out_pos() >= limit - kOutputReserve) appendText(c.out, "\r\n\r\n" + res::LoadString(res::kStrDisplayOver));
}

}  // namespace

void PdfWalkPages(Conversion& c, bool encrypted) {
    if (!encrypted) PageWalk(c).run();
    // A picture asked for was shown: the conversion has no text.
    if (c.pdf.image.served) c.out.pos = 0;
    else writeFinalText(c, encrypted);
    c.pdf.stream_buf = std::string();
}

}  // namespace convert::pdf
