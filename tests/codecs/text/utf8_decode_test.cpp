/*
 * Feeds short UTF-8 strings to decodeUtf8 and compares the Shift-JIS text it writes, with and
 * without XML layout. A Utf8 object holds the layout switch and the last-character buffer, and its
 * call operator lets the decode fixture run it over an input and a sink. The local decode helper
 * builds a fresh one per call, so no last character carries over between cases.
 */
#include "codecs/text/utf8_decode.h"

#include "decode_fixture.h"

namespace {

struct Utf8 {
    bool layoutXml = false;
    unsigned char lastChar[2] = {};
    void operator()(std::string_view in, codecs::text::TextSink& out) {
        codecs::text::decodeUtf8(in, out, layoutXml, lastChar);
    }
};

std::string decode(const std::string& input, bool layoutXml = false, std::size_t cap = 0) {
    Utf8 utf8{layoutXml};
    return test::decodeInto(std::ref(utf8), input, cap);
}

TEST(Utf8Decode, EveryCharacterTakesTwoBytes) {
    struct Case { std::string input; std::string text; } cases[] = {
        {"\xC1\x81", "A "},
        {"\xCE\xB1", "\x83\xBF"},
        {"\xE3\x81\x82", "\x82\xA0"},
        {std::string("a\0b", 3), "a?b"},
        {"\xF0\x9F\x98\x80x", "? x"},  // four bytes: beyond the code page
        {"\xE3\x81", "? "},              // cut short
        {"charset=Shift_JIS \xE0\x40", "charset=Shift_JIS \xE0\x40"},
        {"UTF JIS \xC3\xA9", "UTF JIS \xC3\xA9"},  // a JIS mark: copied from there on
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.input), c.text) << testing::PrintToString(c.input);
}

TEST(Utf8Decode, LastCharacterIsLeftInTheCallersBuffer) {
    Utf8 utf8;
    // std::ref makes the fixture call this very object; with a copy, the last character would be
    // written elsewhere and lastChar here would stay zero.
    test::decodeInto(std::ref(utf8), "\xE3\x81\x82\xC1\x81");
    EXPECT_EQ(utf8.lastChar[0], 'A');
    EXPECT_EQ(utf8.lastChar[1], 0);
}

TEST(Utf8Decode, XmlIsLaidOutByNestingLevel) {
    EXPECT_EQ(decode("<r><a><b/></a><c>t</c><dt></dt></r>", true),
              "<r>\r\n\t<a>\r\n\t\t<b/>\r\n\t</a>\r\n\t<c>t</c>\r\n\t<dt></dt>\r\n</r>");
    EXPECT_EQ(decode("<r><a/></r>"), "<r><a/></r>");
}

// Each line of a deeply nested document grows by up to 100 tabs: the
// output is cut at the capacity, never written past it.
TEST(Utf8Decode, DeeplyNestedXmlStaysInsideTheCapacity) {
    std::string xml;
    for (int i = 0; i < 150; ++i) xml += "<a>";
    for (int i = 0; i < 150; ++i) xml += "</a>";
    const std::string full = decode(xml, true, 100000);
    EXPECT_NE(full.find(std::string(100, '\t') + "<a>"), std::string::npos);
    EXPECT_EQ(full.find(std::string(101, '\t')), std::string::npos);
    // The input is 150 * 3 + 150 * 4 = 1050 bytes, so the largest capacity is 3150; the opening
    // tags alone take 4950 + 5000 = 9950 tabs, so each of the three must cut.
    for (std::size_t cap : {std::size_t{150}, std::size_t{1000}, xml.size() * 3}) {
        const std::string cut = decode(xml, true, cap);
        EXPECT_LT(cut.size(), cap);
        EXPECT_EQ(full.compare(0, cut.size(), cut), 0);
    }
}

TEST(Utf8Decode, CorruptionSweepStaysInsideTheBuffer) {
    for (bool layoutXml : {false, true}) {
        Utf8 utf8{layoutXml};
        test::sweepDecoder(std::ref(utf8), "<a>\xE3\x81\x82</a><b>\xC3\xA9\xF0\x9F\x98\x80</b>");
    }
}

}  // namespace
