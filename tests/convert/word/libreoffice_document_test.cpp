// A Word 97 document written by LibreOffice from a Japanese report
// (tests/data/convert/word, made by make_documents.py there) through the
// conversion entry, against LibreOffice's own text export of it. That
// export leaves out the footnote's and the text frame's text, which our
// text shows after the body, and has no picture label: those are checked
// apart and taken out before the texts are compared.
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
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/word/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LibreOfficeReport : public test::ConversionFixture {
protected:
    std::string convertReport() { return platform::sjisToUtf8(convertFile("report.doc", readDataFile("report.doc"), convert::kKindWord)); }
};

TEST_F(LibreOfficeReport, GivesTheTextOfItsWritersTextExport) {
    std::string ours = convertReport();
    ours = test::takeOut(ours, "調査は二〇二三年度に実施した。");
    ours = test::takeOut(ours, "囲み記事：利用者の声「もっと本数を増やしてほしい」");
    ours = test::takeOut(ours, "[Image1]PNG");
    const double score = convert_test::textSimilarity(ours, readDataFile("report.doc.txt"));
    EXPECT_GE(score, 0.98) << ours;
    RecordProperty("similarity", std::to_string(score));
}

TEST_F(LibreOfficeReport, LaysItsTableOutInColumnsAndLabelsItsPicture) {
    const std::string ours = convertReport();
    EXPECT_NE(ours.find(" 路線" + std::string(36, ' ') + "平日" + std::string(36, ' ') + "休日" + std::string(36, ' ') + "\r\n"),
              std::string::npos)
        << ours;
    EXPECT_NE(ours.find(" ﾆｭｰﾀｳﾝ線" + std::string(32, ' ') + "2,100人" + std::string(33, ' ') + "1,560人"), std::string::npos);
    EXPECT_NE(ours.find("[Image1]PNG 図１　利用者数の推移"), std::string::npos);
    EXPECT_EQ(c.pictures.pic_type[0], 0x62);
    ASSERT_GT(c.pictures.pic_size[0], 8);
}

TEST_F(LibreOfficeReport, UnderARichTextNameIsStillConvertedAsWord) {
    const std::string ours = platform::sjisToUtf8(convertFile("report.rtf", readDataFile("report.doc"), convert::kKindRichText));
    EXPECT_NE(ours.find("調査報告書\r\n本報告書は"), std::string::npos) << ours;
    EXPECT_EQ(c.kind, convert::kKindRichTextWord);
}

}  // namespace
