// ASCII85 against python's base64.a85encode (the <~ ~> form, lines of 76
// characters), the short last groups and the rule that refuses data that
// are mostly not ASCII85.
#include "codecs/text/ascii85_decode.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using codecs::text::Ascii85Decode;

std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/pdf/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Ascii85DecodeTest, PythonsEncodingDecodesToItsBytes) {
    const std::string encoded = dataFile("a85.txt");
    const std::string plain = dataFile("a85.plain");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(Ascii85Decode(encoded), plain);
    // A PDF stream has no "<~"; the bytes after "~>" are not data.
    EXPECT_EQ(Ascii85Decode(encoded.substr(2) + "\r\nendstream"), plain);
}

TEST(Ascii85DecodeTest, GroupsShortGroupsAndBadBytes) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    } cases[] = {
        {"<~87cURD]j7BEbo7~>", "Hello world"},
        {"87cUR D]j7B\r\nEbo7", "Hello world"},      // white space anywhere, no end mark
        {"<~z~>", std::string(4, '\0')},
        {"zz@:E_W", std::string(8, '\0') + "abcd"},
        {"@:E^~>", "abc"},                             // a last group of four digits: three bytes
        {"@/~>", "a"},
        {"@:E_Wx~>", "abcd"},                          // one stray byte in eight is skipped
        {"@:zE_W~>", "abcd"},                          // "z" inside a group is a bad byte, skipped
        {"uuuuu", std::nullopt},                       // worth more than four bytes
        {"xxxxxx@:E_W", std::nullopt},                 // more bad bytes than half the length
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii85Decode(c.in), c.out) << c.in;
}

TEST(Ascii85DecodeTest, CorruptedBytesNeverGrowTheOutputPastItsBound) {
    const std::string encoded = dataFile("a85.txt");
    for (std::size_t i = 0; i < encoded.size(); i += 7) {
        for (const char b : {'\0', 'z', '~', '\xFF'}) {
            std::string broken = encoded;
            broken[i] = b;
            const auto out = Ascii85Decode(broken);
            if (out) {
                EXPECT_LE(out->size(), encoded.size() * 4);
            }
        }
    }
}

}  // namespace
