// The record walk of a presentation stream: which records become slots,
// how texts and anchors are stored, and that broken record trees end the
// walk with what it collected.
#include "convert/powerpoint/presentation_walk.h"

#include "presentation_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ppt_test;
using convert::powerpoint::SlotBuffer;

// Walks hand-built record streams and compares the slots collected with the ones expected. Each
// test joins records from the shared builders, and walk() loads them, runs the walk into a
// SlotBuffer over the fixture's cell store and turns the slots into strings. texts() reduces that
// list to texts and picture labels. Tests that need more than strings read the slot bytes, the
// picture registry or the converter's output afterwards. The conversion c is shared by all steps
// of a test, so settings have to be changed before the walk, and a changed table size needs a new
// allocate() as well.
class PresentationWalk : public PresentationTest {
protected:
    // The slots of the walk over `stream`: markers as "<F1>" and so on,
    // other slots as their bytes.
    std::vector<std::string> walk(const std::string& stream) {
        load(stream);
        SlotBuffer slots(c.cells);
        // The stream stands at offset 512 and a record header takes 8 bytes, so the walk starts
        // with the children of the first record. A test stream therefore has to open with a
        // container whose own header may go unread, such as the document container.
        convert::powerpoint::walkPresentation(c, 512 + 8, slots);
        std::vector<std::string> out;
        for (int s = 0; s < slots.count(); ++s) {
            // Only byte 1 of a marker, its kind, goes into the string. Whatever else the marker
            // carries must be read from the slots themselves.
            if (slots.isMarker(s)) {
                char name[8];
                std::snprintf(name, sizeof name, "<%02X>", slots.at(s, 1));
                out.emplace_back(name);
            } else {
                out.push_back(slots.bytes(s));
            }
        }
        return out;
    }
    // The texts the walk collected, markers and anchors left out.
    std::vector<std::string> texts(const std::string& stream) {
        std::vector<std::string> out;
        // The first character alone decides: '<' for a marker, '\' for a client anchor, '|' for a
        // child anchor. A test text starting with one of these would vanish from the result.
        // Picture labels start with '[' and stay.
        for (const std::string& slot : walk(stream))
            if (slot[0] != '<' && slot[0] != '\\' && slot[0] != '|') out.push_back(slot);
        return out;
    }
};

using Slots = std::vector<std::string>;

TEST_F(PresentationWalk, TheSlideListSlidesNotesAndRevisionsBecomeMarkerSlotsInStreamOrder) {
    const std::string stream = documentWithSlides(2) +
                               slidesAfterMaster({textBytes("one"), textBytes("two")}) +
                               container(0x03F0, {notesAtom(), textBytes("note")}) + userEdit();
    EXPECT_EQ(walk(stream), (Slots{"<F1>", "<F1>", "<F3>", "<F2>", "<F2>", "one\r\n", "<F2>", "two\r\n", "<F5>", "note\r\n", "<F4>"}));
    // walk() keeps its slot buffer to itself, so the stream is walked again here to reach the
    // numbers inside the markers. Slots 0 and 1 are the two list entries, slot 2 the document end,
    // slot 3 the master and slot 4 the first real slide.
    load(stream);
    SlotBuffer slots(c.cells);
    convert::powerpoint::walkPresentation(c, 512 + 8, slots);
    EXPECT_EQ(slots.at(0, 5) | slots.at(0, 6) << 8, 256) << "the slide number of the first entry";
    EXPECT_EQ(slots.at(1, 5) | slots.at(1, 6) << 8, 257);
    EXPECT_EQ(slots.at(4, 2), 3) << "the drawing's instance";
    // Key 3 gives 3 x 1,024 = 0x0C00, stored low byte first as 00 0C 00 00 from data offset 4, so
    // offset 5 holds 0x0C = 12.
    EXPECT_EQ(slots.at(4, 5), 12) << "bytes 5 and 6 of the drawing: key 3 as 3 x 1,024 / 256";
}

// The slide list counts its entries, then the end of the document resets
// the counter: a presentation without revisions shows no texts of the
// first slide after the end (its master), those of the second on.
TEST_F(PresentationWalk, TextsAreCollectedFromTheSecondSlideAfterTheDocumentEnd) {
    EXPECT_EQ(texts(documentWithSlides(1, textBytes("in the document")) + slidesAfterMaster({textBytes("slide")})),
              (Slots{"in the document\r\n", "slide\r\n"}))
        << "the slide list's texts count while its entries raised the counter; the master's do not";
    EXPECT_EQ(texts(textBytes("before any entry") + documentWithSlides(0)), Slots{}) << "the counter starts at 1";
}

TEST_F(PresentationWalk, TextsOfEightBitsAndUtf16AreStoredInShiftJis) {
    const std::string slide = textBytes("plain") + textBytes("\xD7") + textChars("日本語のテキスト") + textChars("A\rB");
    // The carriage return inside "A\rB" stays as it is in the slot; only the end of the text gains
    // CR LF.
    EXPECT_EQ(texts(documentWithSlides(1) + slidesAfterMaster({slide})),
              (Slots{"plain\r\n", "X\r\n", platform::utf8ToSjis("日本語のテキスト") + "\r\n", "A\rB\r\n"}))
        << "a lone 0xD7 (a multiplication sign for a bullet) is an X";
}

TEST_F(PresentationWalk, ATextLongerThanASlotFillsSeveralAndOnlyTheLastEndsTheLine) {
    const std::string long_(400, 'a');
    const Slots got = texts(documentWithSlides(1) + slidesAfterMaster({textBytes(long_)}));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::string(157, 'a'));
    EXPECT_EQ(got[1], std::string(157, 'a'));
    EXPECT_EQ(got[2], std::string(86, 'a') + "\r\n");
}

TEST_F(PresentationWalk, APlaceholderMarkLeavesItsTextWithoutLineEndAndSkipsByteTexts) {
    const std::string placeholder = atom(0x0BC3, std::string(8, '\0'));
    // The 0x0F9F record between the mark and "kept" does not end the mark, whereas 0x0FA1 before
    // "again" does.
    const std::string slide = placeholder + atom(0x0F9F, u32(0)) + textChars("kept") + textBytes("after") + placeholder +
                              textBytes("skipped") + atom(0x0FA1, "xx") + textBytes("again");
    EXPECT_EQ(texts(documentWithSlides(1) + slidesAfterMaster({slide})), (Slots{"kept", "again\r\n"}))
        << "the mark lasts through the text records, until a record of another kind";
}

TEST_F(PresentationWalk, AnchorsAreCanvasBoxesWithTheStyleOfTheShape) {
    const std::string slide = shapeStyle(4) + clientAnchor(250 * 3, 60 * 7, 60 * 98, 250 * 12) + textBytes("t") +
                              childAnchor(60 * 10, 250 * 5, 60 * 20, 250 * 6) + childAnchor(60 * 30, 250 * 5, 60 * 40, 250 * 7) +
                              clientAnchor(0xFFFF, 0xFFF0, 60 * 200, 250 * 120) + childAnchor(0, 0, 10, 250 * 200);
    const Slots got = walk(documentWithSlides(1) + slidesAfterMaster({slide}));
    const Slots anchors(got.end() - 5, got.end());
    // After the kind character come left, top, right and bottom in two characters each, then the
    // style. The tens character simply counts on from '0', so a column of 149 is '0' + 14 = '>'
    // followed by '9'. The first box reads left 07, top 03, right 98, bottom 12, style 4.
    EXPECT_EQ(anchors, (Slots{"\\07039812" + std::string("4\r\n"), "t\r\n", "|30" "05" "40" "07" "4\r\n",
                              "\\0099>9994\r\n", "|000000>94\r\n"}))
        << "a child anchor replaces the one before it; a left value far out is 0; columns stop at 149, rows at 99 "
           "(a child's bottom at 149)";
}

TEST_F(PresentationWalk, VerticalRulesNarrowTheCanvasUnits) {
    c.settings.vrule = true;
    // A column is 52 units here instead of 60 and a row 160 instead of 250: left 260 / 52 = 5, top
    // 320 / 160 = 2, right 2,600 / 52 = 50, bottom 1,440 / 160 = 9.
    const Slots got = walk(documentWithSlides(1) + slidesAfterMaster({clientAnchor(160 * 2, 52 * 5, 52 * 50, 160 * 9)}));
    EXPECT_EQ(got.back(), "\\05025009" + std::string("0\r\n"));
}

TEST_F(PresentationWalk, PictureFramesGetTheLabelOfTheirRegisteredPictureAfterTheirAnchor) {
    const std::string store = container(0xF000, {record(0x001F, 0xF001,
                                                        pictureEntry(0x62, 1000, 0) + pictureEntry(0x22, 20, 1000) +
                                                            pictureEntry(0x52, 3000, 1100) + pictureEntry(0x32, 9, 5000) +
                                                            pictureEntry(0x72, 9, 6000))});
    const std::string anchor = boxAnchor(100, 10, 120, 20);
    // Picture numbers count from 1 in store order. Numbers 0 and 201 have no entry in this store
    // and get the same label as number 5, whose type has no label of its own.
    const std::string slide = pictureFrame(3, anchor) + pictureFrame(2, anchor) + pictureFrame(4, anchor) + pictureFrame(5, anchor) +
                              pictureFrame(0, anchor) + pictureFrame(201, anchor) + pictureFrame(1, anchor);
    const Slots got = texts(documentWithSlides(1, store) + slidesAfterMaster({slide}));
    EXPECT_EQ(got, (Slots{"[Image3]JPG", "[Graph]", "[WorkSheet]", "[Object]", "[Object]", "[Object]", "[Image1]PNG"}));
    const Slots all = walk(documentWithSlides(1, store) + slidesAfterMaster({pictureFrame(3, anchor)}));
    EXPECT_EQ(all.back(), "[Image3]JPG");
    // Left 100 is held to 80, while right 120 is kept and written as '0' + 12 = '<' and '0'.
    EXPECT_EQ(all.end()[-2], "\\8010<0200\r\n")
        << "a frame's left column stops at 80";
    // Picture 3 is at index 2, as the registry counts from 0.
    EXPECT_EQ(c.pictures.pic_type[2], 0x52);
    EXPECT_EQ(c.pictures.pic_size[2], 3000);
    EXPECT_EQ(c.pictures.pic_pos[2], 1100);
}

TEST_F(PresentationWalk, TheRegistryStopsAtFourHundredPictures) {
    std::string entries;
    // Each size equals the entry's ordinal, so a size of 400 in the last place shows that entry
    // 401 did not overwrite it.
    for (int i = 0; i < 401; ++i) entries += pictureEntry(0x52, static_cast<std::uint32_t>(i + 1), 0);
    entries += record(0x0162, 0xF007, std::string(36, '\0'));  // an instance above 255: no picture
    walk(container(0x03E8, {container(0xF000, {record(0x001F, 0xF001, entries)})}));
    EXPECT_EQ(c.pictures.pic_size[399], 400);
    EXPECT_EQ(c.pictures.pic_type[399], 0x52);
}

TEST_F(PresentationWalk, TheSourceViewListsEachRegisteredPicture) {
    c.settings.src_view = 2;
    walk(container(0x03E8, {container(0xF000, {record(0x001F, 0xF001, pictureEntry(0x62, 0x1234, 0x56))})}));
    // The line goes straight to the converter's output during the walk, not into a slot. Address
    // and size are in hexadecimal.
    EXPECT_EQ(text(), "\r\n picture no.=  1 adr=      56 vol=  1234 ");
}

// Containers of other instances (the masters' and notes' slide lists) are
// skipped whole; the picture store is entered whatever its instance.
TEST_F(PresentationWalk, OnlyContainersOfInstanceZeroAreEntered) {
    // The instance is the header word without its low four bits: 0x001F is instance 1 and 0x000F
    // is instance 0, so only the second list yields a marker.
    const std::string stream = container(0x03E8, {container(0x0FF0, {slidePersist(1)}, 0x001F), container(0x0FF0, {slidePersist(2)})});
    EXPECT_EQ(walk(stream), Slots{"<F1>"});
}

// One damaged stream and the texts, without markers and anchors, that must survive it.
struct BrokenTree {
    const char* name;
    std::string stream;
    Slots expected;
};

// Lengths past their parent, nesting without end, and headers that are
// no records: the walk stops at the read end or at the bad header, with
// what it collected before.
TEST_F(PresentationWalk, BrokenRecordTreesEndTheWalkWithWhatWasCollected) {
    // The intact head puts the walk past the master, where texts are collected. A "lost" text
    // would therefore show up if the walk went on to reach it.
    const std::string head = documentWithSlides(1) + slidesAfterMaster({textBytes("kept")});
    std::string nested;
    // Every header claims far more data than the stream has, so each container encloses all that
    // follow. 5,000 levels stay below the record limit, and the text behind them is still found.
    for (int i = 0; i < 5000; ++i) nested += u16(0x000F) + u16(0x03EE) + u32(0xFFFFFF);
    std::string selfContaining;
    // A length of 8 covers just the next header, so each container holds the start of the
    // following one. 50,000 of them exceed the limit of 40,000 records.
    for (int i = 0; i < 50000; ++i) selfContaining += u16(0x000F) + u16(0x03E8) + u32(8);
    const BrokenTree cases[] = {
        {"an atom longer than its parent and the stream", head + u16(0) + u16(0x0FA8) + u32(0x00FFFFFF) + "cut", {"kept\r\n", "cut\r\n"}},
        {"a length above 0x7FFFFFF", head + u16(0) + u16(0x0FA8) + u32(0x08000000) + textBytes("lost"), {"kept\r\n"}},
        {"an all-zero header", head + std::string(8, '\0') + textBytes("lost"), {"kept\r\n"}},
        {"endless nesting", head + nested + textBytes("inside"), {"kept\r\n", "inside\r\n"}},
        {"a container that holds itself, past 40,000 records", head + selfContaining + textBytes("lost"), {"kept\r\n"}},
        {"a header cut by the read end", head + std::string("\x00\x00\xA8\x0F\x05", 5), {"kept\r\n"}},
    };
    for (const BrokenTree& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(texts(t.stream), t.expected);
    }
}

TEST_F(PresentationWalk, TheSlotBufferStopsAtItsSlotCount) {
    c.settings.n_tbl = 300;
    // SetUp has already sized the cell store from the former setting, so the smaller slot count
    // takes effect only with a new allocation.
    allocate();
    std::string many;
    for (int i = 0; i < 400; ++i) many += textBytes("t");
    const Slots got = walk(documentWithSlides(1) + slidesAfterMaster({many}));
    // Markers use up slots too: the list entry, the document end, the master and the slide take
    // four of the 300, which leaves 296 for the 400 texts.
    EXPECT_EQ(got.size(), 300u);
}

}  // namespace
