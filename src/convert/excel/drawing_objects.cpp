/*
 * Gathers pictures, charts and text boxes out of a workbook's drawing bytes and later places them
 * among the cells. The drawing group fills the tables in c.pictures, while a drawing record leaves
 * either a finished anchor entry or a pending anchor for the text object that follows. Both kinds
 * of entry lie behind the store's cell capacity and are numbered by object_count. A worksheet's
 * DELTA record has to be counted before its drawings come, since entries take drawing_sheet_count
 * - 1 as their sheet. The merge comes last, because its labels depend on the complete set of used
 * picture numbers.
 */
#include "convert/excel/drawing_objects.h"

#include "convert/excel/biff_bytes.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace convert::excel {

namespace {

constexpr int kGroupSkip = 48;          // the drawing group's own header records before the pictures
constexpr int kPictureWindow = 256;
constexpr int kPictureFieldsToBlipLength = 40;  // the picture record's fields and the embedded header up to its length
constexpr int kBlipIdAndTag = 17;       // the embedded picture's id and tag before its bytes
constexpr int kBlipSizeSlack = 13;
constexpr int kSignatureSearch = 100;
constexpr int kOptionsWindow = 80;
constexpr int kAnchorMinRecord = 64;
constexpr int kMaxAnchorColumn = 64;
constexpr int kPictureTypeJpeg = 0x52;
constexpr int kPictureTypePng = 0x62;
constexpr int kPictureTypeEmf = 0x22;
constexpr int kPictureTypeWmf = 0x32;
constexpr int kEmptyPicture = 2;

// The first position p in [from, to) where bytes a, b stand; -1 if none.
int findPair(const Conversion& c, int from, int to, unsigned a, unsigned b) {
    // A match needs two bytes, so the last start tried is dataEnd - 2.
    to = std::min(to, dataEnd(c) - 1);
    for (int p = std::max(from, 0); p < to; ++p)
        if (byteAt(c, p) == a && byteAt(c, p + 1) == b) return p;
    return -1;
}

// Four data bytes at read_pos, boundary markers stepped over.
std::uint32_t readMarkedU32(Conversion& c) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        while (isBoundaryMarker(c, c.read_pos)) c.read_pos += 4;
        // Low byte first. The marker test runs again before each byte, so a field cut in two by a
        // CONTINUE record still yields its own four bytes.
        value |= static_cast<std::uint32_t>(byteAt(c, c.read_pos++)) << (8 * i);
    }
    return value;
}

// Enters the picture at read_pos into the next table place. `size` goes back to the caller reduced
// when no signature turns up, and onDrawingGroup computes both its jump and its next search window
// from it.
void registerPicture(Conversion& c, DrawingObjects& d, int type, int& size) {
    if (type == kEmptyPicture || d.pic_count >= kPictureEntries) return;
    int pos = c.read_pos;
    if (type == kPictureTypeJpeg || type == kPictureTypePng) {
        // JPEG data start with FF D8 and PNG data with 89 50. Bytes in front of the signature are
        // left out by moving the position; the size stays as announced.
        const int found = type == kPictureTypeJpeg ? findPair(c, pos, pos + kSignatureSearch, 0xFF, 0xD8)
                                                   : findPair(c, pos, pos + kSignatureSearch, 0x89, 0x50);
        if (found >= 0) pos = found;
        else size -= kSignatureSearch;
    }
    c.pictures.pic_type[static_cast<std::size_t>(d.pic_count)] = type;
    c.pictures.pic_pos[static_cast<std::size_t>(d.pic_count)] = pos;
    c.pictures.pic_size[static_cast<std::size_t>(d.pic_count)] = size;
    ++d.pic_count;
}

std::string labelOf(int type, int number) {
    char buf[32];
    if (type == kPictureTypeJpeg) std::snprintf(buf, sizeof buf, "[Image%d]JPG", number);
    else if (type == kPictureTypePng) std::snprintf(buf, sizeof buf, "[Image%d]PNG", number);
    else if (type == kPictureTypeEmf) return "[Graph]";
    else if (type == kPictureTypeWmf) return "[WorkSheet]";
    else return "[Object]";
    return buf;
}

ClientAnchor anchorAt(const Conversion& c, int pos) {
    ClientAnchor a;
    int* fields[] = {&a.col1, &a.dx1, &a.row1, &a.dy1, &a.col2, &a.dx2, &a.row2, &a.dy2};
    for (int i = 0; i < 8; ++i) *fields[i] = static_cast<int>(u16At(c, pos + 2 * i));
    return a;
}

struct MergedObject {
    int row = 0, col = 0, sheet = 0, marker = 0;
    std::string label;
};

// Collects a text that is stored one character per plane, all at the same slot. Plane 0 holds the
// width, so characters start at plane 1. A code above 1000 caps the length (1005 reads at most
// planes 1 to 5); a zero byte ends the text earlier.
std::string entryText(Conversion& c, int slot, int code) {
    const CellStore& s = c.cells;
    int limit = std::min(s.n_char - 1, s.planeCount - 1);
    if (code > 1000) limit = std::min(limit, code - 1000);
    std::string text;
    for (int k = 1; k <= limit; ++k) {
        const std::uint8_t ch = c.cells.cell_text(k)[slot];
        if (ch == 0) break;
        text += static_cast<char>(ch);
    }
    return text;
}

// Orders by sheet, then row, then column as long as row and column stay below 4,096. Sheet 1, row
// 2, column 3 gives 16,777,216 + 8,192 + 3.
int keyOf(int sheet, int row, int col) { return sheet * (1 << 24) + row * (1 << 12) + col; }

// Relies on the list being sorted already. The search stops at the first key that is not smaller,
// so an object goes in front of a cell at the same position. A full list drops the object.
void insertCell(CellStore& s, const MergedObject& o, int slot, int limit) {
    if (s.cell_count >= limit) return;
    int at = 0;
    const int key = keyOf(o.sheet, o.row, o.col);
    while (at < s.cell_count && keyOf(s.cell_sheet[at], s.cell_row[at], s.cell_col[at]) < key) ++at;
    // Moves from the end downwards, so that no entry is overwritten before it has been copied.
    for (int i = s.cell_count; i > at; --i) {
        s.cell_row[i] = s.cell_row[i - 1];
        s.cell_col[i] = s.cell_col[i - 1];
        s.cell_slot[i] = s.cell_slot[i - 1];
        s.cell_sheet[i] = s.cell_sheet[i - 1];
    }
    s.cell_row[at] = o.row;
    s.cell_col[at] = o.col;
    s.cell_slot[at] = slot;
    s.cell_sheet[at] = o.sheet;
    ++s.cell_count;
}

// Puts the label into planes 1 and up. A "[Graph]" label gives way to a text the slot already has.
void writeLabel(CellStore& s, int slot, const std::string& label) {
    if (label == "[Graph]" && s.cell_len()[slot] != 0) return;
    int k = 0;
    for (; k < static_cast<int>(label.size()) && k + 1 < s.planeCount; ++k)
        s.cell_text(k + 1)[slot] = static_cast<std::uint8_t>(label[static_cast<std::size_t>(k)]);
    if (k + 1 < s.planeCount) s.cell_text(k + 1)[slot] = 0;
    // Length and code both count the closing zero: "[Graph]" has 7 characters and gets length 8
    // and code 1008.
    s.cell_len()[slot] = static_cast<std::uint8_t>(std::min(k + 1, 255));
    if (slot < s.cellCapacity()) s.cell_code[slot] = k + 1001;
}

}  // namespace

void onDelta(Conversion& c, DrawingObjects& d, int data) {
    // The low half of the double 0.001, the iteration delta every worksheet carries.
    if (u32At(c, data) == 0xD2F1A9FCu) {
        // A PHONETIC record met before any cell cancels one DELTA record, which then does not
        // count as a worksheet.
        if (d.early_phonetic > 0) --d.early_phonetic;
        else ++d.drawing_sheet_count;
    }
    c.read_pos = data + 8;
}

void onDrawingGroup(Conversion& c, DrawingObjects& d, int data, int length) {
    int cursor = data + kGroupSkip;
    int size = 0;
    for (;;) {
        // The jump at the loop's end adds the plain size and ignores the markers inside the
        // picture. Those take 4 bytes in every 8,224, so size / 2048 widens the window enough: a
        // picture of 1,048,576 bytes holds about 127 markers, 508 bytes, and gets 512 more.
        const int found = findPair(c, cursor, cursor + kPictureWindow + size / 2048, 0x07, 0xF0);
        if (found < 0) break;
        // This raw length may contain a marker. With "<", 0, 0x20, 0x20 in front of a length of 36
        // it reads 0x2020003C and passes; the marked read below then finds the 36, and the short
        // record is skipped.
        if (u32At(c, found + 2) < 256) {
            cursor = found + 2;
            continue;
        }
        const int type = static_cast<int>(byteAt(c, found - 2));
        c.read_pos = found + 2;
        const std::uint32_t recordLength = readMarkedU32(c);
        if (recordLength >= 1 && recordLength <= 63) {
            SkipMarkedChars(c, static_cast<int>(recordLength));
            cursor = c.read_pos;
            continue;
        }
        SkipMarkedChars(c, kPictureFieldsToBlipLength);
        const std::uint32_t blipLength = readMarkedU32(c);
        // The clamp comes before the cast so that a huge length cannot turn negative. A length
        // below 13 still gives a negative size.
        size = static_cast<int>(std::min<std::uint32_t>(blipLength, INT32_MAX)) - kBlipSizeSlack;
        SkipMarkedChars(c, kBlipIdAndTag);
        registerPicture(c, d, type, size);
        if (size >= c.read_size) break;
        const long next = static_cast<long>(c.read_pos) + size - 3;
        // Without the test against cursor, a negative size could send the search back to the same
        // record forever.
        if (next < 0 || next > c.read_size || next <= cursor) break;
        cursor = static_cast<int>(next);
    }
    c.read_pos = data + length;
}

void onDrawing(Conversion& c, DrawingObjects& d, int data, int length, bool continued) {
    // Set before any return, so the walk goes on after this record whatever is found in it.
    c.read_pos = data + length;
    int header = data;
    if (u32At(c, header) == 0xF1220043u) header += 32;  // a shape-property table before the container
    // The third byte is not compared, so a container of any drawing type passes.
    const bool container = byteAt(c, header) == 0x0F && byteAt(c, header + 1) == 0 && byteAt(c, header + 3) == 0xF0 && length > 22;
    if (!container) {
        if (continued) {
            // The two bytes in front of the data are the record's length field. Overwriting them
            // with 0x2020 completes the marker after the CONTINUE type "<", 0.
            setByte(c, data - 2, 0x20);
            setByte(c, data - 1, 0x20);
        }
        return;
    }
    const int end = data + length;
    const int options = findPair(c, header, data + length - 22, 0x0B, 0xF0);
    if (options < 0) return;
    int picture = 0;
    int anchor = -1;
    // Whichever comes first decides: the picture property gives a number, the anchor means a shape
    // without picture. The number is one byte, so it stays inside pic_used.
    for (int p = options + 2; p < options + 2 + kOptionsWindow && p < end; ++p) {
        if (byteAt(c, p) == 0x04 && byteAt(c, p + 1) == 0x41) {
            picture = static_cast<int>(byteAt(c, p + 2));
            break;
        }
        if (byteAt(c, p) == 0x10 && byteAt(c, p + 1) == 0xF0) {
            anchor = p;
            break;
        }
    }
    if (anchor < 0) anchor = findPair(c, options + 2, end, 0x10, 0xF0);
    if (anchor < 0) return;  // no anchor: nowhere to show the object
    // The anchor record: its type, 4 length bytes and 2 flag bytes, then the eight fields.
    d.lastAnchor = anchorAt(c, anchor + 8);
    // Set before the limits below are tested, so a picture whose object is dropped still counts in
    // the ordinals of the merge.
    if (picture >= 1) d.pic_used[static_cast<std::size_t>(picture)] = 1;
    const ClientAnchor& a = d.lastAnchor;
    if (d.object_count >= kMaxObjects || length <= kAnchorMinRecord || a.row1 >= c.cells.r_tbl || a.col1 >= kMaxAnchorColumn)
        return;
    if (picture >= 1) {
        const int entry = c.cells.cellCapacity() + d.object_count++;
        c.cells.cell_row[entry] = a.row1;
        c.cells.cell_col[entry] = a.col1;
        c.cells.cell_slot[entry] = picture;
        c.cells.cell_sheet[entry] = d.drawing_sheet_count - 1;
    } else {
        // The anchor waits here until onTextObject brings a string. Another shape without picture
        // replaces it, and plane 0 makes the next text start afresh.
        d.pendingRow = a.row1;
        d.pendingCol = a.col1;
        d.textbox_plane = 0;
    }
}

void onTextObject(Conversion& c, DrawingObjects& d, BiffString& s, int data) {
    const int next = data + 18;
    c.read_pos = next;
    const int option = static_cast<int>(byteAt(c, next + 4));
    if (u16At(c, next) != 0x3C || option > 1 || next + 4 >= dataEnd(c)) return;
    // Has to be read before the field is overwritten below, since the end of the record is
    // computed from it. A length of 11 means 5 UTF-16 characters or 10 single-byte ones after the
    // option byte.
    const int length = static_cast<int>(u16At(c, next + 2));
    // The CONTINUE's length field becomes the character count, so that it,
    // the option byte and the characters read as one string.
    const int count = option == 1 ? (length - 1) / 2 : length - 1;
    setByte(c, next + 2, static_cast<unsigned char>(count & 0xFF));
    setByte(c, next + 3, static_cast<unsigned char>(count >> 8));
    c.read_pos = next + 2;
    s.bstr_text[0] = 0;
    const int read = ReadBiffUnicodeString(c, s, std::min(c.cells.n_char, kMaxStringChars));
    if (c.read_pos == next + 2) c.read_stop = 1;
    // The end comes from the record's own length, not from where the string reader stopped.
    c.read_pos = next + 4 + length;
    const ClientAnchor& a = d.lastAnchor;
    // An anchor without width or without height shows nothing, so its text is dropped.
    const bool flat = (a.col1 == a.col2 && a.dx1 == 0 && a.dx2 == 0) || (a.row1 == a.row2 && a.dy1 == 0 && a.dy2 == 0);
    if (read <= 0 || flat || d.object_count >= kMaxObjects || d.textbox_plane >= c.cells.n_char - 1) return;
    CellStore& store = c.cells;
    const int capacity = store.cellCapacity();
    const bool pending = d.pendingRow >= 0;
    if (!pending && d.object_count == 0) return;  // no anchor to show it at
    if (pending) {
        const int entry = capacity + d.object_count;
        store.cell_row[entry] = d.pendingRow;
        store.cell_col[entry] = d.pendingCol;
        store.cell_slot[entry] = kTextBoxMarker + d.object_count;
        store.cell_sheet[entry] = d.drawing_sheet_count - 1;
        ++d.object_count;
        ++d.textbox_count;
        // The anchor serves one box only. A further text without a new anchor is appended to the
        // last object.
        d.pendingRow = d.pendingCol = -1;
    }
    const int slot = capacity + d.object_count - 1;
    int from = 0;
    int code = s.bstr_code;
    // After "AB" planes 0 to 3 hold the width, A, B and the zero, and textbox_plane is 4. A second
    // text "CDE" turns the zero in plane 3 into ':' and goes on at plane 4 without its width byte;
    // the code grows from 1002 to 1002 + 1 + 3 = 1006.
    if (d.textbox_plane > 0) {
        // A second text of the same box follows the first after ':'.
        store.cell_text(d.textbox_plane - 1)[slot] = ':';
        from = 1;
        code = store.cell_code[slot] + 1 + static_cast<int>(std::char_traits<char>::length(reinterpret_cast<const char*>(s.bstr_text.data() + 1)));
    }
    const int planeLimit = std::min(store.n_char - 1, store.planeCount);
    for (int k = from; k < kStringTextBytes && d.textbox_plane < planeLimit; ++k) {
        store.cell_text(d.textbox_plane++)[slot] = s.bstr_text[static_cast<std::size_t>(k)];
        if (k > 0 && s.bstr_text[static_cast<std::size_t>(k)] == 0) break;
    }
    store.cell_code[slot] = code;
}

void mergeDrawingObjects(Conversion& c, const DrawingObjects& d, bool ownText) {
    CellStore& s = c.cells;
    const int capacity = s.cellCapacity();
    const int n = std::clamp(d.object_count, 0, kMaxObjects);
    // Every object is read out first: the cells moved up may run into the anchor entries.
    std::vector<MergedObject> objects(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        MergedObject& o = objects[static_cast<std::size_t>(j)];
        const int entry = capacity + j;
        o = {s.cell_row[entry], s.cell_col[entry], s.cell_sheet[entry], s.cell_slot[entry], {}};
        if (ownText || o.marker >= kTextBoxMarker) o.label = entryText(c, entry, s.cell_code[entry]);
        else {
            int ordinal = 0;
            // The ordinal is the number of used picture numbers below this one. With 2 and 5 in
            // use, number 5 gets ordinal 1, so it takes the type of table entry 1 and the label
            // number 2.
            for (int k = 1; k < o.marker && k < static_cast<int>(d.pic_used.size()); ++k) ordinal += d.pic_used[static_cast<std::size_t>(k)];
            o.label = labelOf(ordinal < kPictureEntries ? c.pictures.pic_type[static_cast<std::size_t>(ordinal)] : 0, ordinal + 1);
        }
    }
    for (const MergedObject& o : objects) {
        const int slot = s.slot_count + o.marker;
        insertCell(s, o, slot, capacity + kMaxObjects);
        if (slot >= 0 && slot < capacity + kMaxObjects) writeLabel(s, slot, o.label);
    }
    s.slot_count += n;
}

}  // namespace convert::excel
