#pragma once
// A conversion for the Word converter alone: the document's default
// limits over a conversion buffer filled with 'x', so that bytes written
// past the text show.

#include "convert/conversion_fixture.h"

#include <string>

namespace word_test {

class WordConversion : public test::ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        c.kind = c.doc_kind = convert::kKindWord;
    }
    std::string text() const { return std::string(buf.data(), c.out.pos); }
};

}  // namespace word_test
