// The table form of the sheet output over a store filled by hand: the
// headings, the column widths, wrapping and continuation into empty
// neighbours, numbers, the separators, the code ranges and the end lines.
#include "sheet_store_fixture.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Table = test::SheetStoreFixture;

// `count` empty columns of `width`, each closed by `sep`.
std::string empty(int count, int width, char sep = ' ') {
    std::string s;
    for (int i = 0; i < count; ++i) s += std::string(static_cast<std::size_t>(width), ' ') + sep;
    return s;
}

// The six columns of a sheet of 8-wide columns and its two spare ones.
std::string row(const std::string& filled, int filledColumns, char sep = ' ') {
    return filled + empty(7 - filledColumns, 8, sep) + empty(1, 15, sep);
}

// The closing line and the eleven line breaks after it.
std::string sheetEnd() {
    std::string end = "\r\n[sheet end]" + std::string(67, '-') + "\r\n";
    for (int i = 0; i < 11; ++i) end += "\r\n";
    return end;
}

TEST_F(Table, ASheetIsHeadedClosedAndItsColumnsEndInTheSeparatorTheRuleOptionChooses) {
    name(0, "Data");
    text(0, 0, 0, "ab");
    number(0, 0, 1, "123456");
    const struct {
        int htmlOpt;
        char sep;
    } cases[] = {{0, ' '}, {1, '|'}, {2, '\x08'}, {5, ' '}};
    for (const auto& k : cases) {
        c.htmlOpt = k.htmlOpt;
        c.out.pos = 0;
        const std::string sep(1, k.sep);
        EXPECT_EQ(output(), "[Sheet 1]Data" + std::string(63, '-') + "\r\n" + row("ab      " + sep + "  123456" + sep, 2, k.sep) +
                                "\r\n" + sheetEnd())
            << "htmlOpt " << k.htmlOpt;
    }
}

}  // namespace
