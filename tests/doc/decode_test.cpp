#include "convert/file_kind.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class DecodeTest : public test::DocFixture {
protected:
    CPkdDoc doc{&ui, ""};

    // Runs the copy step over `input` with a text buffer of exactly `cap`
    // bytes (0: room enough), as the dispatcher calls it.
    std::string decode(const std::string& input, int form, int kind = convert::kKindText, int srcView = 0,
                       std::size_t cap = 0) {
        test::holdText(doc.aux_buf, input);
        doc.text_len = static_cast<int>(input.size());
        doc.text_buf.release();
        doc.text_buf.grow(cap ? cap : input.size() * 3 + 1000);
        std::fill(doc.text_buf.begin(), doc.text_buf.end(), '#');
        doc.text_cap = static_cast<int>(doc.text_buf.size());
        doc.text_form = form;
        doc.doc_kind = kind;
        doc.src_view = srcView;
        int len = doc.CopyConvertedText(0);
        EXPECT_EQ(len, doc.text_len);
        EXPECT_LT(len, doc.text_cap);
        EXPECT_EQ(doc.text_buf[len], 0);
        return std::string(doc.text_buf.data(), len);
    }
};

// The decodings themselves are tested in tests/codecs/text; here each
// form reaches its decoding, and the plain copy tidies by kind and view.
TEST_F(DecodeTest, FormTable) {
    const std::string esc = "\x1b";
    struct Case { std::string input; int form; int kind; int srcView; std::string text; } cases[] = {
        {"\xE3\x81\x82", 1, convert::kKindText, 0, "\x82\xA0"},
        {"QUJD", 2, convert::kKindText, 0, "ABC"},
        {"\xB0\xA1", 3, convert::kKindText, 0, "\x88\x9F"},
        {esc + "$B\x30\x21" + esc + "(B", 4, convert::kKindText, 0, "\x88\x9F"},
        // UTF-16 on top of the plain form and of Base64.
        {std::string("A\0B\0", 4), 10, convert::kKindText, 0, "AB"},
        {"QQBCAA==", 12, convert::kKindText, 0, "AB "},
        // XML shown as source takes the UTF-8 decoding with no form set.
        {"\xE3\x81\x82", 0, convert::kKindXml, 2, "\x82\xA0"},
        // Plain copy: form feeds and zeros by kind and view.
        {"a\fb", 0, convert::kKindText, 0, "a b"},
        {std::string("a\0b", 3), 0, convert::kKindText, 0, "a b"},
        {std::string("a\0b", 3), 0, convert::kKindText, 1, std::string("a\0b", 3)},
        {std::string("a\0b", 3), 0, convert::kKindText, 2, std::string("a\0b", 3)},
        {std::string("a\0b", 3), 0, convert::kKindWord, 2, "a b"},
        {std::string("ab\0", 3), 0, convert::kKindText, 0, std::string("ab\0", 3)},
        {std::string("ab\0", 3), 0, convert::kKindFormattedText, 0, "ab "},
        {"a\fb", 5, convert::kKindText, 0, "a\fb"},
        // Audio summaries: repeated bytes around a line end.
        {"aQ \nQ12tail", 0, convert::kKindAudioSummary, 0, "a  \n2tail"},
        {"QQ \nx", 0, convert::kKindAudioSummary, 0, "Q  \nx"},
        {std::string("xyy\0z", 5), 0, convert::kKindAudioSummary, 0, "xy  z"},
        {"Q \nQ", 0, convert::kKindAudioSummary, 0, "Q \nQ"},
        {"ab \n", 0, convert::kKindAudioSummary, 0, "ab \n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.input, c.form, c.kind, c.srcView), c.text)
            << "form " << c.form << " kind " << c.kind << " input " << testing::PrintToString(c.input);
    }
}

TEST_F(DecodeTest, XmlSourceIsLaidOutByNestingLevel) {
    doc.vrule = 1;
    EXPECT_EQ(decode("<r><a><b/></a><c>t</c><dt></dt></r>", 0, convert::kKindXml, 2),
              "<r>\r\n\t<a>\r\n\t\t<b/>\r\n\t</a>\r\n\t<c>t</c>\r\n\t<dt></dt>\r\n</r>");
    doc.vrule = 0;
    EXPECT_EQ(decode("<r><a/></r>", 0, convert::kKindXml, 2), "<r><a/></r>");
}

// Each decoding followed by the UTF-16 step, over corrupted inputs.
TEST_F(DecodeTest, CorruptionSweepStaysInsideTheBuffer) {
    const std::string base = "\xE3\x81\x82\xC3\xA9\xB0\xA1\x8E\xB1\x8F\xA1\xA1QUJD\x1b$B\x30\x21\xF0\x9F";
    for (int form : {1, 2, 3, 4, 10, 11, 13, 14}) {
        for (std::size_t i = 0; i < base.size(); ++i) {
            for (std::string input : {base.substr(0, i), base.substr(i), std::string(base).replace(i, 1, "\xFF")}) {
                std::string text = decode(input, form, convert::kKindText, 0, input.size() + 3);
                EXPECT_LT(text.size(), input.size() + 3);
            }
        }
    }
}

TEST_F(DecodeTest, EveryFormStaysInsideASmallBuffer) {
    const std::string input = "QUJDREVG\xB0\xA1\xB0\xA1\xE3\x81\x82\xE3\x81\x82 abcdef\x1b$B\x30\x21\x30\x21";
    for (int form : {0, 1, 2, 3, 4, 5, 10, 11, 12}) {
        for (std::size_t cap : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{9}}) {
            std::string text = decode(input, form, convert::kKindText, 0, cap);
            EXPECT_LT(text.size(), cap) << form;
        }
    }
}

}  // namespace
