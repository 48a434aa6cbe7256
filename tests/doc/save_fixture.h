#pragma once
// A document showing a file of the active first list, with its text
// buffer set by the test, for the save tests.

#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc_fixture.h"
#include "platform/host_path.h"

#include <cstring>
#include <string>

namespace test {

class SaveFixture : public DocFilesFixture {
protected:
    void SetUp() override {
        DocFilesFixture::SetUp();
        doc.doc_state = doc::kDocFileShown;
        doc.active_side = 1;
    }

    void setText(const std::string& text) {
        ASSERT_TRUE(doc.GrowTextBuf(static_cast<int>(text.size()) + 1));
        std::memcpy(doc.text_buf.data(), text.data(), text.size());
        doc.text_buf[text.size()] = 0;
        doc.text_len = static_cast<int>(text.size());
    }

    std::string shownText() const { return std::string(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len)); }

    static std::string host(const std::string& systemPath) { return platform::toHostPath(systemPath).path; }

    CPkdDoc doc{&ui, ""};
};

}  // namespace test
