// Entering reference arrays on the walk's return stack: the order the
// references are visited in, the return behind the array, and the arrays
// and references that are not followed.
#include "convert/pdf/pdf_ref_array.h"

#include "pdf_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using convert::pdf::PdfCollectRefArray;
using convert::pdf::kWalkStackSize;

struct Walk {
    convert::Conversion c;
    std::vector<int> pos = std::vector<int>(kWalkStackSize), num = std::vector<int>(kWalkStackSize);
    std::vector<int> offsets = std::vector<int>(convert::kPdfMaxObjects);
    explicit Walk(const std::string& text) {
        test::loadPdf(c, text);
        for (int n = 1; n < 100; ++n) offsets[static_cast<std::size_t>(n)] = 1000 + n;  // object n lies at 1000 + n
    }
    int enter(int at, int top, int mode = 1) {
        c.read_pos = at;
        return PdfCollectRefArray(c, pos.data(), num.data(), offsets.data(), top, 77, mode, convert::kPdfMaxObjects);
    }
    // The objects the walk reads: the one read_pos stands on, then the stack popped down to `base`.
    std::vector<int> order(int top, int base) {
        std::vector<int> seen{c.read_pos - 1000};
        for (int t = top; t > base; --t) {
            const std::size_t e = static_cast<std::size_t>(t);
            seen.push_back(num[e] == 77 ? -pos[e] : num[e]);
        }
        return seen;
    }
};

TEST(PdfRefArrayTest, ArraysAreVisitedInOrderAndReturnBehindThemselves) {
    struct Case {
        const char* text;
        std::vector<int> order;  // objects in reading order; -p: the return to position p
    } cases[] = {
        {"/Kids [3 0 R 5 0 R]/Count 2", {3, 5, -19}},
        {"/Kids [7 0 R 5 0 R 3 0 R] ", {7, 5, 3, -25}},
        {"/Kids\r\n [60000 0 R 4 0 R]", {4, -25}},  // a number beyond the table is skipped
        {" /Contents 12 0 R /Resources", {12, -17}},  // a single reference
    };
    for (const Case& k : cases) {
        Walk w(k.text);
        const int at = static_cast<int>(std::string_view(k.text).find(' ', 1));
        const int top = w.enter(at, 3);
        EXPECT_EQ(top, 3 + static_cast<int>(k.order.size()) - 1) << k.text;
        EXPECT_EQ(w.order(top, 3), k.order) << k.text;
    }
}

TEST(PdfRefArrayTest, WhatIsNotFollowed) {
    {
        Walk w("/Kids [ ] /Count 0");  // no reference: the walk goes on behind the array
        EXPECT_EQ(w.enter(5, 3), 3);
        EXPECT_EQ(w.c.read_pos, 9);
        EXPECT_EQ(w.pos[4], 0);
    }
    {
        Walk w("/Type /Pages");
        EXPECT_EQ(w.enter(5, 3), 0);
    }
    {
        Walk w("/Kids [ /Name 3 0 R]");
        EXPECT_EQ(w.enter(5, 3, 2), -1);  // mode 2 takes no name after the bracket
    }
    {
        Walk w("/Kids [3 0 R");  // the bracket never closes
        EXPECT_EQ(w.enter(5, 3), 3);
    }
    {
        Walk w("/Kids [3 0 R 5 0 R]");
        EXPECT_EQ(w.enter(99, 3), -1);
        EXPECT_EQ(w.c.read_pos, 0);
    }
    {
        // A full stack follows nothing more; near the top, the array's last
        // references are kept (they are read from the end) and the first dropped.
        Walk w("/Kids [3 0 R 5 0 R 7 0 R]");
        EXPECT_EQ(w.enter(5, kWalkStackSize - 1), kWalkStackSize - 1);
        const int top = w.enter(5, kWalkStackSize - 3);
        EXPECT_EQ(top, kWalkStackSize - 2);
        EXPECT_EQ(w.c.read_pos, 1000 + 7);
        EXPECT_EQ(w.num[static_cast<std::size_t>(top)], 77);  // then back behind the array
    }
}

}  // namespace
