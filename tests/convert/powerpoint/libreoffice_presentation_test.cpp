// A presentation written by LibreOffice as PowerPoint 97-2003 from Japanese
// slides (tests/data/convert/word/slides.ppt, made by make_documents.py
// there: titles, bullet bodies, a table, speaker notes and a picture),
// through the conversion entry, against the text of LibreOffice's own PDF
// of it. That text holds the slides only, so the slides of ours are
// compared with it (page rules, the picture's label and the notes aside)
// and the notes and the label are checked on their own.
#include "convert/conversion_fixture.h"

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

// The PDF's text without what only the PDF has: the form feeds between its
// pages and the bullets, which its symbol font gives as private-use
// characters (U+E000 to U+F8FF); the presentation holds bullets as
// paragraph properties, not as characters.
std::string withoutPdfMarks(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (b == 0x0C) continue;
        if (b == 0xEE || (b == 0xEF && next < 0xA4)) {
            i += 2;
            continue;
        }
        out.push_back(utf8[i]);
    }
    return out;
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
    // The lines of our Shift-JIS text that hold `word` (UTF-8), where a
    // byte is a canvas column.
    std::vector<std::string> linesWith(const std::string& word) const {
        std::vector<std::string> out;
        std::istringstream in(sjis);
        for (std::string line; std::getline(in, line);)
            if (line.find(platform::utf8ToSjis(word)) != std::string::npos) out.push_back(line);
        return out;
    }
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
    const double score = convert_test::textSimilarity(slides, withoutPdfMarks(readDataFile("slides.ppt.txt")));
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
    const struct {
        const char* first;
        const char* second;
        const char* third;
    } rows[] = {{"品番", "色", "価格"}, {"KS-01", "紺", "2,980円"}, {"KS-02", "赤", "3,280円"}};
    std::size_t secondColumn = 0, thirdColumn = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        const std::vector<std::string> lines = linesWith(row.first);
        ASSERT_EQ(lines.size(), 1u) << text;
        const std::size_t second = lines[0].find(platform::utf8ToSjis(row.second));
        const std::size_t third = lines[0].find(platform::utf8ToSjis(row.third), second + 1);
        ASSERT_NE(second, std::string::npos) << text;
        ASSERT_NE(third, std::string::npos) << text;
        if (secondColumn == 0) secondColumn = second, thirdColumn = third;
        EXPECT_EQ(second, secondColumn) << "the cells of a column start in one column";
        EXPECT_EQ(third, thirdColumn);
    }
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
