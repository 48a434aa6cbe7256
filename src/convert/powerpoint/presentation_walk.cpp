/*
 * Reads the presentation's records one after another and turns those that matter into slots for
 * the page numbering and the layout. Records are not handled recursively: run() steps into some
 * containers by skipping just their header, passes over the others whole and hands every plain
 * record to record(). What a record means depends on flags left by earlier ones, such as the
 * document end, a pending placeholder or an open picture frame, so the order of the stream
 * matters. Picture entries go to the conversion's registry, where the labels of later picture
 * frames look up their type.
 */
#include "convert/powerpoint/presentation_walk.h"

#include "platform/encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace convert::powerpoint {

namespace {

// Record types of the presentation stream.
enum : int {
    kDocumentEnd = 0x03EA,
    kSlideAtom = 0x03EF,
    kNotesAtom = 0x03F1,
    kSlidePersist = 0x03F3,
    kPlaceholder = 0x0BC3,
    kStringRecord = 0x0FBA,
    kTextHeader = 0x0F9F,
    kTextChars = 0x0FA0,
    kTextBytes = 0x0FA8,
    kSlideNumberPlaceholder = 0x0FD8,
    kUserEdit = 0x0FF5,
    kPictureStore = 0xF001,
    kPictureEntry = 0xF007,
    kDrawing = 0xF008,
    kShape = 0xF00A,
    kShapeProperties = 0xF00B,
    kChildAnchorRecord = 0xF00F,
    kClientAnchorRecord = 0xF010,
};

constexpr int kMaxRecords = 40000;
constexpr int kMaxRevisions = 48;
constexpr std::uint32_t kMaxLength = 0x7FFFFFF;
constexpr int kPictureFrameHeader = 0x04B2;
constexpr int kMaxColumn = 149;
constexpr int kMaxRow = 99;
constexpr int kMaxChildBottom = 149;
constexpr int kMaxFrameLeft = 80;
constexpr int kFarPosition = 1000;
constexpr int kLongString = 16;
constexpr std::size_t kWidePiece = 2000;  // bytes of UTF-16 converted at a time
constexpr std::size_t kPictureSearch = 100;
constexpr int kFirstObjectNumber = 201;

struct Header {
    int word = 0;  // version (low 4 bits) and instance
    int type = 0;
    std::uint32_t length = 0;
    int version() const { return word & 0x0F; }
    int instance() const { return word >> 4; }
};

class Walk {
public:
    Walk(Conversion& c, SlotBuffer& slots)
        : m_c(c), m_in(c.in_buf), m_end(std::min(static_cast<std::size_t>(std::max(c.read_size, 0)), c.in_buf.size())),
          m_slots(slots), m_scale(canvasScale(c.settings.vrule)) {}
    WalkResult run(std::size_t start);

private:
    // Bytes beyond the read end read as 0, so the handlers can fetch fields of a cut-off record
    // without checks of their own.
    std::uint8_t byte(std::size_t at) const { return at < m_end ? static_cast<std::uint8_t>(m_in[at]) : 0; }
    unsigned u16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
    // The record's data, cut at the read end.
    std::string_view data(std::size_t at, std::uint32_t length) const;
    void record(const Header& h, std::size_t dataAt);
    void slidePersist(const Header& h, std::size_t dataAt);
    void slide();
    void drawing(const Header& h, std::size_t dataAt);
    void slideNumber(std::size_t dataAt);
    void pictureEntry(const Header& h, std::size_t dataAt);
    void shapeProperties(const Header& h, std::size_t dataAt);
    void clientAnchor(std::size_t dataAt);
    void childAnchor(std::size_t dataAt);
    void textChars(std::string_view bytes);
    void textBytes(std::string_view bytes);
    void storeText(std::string text);
    Box toCanvas(unsigned left, unsigned top, unsigned right, unsigned bottom, int maxBottom) const;
    std::string frameLabel() const;

    Conversion& m_c;
    std::string_view m_in;
    std::size_t m_end;
    SlotBuffer& m_slots;
    CanvasScale m_scale;
    WalkResult m_result;
    int m_listCounter = 1;
    int m_revisions = 0;
    int m_pictures = 0;
    bool m_afterDocumentEnd = false;
    bool m_longStringPending = false;
    bool m_placeholderPending = false;
    bool m_inPictureFrame = false;
    int m_pictureNumber = 0;
    int m_anchorStyle = 0;
};

std::string_view Walk::data(std::size_t at, std::uint32_t length) const {
    // substr throws for a start beyond the buffer, hence the test before it.
    if (at >= m_end) return {};
    return m_in.substr(at, std::min<std::size_t>(length, m_end - at));
}

WalkResult Walk::run(std::size_t pos) {
    for (int records = 0; records < kMaxRecords && pos < m_end && m_revisions < kMaxRevisions; ++records) {
        Header h;
        // With fewer than 8 bytes left the header stays all zero; the step below then moves past
        // the end and the loop stops.
        if (pos + 8 <= m_end) {
            h.word = static_cast<int>(u16(pos));
            h.type = static_cast<int>(u16(pos + 2));
            h.length = u32(pos + 4);
        }
        // An oversized length or an empty header of type 0 ends the walk, and what was collected
        // so far is kept.
        if (h.length > kMaxLength || (pos + 8 <= m_end && h.type == 0 && h.length == 0)) break;
        h.length &= 0xFFFFFF;
        const bool container = (h.word & 0x0F) == 0x0F;
        // A header word of 0x000F is a container with instance 0, which is entered. 0x001F has
        // instance 1 and is skipped with all its contents, except for the picture store, which is
        // entered whatever its instance.
        const bool entered = h.word == 0x000F || (container && h.type == kPictureStore);
        if (!container) record(h, pos + 8);
        pos += 8 + (entered ? 0 : h.length);
    }
    return m_result;
}

void Walk::record(const Header& h, std::size_t dataAt) {
    // The placeholder flag lasts through the text records that follow directly. While it is set,
    // byte texts are dropped and wide texts are stored without a line break.
    if (m_placeholderPending && h.type != kTextChars && h.type != kTextBytes && h.type != kTextHeader)
        m_placeholderPending = false;
    switch (h.type) {
    case kSlidePersist:
        if (h.length > 13) slidePersist(h, dataAt);
        break;
    case kDocumentEnd:
        m_slots.appendMarker(kEndOfDocument);
        m_afterDocumentEnd = true;
        // Texts are stored only while the counter is above 1. In the first section it restarts at
        // 0, so the first slide atom brings it to 1 and its texts are left out, and the second
        // brings it to 2. After a revision it restarts at 1, and texts count from the first slide
        // on.
        m_listCounter = m_revisions > 0 ? 1 : 0;
        break;
    case kSlideAtom:
        slide();
        break;
    case kNotesAtom:
        if (m_afterDocumentEnd) m_slots.appendMarker(kNotes);
        break;
    case kUserEdit:
        m_slots.appendMarker(kRevision);
        ++m_revisions;
        break;
    case kDrawing:
        if (h.length == 8) drawing(h, dataAt);
        break;
    case kSlideNumberPlaceholder:
        slideNumber(dataAt);
        break;
    case kTextChars:
        if (m_listCounter > 1) textChars(data(dataAt, h.length));
        break;
    case kTextBytes:
        if (m_listCounter > 1 && !m_placeholderPending) textBytes(data(dataAt, h.length));
        break;
    case kPlaceholder:
        if (h.length == 8) m_placeholderPending = true;
        break;
    case kStringRecord:
        if (h.length > kLongString) m_longStringPending = true;
        break;
    case kPictureEntry:
        pictureEntry(h, dataAt);
        break;
    case kShape:
        // 0x04B2 splits into version 2 and instance 0x4B. Clearing the number keeps a frame
        // without a picture property from taking the label of the frame before it.
        m_inPictureFrame = h.word == kPictureFrameHeader;
        m_pictureNumber = 0;
        break;
    case kShapeProperties:
        shapeProperties(h, dataAt);
        break;
    case kClientAnchorRecord:
        clientAnchor(dataAt);
        break;
    case kChildAnchorRecord:
        childAnchor(dataAt);
        break;
    default:
        break;
    }
}

void Walk::slidePersist(const Header&, std::size_t dataAt) {
    // The planes are set only if the marker was added; otherwise count() - 1 would name an older
    // slot and overwrite its values.
    if (m_slots.appendMarker(kPageEntry)) {
        const int slot = m_slots.count() - 1;
        m_slots.set(slot, kNumberLowPlane, byte(dataAt + 12));
        m_slots.set(slot, kNumberHighPlane, byte(dataAt + 13));
    }
    ++m_listCounter;
}

// A slide atom after a long string record stands for no slide: the string
// names a slide that is not shown.
void Walk::slide() {
    if (m_longStringPending) {
        m_longStringPending = false;
        return;
    }
    if (!m_afterDocumentEnd) return;
    if (m_slots.appendMarker(kSlide)) m_slots.set(m_slots.count() - 1, kDrawingPlane, 0xFF);
    ++m_listCounter;
}

void Walk::drawing(const Header& h, std::size_t dataAt) {
    const int last = m_slots.count() - 1;
    // The drawing belongs to the slide only while its marker is still the last slot; once a text
    // or an anchor has followed, later drawing records are ignored.
    if (!m_slots.isMarker(last, kSlide)) return;
    m_slots.set(last, kDrawingPlane, static_cast<std::uint8_t>(h.instance()));
    // Offsets 5 and 6 are the middle bytes of the little-endian shape number at offset 4, the two
    // that slideKey() combines.
    m_slots.set(last, kNumberLowPlane, byte(dataAt + 5));
    m_slots.set(last, kNumberHighPlane, byte(dataAt + 6));
}

void Walk::slideNumber(std::size_t dataAt) {
    if (!m_afterDocumentEnd || m_listCounter <= 1 || byte(dataAt) != 0) return;
    // The first slide-number marker is accepted only while the counter is exactly 2. Once one has
    // been written, later ones pass at higher counts too.
    if (m_listCounter >= 3 && !m_result.slideNumberWritten) return;
    if (m_slots.appendMarker(kSlideNumber)) m_result.slideNumberWritten = true;
}

void Walk::pictureEntry(const Header& h, std::size_t dataAt) {
    // The length must exceed 31 because the position field takes up bytes 28 to 31. An entry that
    // fails the test takes no picture number.
    if (h.version() != 2 || (h.word >> 8) != 0 || h.length <= 31 || m_pictures >= kPictureEntries) return;
    PictureRegistry& p = m_c.pictures;
    p.pic_type[static_cast<std::size_t>(m_pictures)] = h.word & 0xFF;
    // Masking the top bit keeps the value from turning negative as an int.
    p.pic_size[static_cast<std::size_t>(m_pictures)] = static_cast<int>(u32(dataAt + 20) & 0x7FFFFFFF);
    p.pic_pos[static_cast<std::size_t>(m_pictures)] = static_cast<int>(u32(dataAt + 28) & 0x7FFFFFFF);
    ++m_pictures;
    if (m_c.settings.src_view == 2) {
        char line[80];
        std::snprintf(line, sizeof line, "\r\n picture no.=%3d adr=%8x vol=%6x ", m_pictures,
                      static_cast<unsigned>(p.pic_pos[static_cast<std::size_t>(m_pictures - 1)]),
                      static_cast<unsigned>(p.pic_size[static_cast<std::size_t>(m_pictures - 1)]));
        appendText(m_c.out, line);
    }
}

// A picture frame names its picture by the property 0x4104 (two bytes 04
// 41 in the property table); other shapes give the anchor style.
void Walk::shapeProperties(const Header& h, std::size_t dataAt) {
    if (m_inPictureFrame && h.version() == 3) {
        const std::string_view bytes = data(dataAt, std::min<std::uint32_t>(h.length, kPictureSearch));
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0x04 && bytes[i + 1] == 0x41) {
                // The two bytes after the property number are the picture number, low byte first:
                // 04 41 05 00 gives 5, which is entry 4 of the registry.
                m_pictureNumber = static_cast<int>(u16(dataAt + i + 2));
                break;
            }
        return;
    }
    // The style stays in force for later anchors until another shape's properties replace it.
    m_anchorStyle = byte(dataAt + 8);
}

Box Walk::toCanvas(unsigned left, unsigned top, unsigned right, unsigned bottom, int maxBottom) const {
    Box box{static_cast<int>(left) / m_scale.column, static_cast<int>(top) / m_scale.row,
            static_cast<int>(right) / m_scale.column, static_cast<int>(bottom) / m_scale.row, m_anchorStyle};
    // Small negative coordinates arrive as large unsigned values: -8 reads as 65528, and divided
    // by 52 that is column 1260, which becomes 0. This test has to precede the clipping, which
    // would turn 1260 into 149 and hide it. Right and bottom are only clipped.
    if (box.left > kFarPosition) box.left = 0;
    if (box.top > kFarPosition) box.top = 0;
    box.left = std::min(box.left, kMaxColumn);
    box.right = std::min(box.right, kMaxColumn);
    box.top = std::min(box.top, kMaxRow);
    box.bottom = std::min(box.bottom, maxBottom);
    return box;
}

std::string Walk::frameLabel() const {
    const int n = m_pictureNumber;
    // Picture numbers start at 1, so 0 means that no property was found; the upper limit keeps the
    // index below at 199 or less.
    if (n == 0 || n >= kFirstObjectNumber) return "[Object]";
    switch (m_c.pictures.pic_type[static_cast<std::size_t>(n - 1)]) {
    case 0x52: return "[Image" + std::to_string(n) + "]JPG";
    case 0x62: return "[Image" + std::to_string(n) + "]PNG";
    case 0x22: return "[Graph]";
    case 0x32: return "[WorkSheet]";
    default: return "[Object]";
    }
}

// Top, left, right and bottom as 16-bit values.
void Walk::clientAnchor(std::size_t dataAt) {
    Box box = toCanvas(u16(dataAt + 2), u16(dataAt), u16(dataAt + 4), u16(dataAt + 6), kMaxRow);
    if (m_inPictureFrame) box.left = std::min(box.left, kMaxFrameLeft);
    m_slots.append(anchorSlot(kClientAnchor, box));
    if (!m_inPictureFrame) return;
    // The label goes in straight after its anchor, so the two stay together in the slot buffer.
    // Closing the frame afterwards keeps a second anchor from writing the label again.
    m_slots.append(frameLabel());
    m_inPictureFrame = false;
}

// Left, top, right and bottom as 32-bit values of which the low half counts.
void Walk::childAnchor(std::size_t dataAt) {
    const Box box = toCanvas(u16(dataAt), u16(dataAt + 4), u16(dataAt + 8), u16(dataAt + 12), kMaxChildBottom);
    // In an unbroken run of child anchors each replaces the one before, so just the last remains;
    // a slot of another kind between them keeps both.
    if (m_slots.isChildAnchor(m_slots.count() - 1)) m_slots.replaceLast(anchorSlot(kChildAnchor, box));
    else m_slots.append(anchorSlot(kChildAnchor, box));
}

void Walk::textChars(std::string_view bytes) {
    std::string text;
    // The piece size must stay even so that no 16-bit unit is split between two pieces. A single
    // odd byte at the end of the text is dropped.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += kWidePiece) {
        const std::string_view piece = bytes.substr(at, kWidePiece);
        std::u16string wide(piece.size() / 2, u'\0');
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<char16_t>(static_cast<std::uint8_t>(piece[2 * i]) | static_cast<std::uint8_t>(piece[2 * i + 1]) << 8);
        text += platform::utf16ToSjis(wide);
    }
    storeText(std::move(text));
}

void Walk::textBytes(std::string_view bytes) {
    // Only a text consisting of this one byte is replaced; within longer texts the byte stays as
    // it is.
    storeText(bytes == "\xD7" ? std::string("X") : std::string(bytes));
}

void Walk::storeText(std::string text) {
    if (!m_placeholderPending) text += "\r\n";
    m_slots.appendText(text);
}

}  // namespace

CanvasScale canvasScale(bool vrule) { return vrule ? CanvasScale{52, 160} : CanvasScale{}; }

WalkResult walkPresentation(Conversion& c, std::size_t start, SlotBuffer& slots) { return Walk(c, slots).run(start); }

}  // namespace convert::powerpoint
