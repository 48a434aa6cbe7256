// The presentation streams that are not PowerPoint 97: the older record
// form with its 16-byte headers, and the salvage of texts from a stream of
// neither form, which ends with the unsupported-form message.
#include "convert/powerpoint/ppt_to_text.h"

#include "presentation_bytes.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ppt_test;
using namespace std::string_literals;

// A record of the older form: type, the container mark (bytes 4 and 5),
// the length (bytes 8 to 10) and the two flag bytes 12 and 13.
std::string oldRecord(unsigned type, const std::string& data, bool container = false, unsigned flags = 0) {
    return u16(type) + u16(0) + (container ? u16(0xFFFF) : u16(0)) + u16(0) + u32(static_cast<std::uint32_t>(data.size())) + u16(flags) + u16(0) + data;
}

class OlderRoads : public PresentationTest {
protected:
    std::string convert(const std::string& stream) {
        load(stream);
        convert::powerpoint::convertPowerPointFile(c);
        return text();
    }
};

TEST_F(OlderRoads, TheOlderFormShowsItsTextRecordsWithARuleAtEachSlide) {
    const std::string stream = "\x03\0\0\0"s + std::string(12, '\0') +
                               oldRecord(0x03F4, "") +
                               oldRecord(0x0100, oldRecord(0x07EE, "Title\x91" "98\rnext\x0Bsub\0\xFF"s, false, 0x35), true) +
                               oldRecord(0x07EE, "not text", false, 0x34) + oldRecord(0x0FBA, "a string", false, 0x30) +
                               oldRecord(0x03F4, "") + oldRecord(0xFF00, "") + oldRecord(0x0FBA, "after the end", false, 0x30);
    EXPECT_EQ(convert(stream), std::string(62, '=') + "\r\nTitle'98\r\nnext\r\n\tsub\r\na string\r\n" + std::string(62, '=') + "\r\n");
}

TEST_F(OlderRoads, AnOlderRecordLongerThanTheStreamStopsAtTheReadEnd) {
    const std::string stream = "\x03\0\0\0"s + std::string(12, '\0') + u16(0x0FBA) + std::string(6, '\0') + u32(0xFFFFFF) + u16(0x30) +
                               u16(0) + "cut";
    EXPECT_EQ(convert(stream), "cut\r\n");
}

// Neither the document container nor the older start: text records are
// found by their header pattern.
TEST_F(OlderRoads, AStreamOfNeitherFormShowsTheSalvagedTextsAndTheUnsupportedMessage) {
    const std::string textRecord = "\x00\x64"s + "abc" + std::string(4, '\0') + u16(1) + u16(5) + u16(0) + "hello";
    const std::string withOption = "\x00\x64"s + "abc" + std::string(4, '\0') + "\x00\x01\x01\x01"s + u16(1) + u16(3) +
                                   u16(0) + "a\rb";
    const std::string stream = "junk\x00\x64 no"s + textRecord + "\x00\x64\x00\x00\x00\x00"s + withOption + "\x00\x64"s;
    EXPECT_EQ(convert(stream), "hello\r\na\r\nb\r\n" + res::LoadString(res::kStrUnsupportedOffice));
}

TEST_F(OlderRoads, ASalvagedLengthPastTheStreamIsCutThere) {
    const std::string stream = "\x00\x64"s + "abc" + std::string(4, '\0') + u16(1) + u16(60000) + u16(0) + "short";
    EXPECT_EQ(convert(stream), "short\r\n" + res::LoadString(res::kStrUnsupportedOffice));
}

TEST_F(OlderRoads, AnEmptyStreamGivesOnlyTheUnsupportedMessage) {
    EXPECT_EQ(convert(""), res::LoadString(res::kStrUnsupportedOffice));
    c.out.pos = 0;
    EXPECT_EQ(convert("\x0F\x00\xE8"s), res::LoadString(res::kStrUnsupportedOffice)) << "a document header cut short";
}

}  // namespace
