// A presentation written by LibreOffice as PowerPoint 97-2003 from Japanese
// slides (tests/data/convert/word/slides.ppt, made by make_documents.py
// there: titles, bullet bodies, a table, speaker notes and a picture),
// through the conversion entry, against the text of LibreOffice's own PDF
// of it. That text holds the slides only, so the slides of ours are
// compared with it (page rules, the picture's label and the notes aside)
// and the notes and the label are checked on their own.
#include "convert/conversion_fixture.h"
#include "support/test_paths.h"
#include "convert/presentation_reference.h"

#include "platform/encoding.h"
#include "support/text_similarity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/word/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LibreOfficePresentation : public test::ConversionFixture {
protected:
    void SetUp() override {
        test::ConversionFixture::SetUp();
        const std::string ppt = readDataFile("slides.ppt");
        ASSERT_FALSE(ppt.empty());
        sjis = convertFile("slides.ppt", ppt, convert::kKindPowerPoint);
        text = platform::sjisToUtf8(sjis);
    }
    std::vector<std::string> linesWith(const std::string& word) const { return convert_test::linesHolding(sjis, word); }
    std::string sjis, text;
};

const char* const kNotes[] = {"ここでは製品の特長を三つ説明する。", "価格は税込みで案内すること。", "最後に質問を受け付ける。"};
constexpr const char* kLabel = "[Image1]PNG";

TEST_F(LibreOfficePresentation, ItsSlidesGiveTheTextOfTheWritersOwnPdf) {
    std::string slides;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("=====") != std::string::npos || line.find('#') != std::string::npos) continue;
        if (const std::size_t at = line.find(kLabel); at != std::string::npos) line.erase(at, std::strlen(kLabel));
        slides += line + "\n";
    }
    for (const char* note : kNotes)
        if (const std::size_t at = slides.find(note); at != std::string::npos) slides.erase(at, std::strlen(note));
    const double score = convert_test::textSimilarity(slides, convert_test::withoutPdfMarks(readDataFile("slides.ppt.txt")));
    EXPECT_GE(score, 0.98) << text;
    RecordProperty("similarity", std::to_string(score));
}

TEST_F(LibreOfficePresentation, EachSlideIsAPageWithItsRule) {
    for (const char* page : {"page  1", "page  2", "page  3"}) EXPECT_EQ(linesWith(page).size(), 1u) << page << "\n" << text;
    EXPECT_LT(text.find("page  1"), text.find("新製品のご案内"));
    EXPECT_LT(text.find("page  2"), text.find("価格表"));
    EXPECT_LT(text.find("page  3"), text.find("お問い合わせ"));
}

TEST_F(LibreOfficePresentation, TheTableStandsInColumns) {
    convert_test::expectPriceTableInColumns(sjis);
}

TEST_F(LibreOfficePresentation, ThePictureShowsAsItsLabelAndTheNotesFollowMarked) {
    EXPECT_EQ(linesWith(kLabel).size(), 1u) << text;
    EXPECT_GT(text.find(kLabel), text.find("page  3"));
    for (const char* note : kNotes) {
        SCOPED_TRACE(note);
        EXPECT_EQ(linesWith(note).size(), 1u) << text;
    }
    EXPECT_EQ(linesWith("#").size(), 3u) << "each note begins a line marked in its first column";
}

}  // namespace
