#pragma once
// A conversion for the Word converter alone: the document's default
// limits over a conversion buffer filled with 'x', so that bytes written
// past the text show.

#include "convert/conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace word_test {

class WordConversion : public ::testing::Test {
protected:
    std::vector<char> buf = std::vector<char>(1048576 + 9000, 'x');
    convert::Conversion c;

    void SetUp() override {
        c.settings.indata = 512000;
        c.settings.outdata = 1048576;
        c.kind = c.doc_kind = convert::kKindWord;
        c.out = {buf.data(), buf.size(), 0};
    }
    std::string text() const { return std::string(buf.data(), c.out.pos); }
};

}  // namespace word_test
