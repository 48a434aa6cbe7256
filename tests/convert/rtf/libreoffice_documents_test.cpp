// Rich text written by LibreOffice from Japanese documents (headings, runs
// in bold and italic, a list, tables; tests/data/convert/rtf, made by
// make_documents.py there) against LibreOffice's own text export of the
// same documents: the text, decoded from CP932 and without white space,
// must be nearly the same characters, through the conversion entry.
#include "convert/conversion_fixture.h"
#include "support/test_paths.h"

#include "platform/encoding.h"
#include "support/text_similarity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/rtf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LibreOfficeDocuments : public test::ConversionFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(LibreOfficeDocuments, GiveTheTextOfTheirWritersTextExport) {
    const std::string rtf = readDataFile(GetParam());
    ASSERT_FALSE(rtf.empty()) << GetParam();
    const std::string ours = platform::sjisToUtf8(convertFile(GetParam(), rtf, convert::kKindRichText));
    const double score = convert_test::textSimilarity(ours, readDataFile(std::string(GetParam()) + ".txt"));
    EXPECT_GE(score, 0.98) << ours;
    RecordProperty("similarity", std::to_string(score));
}

INSTANTIATE_TEST_SUITE_P(Japanese, LibreOfficeDocuments, ::testing::Values("novel.rtf", "letter.rtf"));

}  // namespace
