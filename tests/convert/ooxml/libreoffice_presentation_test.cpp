// A presentation LibreOffice saved as an Office Open XML package from
// Japanese slides (tests/data/convert/ooxml/slides.pptx, made by
// make_presentation.py there: titles, bullet bodies, a table, speaker notes
// and a picture), through the conversion entry, against the text of
// LibreOffice's own PDF of it. That text holds the slides only, as ours
// does, so page rules and the picture's label are set aside.
#include "convert/conversion_fixture.h"
#include "support/test_paths.h"
#include "convert/file_kind.h"
#include "convert/presentation_reference.h"

#include "platform/encoding.h"
#include "support/text_similarity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/ooxml/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LibreOfficePptx : public test::ConversionFixture {
protected:
    test::TempDir program;
    void SetUp() override {
        test::ConversionFixture::SetUp();
        c.settings.prog_dir = platform::toSystemPath(program.path());
        const std::string pptx = readDataFile("slides.pptx");
        ASSERT_FALSE(pptx.empty());
        sjis = convertFile("slides.pptx", pptx, convert::kKindPptx);
        text = platform::sjisToUtf8(sjis);
    }
    std::vector<std::string> linesWith(const std::string& word) const { return convert_test::linesHolding(sjis, word); }
    std::string sjis, text;
};

constexpr const char* kLabel = "[image1.png]";

TEST_F(LibreOfficePptx, ItsSlidesGiveTheTextOfTheWritersOwnPdf) {
    std::string slides;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("=====") != std::string::npos) continue;
        if (const std::size_t at = line.find(kLabel); at != std::string::npos) line.erase(at, std::strlen(kLabel));
        slides += line + "\n";
    }
    const double score = convert_test::textSimilarity(slides, convert_test::withoutPdfMarks(readDataFile("slides.pptx.txt")));
    EXPECT_GE(score, 0.98) << text;
    RecordProperty("similarity", std::to_string(score));
}

TEST_F(LibreOfficePptx, EachSlideIsAPageWithItsRuleAndAClosingRuleEndsThem) {
    for (const char* page : {"page  1", "page  2", "page  3"}) EXPECT_EQ(linesWith(page).size(), 1u) << page << "\n" << text;
    EXPECT_LT(text.find("page  1"), text.find("新製品のご案内"));
    EXPECT_LT(text.find("page  2"), text.find("価格表"));
    EXPECT_LT(text.find("page  3"), text.find("お問い合わせ"));
    ASSERT_GE(sjis.size(), 132u);
    EXPECT_EQ(sjis.substr(sjis.size() - 132, 101), std::string(100, '=') + " ");
    EXPECT_EQ(sjis.size() % 132, 0u) << "whole rows of 130 columns and CR LF";
}

TEST_F(LibreOfficePptx, TheTableStandsInColumnsAndThePictureAsItsName) {
    convert_test::expectPriceTableInColumns(sjis);
    EXPECT_EQ(linesWith(kLabel).size(), 1u) << text;
    EXPECT_GT(text.find(kLabel), text.find("page  3"));
}

TEST_F(LibreOfficePptx, TheUnpackedPartsAreRemovedAfterwards) {
    EXPECT_FALSE(std::filesystem::exists(program.path() + "/TMP/XLSX")) << "the work folder is emptied";
}

}  // namespace
