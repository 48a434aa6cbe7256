// Presentations laid out as pages: the page rules and their length, the
// slide list's texts in the slide's placeholder boxes, text boxes at their
// anchors with their wrapping and the canvas edge, the notes, the source
// view of an incremental save, and the sections of such a save.
#include "convert/powerpoint/ppt_to_text.h"

#include "presentation_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ppt_test;

class PageLayout : public PresentationTest {
protected:
    std::string convert(const std::string& stream) {
        load(stream);
        convert::powerpoint::convertPowerPointFile(c);
        EXPECT_EQ(buf[c.out.pos], 0);
        return text();
    }
    // The text's lines without their CR LF.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) out.push_back(text.substr(at, end - at));
        out.push_back(text.substr(at));
        return out;
    }
    static std::string rule(int page) {
        char line[120];
        std::snprintf(line, sizeof line, "=================================================page%3d===============================================", page);
        return line;
    }
    // Where `word` starts on the canvas: {row below the rule, column}.
    static std::pair<int, int> placeOf(const std::vector<std::string>& lines, const std::string& word) {
        for (std::size_t r = 0; r < lines.size(); ++r)
            if (const std::size_t col = lines[r].find(word); col != std::string::npos) return {static_cast<int>(r) - 1, static_cast<int>(col)};
        return {-1, -1};
    }
};

TEST_F(PageLayout, EachPageHasItsRuleAndAShortPageIsFilledTo27Lines) {
    const std::string slide = boxAnchor(10, 2, 60, 4) + textBytes("hello");
    const std::vector<std::string> got = lines(convert(documentWithSlides(2) + slidesAfterMaster({slide, slide}) + userEdit()));
    ASSERT_EQ(got.size(), 1 + 27 + 1 + 27 + 1u);
    EXPECT_EQ(got[0], rule(1));
    EXPECT_EQ(got[28], rule(2));
    EXPECT_EQ(got.back(), std::string(40, '=')) << "the closing rule has no line end";
    EXPECT_EQ(placeOf(got, "hello"), std::make_pair(2, (10 + 60 - 6) / 2)) << "a short text in a flat box is centred";
}

// The slide list holds the placeholders' texts; the slide's own shapes
// give the boxes, whichever order they come in.
TEST_F(PageLayout, TheSlideListsTitleAndBodyGoToTheUpperAndLowerPlaceholderBoxes) {
    const std::string upper = boxAnchor(10, 2, 60, 5), lower = boxAnchor(20, 10, 80, 20);
    const std::string list = container(0x0FF0, {slidePersist(256), textBytes("Title"), textBytes("Body line")});
    for (const std::string& shapes : {upper + lower, lower + upper}) {
        const std::string stream = container(0x03E8, {list}) + documentEnd() + slidesAfterMaster({shapes}) + userEdit();
        const std::vector<std::string> got = lines(convert(stream));
        EXPECT_EQ(placeOf(got, "Title"), std::make_pair(2, (10 + 60 - 6) / 2));
        EXPECT_EQ(placeOf(got, "Body line"), std::make_pair(10, 20));
        c.out.pos = 0;
    }
}

TEST_F(PageLayout, ANarrowBoxWidensToThreeColumnsAndItsTextWrapsThere) {
    const std::string slide = boxAnchor(100, 3, 101, 30) + textBytes("abcdefghij");
    const std::vector<std::string> got = lines(convert(documentWithSlides(1) + slidesAfterMaster({slide}) + userEdit()));
    EXPECT_EQ(placeOf(got, "abcd"), std::make_pair(3, 100));
    EXPECT_EQ(placeOf(got, "efgh"), std::make_pair(4, 100));
    EXPECT_EQ(placeOf(got, "ij"), std::make_pair(5, 100));
}

TEST_F(PageLayout, TextPastTheCanvasEdgeIsDropped) {
    const std::string line(40, 'w');
    const std::string slide = boxAnchor(149, 3, 149, 4) + textBytes(line);
    const std::vector<std::string> got = lines(convert(documentWithSlides(1) + slidesAfterMaster({slide}) + userEdit()));
    EXPECT_EQ(got[4], std::string(149, ' ') + std::string(31, 'w')) << "columns 149 to 179 of row 3";
    EXPECT_EQ(got[5].find('w'), std::string::npos);
}

TEST_F(PageLayout, NotesFollowTheSlideMarkedInTheFirstColumn) {
    const std::string slide = boxAnchor(10, 2, 60, 4) + textBytes("slide text");
    const std::string notes = container(0x03F0, {notesAtom(), boxAnchor(0, 0, 90, 40), textBytes("spoken words")});
    const std::vector<std::string> got = lines(convert(documentWithSlides(1) + slidesAfterMaster({slide}) + notes + userEdit()));
    const auto [row, col] = placeOf(got, "spoken words");
    ASSERT_GT(row, 2);
    EXPECT_EQ(got[static_cast<std::size_t>(row) + 1][0], '#');
    EXPECT_GE(col, 2);
}

// An incremental save appends the changed slides and a new slide list
// after a revision mark; the pages come from the last list.
std::string incrementallySaved(const std::string& oldText, const std::string& newText) {
    const std::string first = documentWithSlides(1) + slidesAfterMaster({boxAnchor(10, 2, 60, 4) + textBytes(oldText)});
    const std::string second = documentWithSlides(1) + slidesAfterMaster({boxAnchor(10, 6, 60, 8) + textBytes(newText)});
    return first + userEdit() + second;
}

TEST_F(PageLayout, TheSourceViewShowsTheSlotsWithTheRevisionsOfAnIncrementalSave) {
    c.settings.src_view = 2;
    const std::string got = convert(incrementallySaved("old text", "new text"));
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = got.find(what); at != std::string::npos; at = got.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\r\n===Rev ================================================\r\n"), 1);
    EXPECT_EQ(count("\r\n===256==================page  1========================\r\n"), 1);
    EXPECT_EQ(count("\r\n===256==================page  1 [Rev 1] ===============\r\n\r\n"), 1);
    EXPECT_EQ(count("\r\n---  3--------------page  1--- [Rev 1] --------\r\n"), 1);
    EXPECT_EQ(count("\r\n" + std::string(54, '=') + "\r\n\r\n"), 1) << "only the first end of the document";
    EXPECT_EQ(count("\r\n===End Rev=============================================\r\n"), 1);
    EXPECT_LT(got.find("old text"), got.find("===Rev "));
    EXPECT_EQ(count(rule(1)), 1) << "the pages follow the slots";
}

// The last section's drawing of a page wins once it holds a real text: the
// earlier section's texts of that page are placed only while it does not.
TEST_F(PageLayout, AnEarlierSectionsDrawingShowsOnlyWhileTheLaterOneHoldsNoText) {
    const struct {
        const char* newText;
        bool oldShown;
    } cases[] = {{"new text", false}, {"ab", true}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.newText);
        const std::vector<std::string> got = lines(convert(incrementallySaved("old text", t.newText)));
        EXPECT_EQ(got[0], rule(1));
        EXPECT_NE(placeOf(got, t.newText).first, -1);
        EXPECT_EQ(placeOf(got, "old text").first != -1, t.oldShown);
        c.out.pos = 0;
    }
}

// More slides than the slide list has entries: the last slide takes the
// last page and the others move up one, so the first slide's page goes.
TEST_F(PageLayout, ASlideBeyondTheSlideListMovesThePagesUpAndDropsTheFirst) {
    const std::string box = boxAnchor(10, 2, 60, 4);
    const std::vector<std::string> got =
        lines(convert(documentWithSlides(2) + slidesAfterMaster({box + textBytes("one"), box + textBytes("two"), box + textBytes("three")}) +
                      userEdit()));
    ASSERT_EQ(got.size(), 1 + 27 + 1 + 27 + 1u);
    EXPECT_EQ(placeOf(got, "two").first, 2);
    EXPECT_EQ(placeOf(got, "three").first, 28 + 2);
    EXPECT_EQ(placeOf(got, "one").first, -1);
}

TEST_F(PageLayout, ATableOfChildAnchorsKeepsItsColumns) {
    const std::string cells = container(0xF003, {clientAnchor(250 * 4, 60 * 7, 60 * 83, 250 * 9),
                                                 childAnchor(60 * 7, 250 * 4, 60 * 32, 250 * 6), textChars("品番"),
                                                 childAnchor(60 * 32, 250 * 4, 60 * 57, 250 * 6), textChars("色"),
                                                 childAnchor(60 * 7, 250 * 6, 60 * 32, 250 * 8), textChars("KS-01"),
                                                 childAnchor(60 * 32, 250 * 6, 60 * 57, 250 * 8), textChars("紺")});
    const std::vector<std::string> got = lines(convert(documentWithSlides(1) + slidesAfterMaster({cells}) + userEdit()));
    EXPECT_EQ(placeOf(got, platform::utf8ToSjis("品番")), std::make_pair(4, 7));
    EXPECT_EQ(placeOf(got, platform::utf8ToSjis("色")), std::make_pair(4, 32));
    EXPECT_EQ(placeOf(got, "KS-01"), std::make_pair(6, 7));
    EXPECT_EQ(placeOf(got, platform::utf8ToSjis("紺")), std::make_pair(6, 32));
}

TEST_F(PageLayout, APictureLabelStandsInTheMiddleOfItsBox) {
    const std::string store = container(0xF000, {record(0x001F, 0xF001, pictureEntry(0x52, 100, 0))});
    const std::string slide = pictureFrame(1, boxAnchor(10, 2, 70, 20));
    const std::vector<std::string> got = lines(convert(documentWithSlides(1, store) + slidesAfterMaster({slide}) + userEdit()));
    EXPECT_EQ(placeOf(got, "[Image1]JPG"), std::make_pair((2 + 20) / 2 - 2, (10 + 70 - 10) / 2));
}

}  // namespace
