// The compound-file step as the conversion entry runs it on real files:
// an Office name goes through the reader, an unknown name is re-typed by
// its streams or keeps its plain copy, and a broken file shows only the
// format message.
#include "compound_builder.h"

#include "convert/conversion_fixture.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::convertFixture;

class CompoundStep : public test::ConversionFixture {};

TEST_F(CompoundStep, AnUnknownNameHoldingAWorkbookIsConvertedAsOne) {
    const std::string text = convertFile("book.dat", convertFixture("excel/mixed97.xls"), convert::kKindUnknown);
    EXPECT_EQ(c.doc_kind, convert::kKindExcel);
    EXPECT_FALSE(text.starts_with("\xD0\xCF\x11\xE0")) << "the plain copy is dropped";
    EXPECT_EQ(text.find(res::LoadString(res::kStrUnsupportedOffice)), std::string::npos) << text;
}

TEST_F(CompoundStep, AnUnknownCompoundFileWithoutOfficeStreamsKeepsItsPlainCopy) {
    std::string data = convertFixture("excel/mixed97.xls");
    const std::size_t workbook = data.find(std::string("W\0o\0r\0k\0b\0o\0o\0k", 15));
    ASSERT_NE(workbook, std::string::npos);
    data[workbook] = 'X';
    const std::string text = convertFile("book.dat", data, convert::kKindUnknown);
    EXPECT_EQ(c.doc_kind, convert::kKindUnknown);
    EXPECT_TRUE(text.starts_with("\xD0\xCF\x11\xE0"));
}

TEST_F(CompoundStep, AWordDocumentIsReadAndABrokenOneRefused) {
    const std::string refused = res::LoadString(res::kStrUnsupportedOffice);
    std::string doc = convertFixture("compound/word97.doc");
    EXPECT_NE(convertFile("a.doc", doc, convert::kKindWord), refused);
    EXPECT_EQ(c.doc_kind, convert::kKindWord);
    doc[0x30] = '\x7F';  // the directory past the file's end
    EXPECT_EQ(convertFile("b.doc", doc, convert::kKindWord), refused);
    EXPECT_EQ(convertFile("c.doc", "\xD0\xCF\x11\xE0" + std::string(3000, 'w'), convert::kKindWord), refused);
}

}  // namespace
