#include "convert/ooxml/xml_part.h"

#include "platform/host_path.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using convert::ooxml::LoadXmlPartAnsi;
using convert::ooxml::XmlPart;
using namespace std::string_literals;

class LoadXmlPartAnsiTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::vector<char> aux = std::vector<char>(4000, 'x');
    codecs::text::TextSink sink{aux.data(), aux.size(), 100};
    XmlPart part;

    int load(const std::string& bytes, std::size_t maxBytes = convert::ooxml::kMaxPartBytes) {
        test::writeHostFile(dir / "part.xml", bytes);
        return LoadXmlPartAnsi(part, platform::toSystemPath(dir / "part.xml"), sink, maxBytes);
    }
    std::string errorText(int result) const { return std::string(aux.data(), static_cast<std::size_t>(-result)); }
};

TEST_F(LoadXmlPartAnsiTest, DecodesUtf8UnlessTheDeclarationNamesShiftJis) {
    const std::string utf8Tail = "<t>\xE5\xA3\xB2\xE4\xB8\x8A</t>";  // 売上
    const struct {
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8Tail, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>\x94\x84\x8F\xE3</t>"},
        {utf8Tail, "<t>\x94\x84\x8F\xE3</t>"},
        // Shift-JIS bytes as they stand, a NUL as '?'.
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><t>\x94\x84\x8F\xE3\0</t>"s,
         "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><t>\x94\x84\x8F\xE3?</t>"},
        // A declaration past the head decides nothing.
        {std::string(80, ' ') + "Shift_JIS \xC3\xA9", std::string(80, ' ') + "Shift_JIS ?"},
        // U+0000 as C0 80 converts to nothing: a space.
        {"a\xC0\x80z", "a z"},
        // A four-byte sequence is read as three bytes; the fourth stays.
        {"\xF0\x9F\x98\x80!", "?\x80!"},
        // A stray continuation byte is copied, and so is a character the
        // part's end cuts off.
        {"a\x85z", "a\x85z"},
        {"a\xE5\xA3", "a\xE5\xA3"},
        {"a\xD1", "a\xD1"},
        {"", ""},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(load(k.bytes), static_cast<int>(k.expected.size())) << k.bytes;
        EXPECT_EQ(std::string(part.text()), k.expected) << k.bytes;
        ASSERT_EQ(part.buf.size(), k.expected.size() + convert::ooxml::kPartSlack);
        EXPECT_EQ(part.buf[k.expected.size()], '\0');
    }
    EXPECT_EQ(sink.pos, 100u);
}

TEST_F(LoadXmlPartAnsiTest, FailuresWriteTheirTextAtTheStartOfTheBufferAndKeepThePart) {
    ASSERT_EQ(load("<a/>"), 4);
    const int missing = LoadXmlPartAnsi(part, platform::toSystemPath(dir / "none.xml"), sink);
    EXPECT_EQ(errorText(missing), res::LoadString(res::kStrCannotOpen));
    const int tooLarge = load("<a>123456</a>", 10);
    EXPECT_EQ(errorText(tooLarge), res::LoadString(res::kStrMemory) + " 018");
    EXPECT_EQ(sink.pos, 100u);
    EXPECT_EQ(part.text(), "<a/>");
    // A path over 512 bytes loads nothing and says nothing.
    aux[0] = 'x';
    EXPECT_EQ(LoadXmlPartAnsi(part, std::string(513, 'a'), sink), 0);
    EXPECT_EQ(aux[0], 'x');
}

}  // namespace
