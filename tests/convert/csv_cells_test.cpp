// A comma-separated file's bytes as the table view reads them.
#include "convert/csv_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string marked(std::string text) {
    convert::markCsvCells(text.data(), text.size());
    return text;
}

TEST(CsvCells, EachByteKeepsItsPlace) {
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"commas", "a,b\r\nc,d", "a\x06" "b\r\nc\x06" "d"},
        {"quoted comma", "\"x,y\",z", "\"x,y\"\x06z"},
        {"quoted line break", "\"l1\r\nl2\",q", "\"l1::l2\"\x06q"},
        {"tab", "a\tb", "a~b"},
        {"trail byte 0x5C", "\x95\x5C,1", "\x95\x5C\x06" "1"},
        {"trail byte comma", "\x82,x", " \x06x"},
        {"lead byte at the end", "a\x82", "a "},
        {"escaped quote", "\"a\"\",b\"", "\"a\"\"\x06" "b\""},
        // A comma right after a quote separates; the 91st comma inside
        // quotes closes the cell with a line break.
        {"runaway quote", "\"" + std::string(91, ',') + ",x", "\"\x06" + std::string(88, ',') + "\r\n\x06x"},
    };
    for (const auto& c : cases) EXPECT_EQ(marked(c.in), c.out) << c.name;
}

}  // namespace
