#pragma once
// Presentation streams built record by record, and a conversion whose cell
// store the entry's allocation has sized, holding the stream where the
// compound-file step puts it (in_buf offset 512).

#include "convert/conversion.h"
#include "convert/conversion_fixture.h"
#include "convert/file_kind.h"
#include "convert/sheet/cell_store.h"
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ppt_test {

inline std::string u16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
inline std::string u32(std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }

// A record: its version and instance word, its type and its data.
inline std::string record(unsigned word, unsigned type, const std::string& data) {
    return u16(word) + u16(type) + u32(static_cast<std::uint32_t>(data.size())) + data;
}
inline std::string atom(unsigned type, const std::string& data = {}) { return record(0, type, data); }
inline std::string container(unsigned type, std::initializer_list<std::string> children, unsigned word = 0x000F) {
    std::string data;
    for (const std::string& child : children) data += child;
    return record(word, type, data);
}

inline std::string textBytes(const std::string& text) { return atom(0x0FA8, text); }
// UTF-8 text as a UTF-16 text record.
inline std::string textChars(const std::string& utf8) {
    std::string data;
    for (const char16_t ch : platform::sjisToUtf16(platform::utf8ToSjis(utf8))) data += u16(ch);
    return atom(0x0FA0, data);
}
// A slide list entry for slide number `number`.
inline std::string slidePersist(unsigned number) { return atom(0x03F3, u32(0) + u32(0) + u32(0) + u16(number) + u16(0) + u32(0)); }
inline std::string slideAtom() { return record(2, 0x03EF, std::string(24, '\0')); }
inline std::string notesAtom() { return record(1, 0x03F1, std::string(8, '\0')); }
inline std::string documentEnd() { return atom(0x03EA); }
inline std::string userEdit() { return atom(0x0FF5, std::string(28, '\0')); }
// The drawing record of a slide whose last shape number is `key` x 1,024.
// Its instance, the drawing number, is the key too.
inline std::string drawing(unsigned key) { return record(key << 4, 0xF008, u32(2) + u32(key * 1024)); }
// A shape's anchor in master units: top, left, right, bottom.
inline std::string clientAnchor(unsigned top, unsigned left, unsigned right, unsigned bottom) {
    return atom(0xF010, u16(top) + u16(left) + u16(right) + u16(bottom));
}
inline std::string childAnchor(unsigned left, unsigned top, unsigned right, unsigned bottom) {
    return atom(0xF00F, u32(left) + u32(top) + u32(right) + u32(bottom));
}
// Master units of a canvas column and row (vertical rules off).
constexpr unsigned kColumn = 60;
constexpr unsigned kRow = 250;
inline std::string boxAnchor(unsigned left, unsigned top, unsigned right, unsigned bottom) {
    return clientAnchor(top * kRow, left * kColumn, right * kColumn, bottom * kRow);
}
// The shape properties holding anchor style `style` at data offset 8.
inline std::string shapeStyle(unsigned style) { return record(3, 0xF00B, std::string(8, '\0') + static_cast<char>(style) + std::string(3, '\0')); }
// A picture store entry of `type` (0x52 JPEG, 0x62 PNG, ...): the picture's
// size and its offset in the Pictures stream.
inline std::string pictureEntry(unsigned type, std::uint32_t size, std::uint32_t offset) {
    return record(type, 0xF007, std::string(20, '\0') + u32(size) + u32(0) + u32(offset) + u32(0));
}
// A picture frame showing picture `number`, at the anchor.
inline std::string pictureFrame(unsigned number, const std::string& anchor) {
    return record(0x04B2, 0xF00A, std::string(8, '\0')) + record(0x0033, 0xF00B, u16(0x7F) + u32(0) + u16(0x4104) + u32(number)) + anchor;
}

// A document container holding the slide list of `slides` numbers from
// 256, then its end record: the stream's head.
inline std::string documentWithSlides(int slides, const std::string& extra = {}) {
    std::string list;
    for (int i = 0; i < slides; ++i) list += slidePersist(256 + static_cast<unsigned>(i));
    return container(0x03E8, {container(0x0FF0, {list}), extra}) + documentEnd();
}
// A master's slide (key 1) and the slides with keys from 3, each with its
// records after the drawing.
inline std::string slidesAfterMaster(std::initializer_list<std::string> slides) {
    std::string out = container(0x03F8, {slideAtom(), drawing(1), textChars("master text")});
    unsigned key = 3;
    for (const std::string& body : slides) out += container(0x03EE, {slideAtom(), container(0x040C, {drawing(key++), body})});
    return out;
}

class PresentationTest : public test::ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        c.doc_kind = c.kind = convert::kKindPowerPoint;
        allocate();
    }
    void allocate() {
        const convert::ConversionSettings& s = c.settings;
        ASSERT_EQ(convert::allocateCellStore(c.cells, convert::workingTableSizes(c.doc_kind, s.n_tbl, s.n_char, s.r_tbl), s.n_char,
                                             s.r_tbl, SIZE_MAX),
                  convert::TableFailure::None);
    }
    // The stream at in_buf offset 512, as the compound-file step leaves it.
    void load(const std::string& stream) {
        c.in_buf = std::string(512, '\0') + stream;
        c.read_size = static_cast<int>(c.in_buf.size());
        c.cfb.sector_count = c.read_size / 512;
    }
    std::string text() const { return std::string(buf.data(), c.out.pos); }
};

}  // namespace ppt_test
