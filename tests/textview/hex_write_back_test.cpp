// The write-back of an edited dump page, over dump lines the real dump
// makes: unmarked lines give the page back byte for byte wherever the
// page lies (also past 16 MB, where the shown offsets wrap); a marked line
// puts its pairs in place of its bytes, fewer pairs shorten the page; a
// "#" line ends the reading and a line that is no dump line is passed.
#include "textview/hex_dump.h"
#include "textview/hex_write_back.h"
#include "support/random_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using textview::hexdump::rebuildPage;

// The page's dump, one string a line without its CR LF.
std::vector<std::string> dumpOf(const std::string& page, std::uint64_t start, std::size_t shownBytes) {
    std::string text;
    textview::hexdump::appendLines(text, page, std::min(shownBytes, page.size()), start, {});
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The column of the pair of byte `i` of a line.
std::size_t pairAt(std::size_t i) { return 12 + 3 * i + (i >= 8 ? 1 : 0); }

// Line `line` marked as changed, its byte `i` typed over as `pair`.
void typeOver(std::vector<std::string>& lines, std::size_t line, std::size_t i, const char* pair) {
    lines[line][0] = '*';
    lines[line].replace(pairAt(i), 2, pair);
}

TEST(HexWriteBack, UnmarkedLinesGiveThePageBackWhereverItLies) {
    const std::string page = test::randomBytes(5000, 21);
    for (const std::uint64_t start : {std::uint64_t{0}, std::uint64_t{0x10000}, std::uint64_t{0xFF0000},
                                      std::uint64_t{0x3000000}}) {
        SCOPED_TRACE(start);
        std::vector<std::string> lines = dumpOf(page, start, 4000);  // the page reaches past the lines shown
        EXPECT_EQ(rebuildPage(lines, page, start), page);
    }
}

TEST(HexWriteBack, MarkedLinesPutTheirPairsInPlaceOfTheirBytes) {
    // A page of the last 64 KB unit below 16 MB and beyond: from line
    // 4096 on the six digits shown start at 0 again.
    const std::string page = test::randomBytes(0x10000 + 1000, 22);
    const std::uint64_t start = 0xFF0000;
    struct Case {
        const char* why;
        std::vector<std::pair<std::size_t, std::size_t>> typed;  // line, byte typed over with "ab"
        std::size_t shownBytes;
    } cases[] = {
        {"one byte of the first line", {{0, 0}}, 800},
        {"the last byte of a middle line", {{10, 15}}, 800},
        {"two lines one after the other", {{3, 8}, {4, 2}}, 800},
        {"the last line shown", {{49, 7}}, 800},
        {"a line past the offset's wrap", {{4096 + 20, 1}}, 0x10000 + 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> lines = dumpOf(page, start, c.shownBytes);
        std::string want = page;
        for (const auto& [line, byte] : c.typed) {
            typeOver(lines, line, byte, "ab");
            want[line * 16 + byte] = '\xab';
        }
        EXPECT_EQ(rebuildPage(lines, page, start), want);
    }
}

TEST(HexWriteBack, AMarkedLineWithAPairTakenOutShortensThePage) {
    const std::string page = test::randomBytes(160, 23);
    std::vector<std::string> lines = dumpOf(page, 0, page.size());
    lines[2][0] = '*';
    lines[2].replace(pairAt(15), 2, "  ");  // three blanks in a row end the line's pairs
    EXPECT_EQ(rebuildPage(lines, page, 0), page.substr(0, 47) + page.substr(48));
}

TEST(HexWriteBack, AHashLineEndsTheReadingAndOtherLinesArePassed) {
    const std::string page = test::randomBytes(96, 24);
    std::vector<std::string> lines = dumpOf(page, 0, page.size());
    lines.insert(lines.begin() + 2, "<\x88\xc8\x8c\xe3\x8f\xc8\x97\xaa \x83\x63\x81\x5b\x83\x8b>");  // a note, no offset
    lines.insert(lines.begin() + 3, "short");
    typeOver(lines, 4, 0, "00");
    lines.insert(lines.begin() + 5, "# the end");
    typeOver(lines, 6, 0, "11");
    std::string want = page;
    want[32] = 0;
    EXPECT_EQ(rebuildPage(lines, page, 0), want);
}

}  // namespace
