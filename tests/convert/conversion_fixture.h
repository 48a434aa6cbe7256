#pragma once
// Real files converted through the conversion entry, as the document runs
// it: its default limits (512,000 bytes in, 1 MB out) over a conversion
// buffer of the document's size, filled with 'x' so that bytes written past
// the text show.

#include "convert/conversion_entry.h"

#include "platform/host_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

class ConversionFixture : public ::testing::Test {
protected:
    TempDir files;
    std::vector<char> buf = std::vector<char>(1048576 + 9000, 'x');
    convert::Conversion c;

    void SetUp() override {
        c.settings.indata = 512000;
        c.settings.outdata = 1048576;
        c.out = {buf.data(), buf.size(), 0};
    }
    // Converts the file `name` of the folder as a file of kind `kind`; the
    // text, which the result's length and a zero end.
    std::string convertFile(const std::string& name, int kind) {
        c.kind = c.doc_kind = kind;
        const int length = convert::convertFile(c, platform::toSystemPath(files / name));
        EXPECT_EQ(length, c.out_pos());
        EXPECT_EQ(buf[static_cast<std::size_t>(length)], 0);
        return std::string(buf.data(), static_cast<std::size_t>(length));
    }
    std::string convertFile(const std::string& name, const std::string& data, int kind) {
        writeHostFile(files / name, data);
        return convertFile(name, kind);
    }
};

// `text` without its first `part`, which it must hold: the parts an
// independent tool's text leaves out are taken out before comparing.
inline std::string takeOut(std::string text, const std::string& part) {
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    if (at != std::string::npos) text.erase(at, part.size());
    return text;
}

}  // namespace test
