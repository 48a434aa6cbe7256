// The Word text writer over streams written by hand: table rows on the
// canvas (wrapping inside a cell, the definition a row-end code names),
// the anchors and marks of ordinary lines, and the raw stream of the text
// source view.
#include "word97_builder.h"
#include "word_conversion.h"

#include "convert/word/text_writer.h"
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::word::TableDef;

class TextWriter : public word_test::WordConversion {
protected:
    std::vector<TableDef> defs = std::vector<TableDef>(convert::word::kTableDefRows, TableDef{});

    void SetUp() override {
        WordConversion::SetUp();
        word_test::Word97Builder::sizeStore(c);
    }
    // Lays `bytes` out as the word text stream; the result, the text.
    std::string write(const std::string& bytes, int* result = nullptr) {
        convert::word::WordTextStream stream(c.cells);
        for (const char b : bytes) stream.put(static_cast<unsigned char>(b));
        const int taken = convert::word::WriteWordTextStream(c, stream, defs, 0);
        if (result) *result = taken;
        return text();
    }
    void define(int row, std::initializer_list<int> entries) {
        int i = 0;
        for (const int e : entries) defs[static_cast<std::size_t>(row)][static_cast<std::size_t>(i++)] = e;
    }
};

TEST_F(TextWriter, ALongCellTextWrapsInsideItsCellAndTheRowTakesItsTallestCell) {
    define(0, {3, 0, 8, 16});
    EXPECT_EQ(write("abcdefghij\x07xy\x07\x03\x1A"),
              "\r\n abcdef  xy      \r\n ghij            \r\n\r\n");
}

TEST_F(TextWriter, ARowEndCodeNamesTheDefinitionOfItsRow) {
    define(0, {2, 0, 4});
    define(1, {2, 2, 6});
    EXPECT_EQ(write("a\x07\x06\x1A" "b\x07\x03\x1B"), "\r\n a   \r\n   b     \r\n\r\n");
}

TEST_F(TextWriter, AnchorsTakeThePicturesInTurnAndMarksBecomeTheirSigns) {
    c.pictures.pic_type[0] = 0x52;
    c.pictures.pic_type[2] = 0x62;
    int taken = 0;
    const std::string out = write("\x01\x01\x01|\x08|\x0B|\x13 HYPERLINK \x14site\x15\r\n", &taken);
    EXPECT_EQ(out, "[Image1]JPG  [Image3]PNG |\x81\xA0|\x81\x9E|# HYPERLINK [site]\r\n");
    EXPECT_EQ(taken, 3);
}

TEST_F(TextWriter, TheTextSourceViewShowsTheStreamLineByLine) {
    c.settings.src_view = 2;
    int taken = -1;
    EXPECT_EQ(write("ab\x07\r\n", &taken), "\r\n[   0:]\r\nab@7\r\n<<");
    EXPECT_EQ(taken, 0);
}

}  // namespace
