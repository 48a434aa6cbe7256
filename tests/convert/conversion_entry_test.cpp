// The conversion entry over real files: limits, the binary test, previews
// and the failure texts, with the document's settings in the conversion.
#include "convert/conversion_entry.h"

#include "platform/host_path.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using convert::Conversion;

class ConversionEntry : public ::testing::Test {
protected:
    test::TempDir files;
    std::vector<char> buf = std::vector<char>(1048576 + 9000, 'x');
    Conversion c;

    void SetUp() override {
        c.settings.indata = 512000;
        c.settings.outdata = 1048576;
        c.out = {buf.data(), buf.size(), 0};
    }
    // Converts a file of that name and content as the document would with
    // the kind `kind`; the text.
    std::string convert(const std::string& name, const std::string& data, int kind) {
        test::writeHostFile(files / name, data);
        c.kind = kind;
        c.doc_kind = kind;
        const int length = convert::convertFile(c, platform::toSystemPath(files / name));
        EXPECT_EQ(length, c.out_pos());
        EXPECT_EQ(buf[static_cast<std::size_t>(length)], 0);
        return std::string(buf.data(), static_cast<std::size_t>(length));
    }
    static std::string omitted() { return res::LoadString(res::kStrDataOmitted); }
};

TEST_F(ConversionEntry, ShortFilesLoseTheirLastByteAndAnEmptyOneGivesNothing) {
    EXPECT_EQ(convert("empty.txt", "", convert::kKindText), "");
    EXPECT_EQ(convert("one.txt", "a", convert::kKindText), "");
    EXPECT_EQ(convert("two.txt", "ab", convert::kKindText), "a");
    EXPECT_EQ(convert("three.txt", "abc", convert::kKindText), "abc");
}

TEST_F(ConversionEntry, AKindWithoutAConverterSaysItIsUnsupported) {
    EXPECT_EQ(convert("a.doc", "text", convert::kKindWord), res::LoadString(res::kStrUnsupportedFormat) + "\r\n");
    EXPECT_EQ(convert("a.zip", "PK\x03\x04rest", convert::kKindArchive),
              res::LoadString(res::kStrUnsupportedFormat) + "\r\n");
}

TEST_F(ConversionEntry, AnUnknownKindWithZerosInItsHeadGivesOnlyItsHead) {
    std::string data(5000, 'b');
    for (int i = 0; i < 5; ++i) data[static_cast<std::size_t>(i * 100)] = 0;
    EXPECT_EQ(convert("a.bin9", data, convert::kKindUnknown), data.substr(0, 2000) + omitted());
    EXPECT_TRUE(c.binary);
    c.settings.text_format = 10;
    EXPECT_EQ(convert("b.bin9", data, convert::kKindUnknown), data);
    EXPECT_EQ(convert("c.txt", data, convert::kKindText), data);
}

TEST_F(ConversionEntry, AFileOverTheReadLimitIsCutAndSaysSo) {
    const std::string data(600000, 't');
    EXPECT_EQ(convert("big.txt", data, convert::kKindText),
              data.substr(0, 512000) + omitted() + convert::fileTooLargeText(512000));
    EXPECT_EQ(c.read_size, 512000);
    EXPECT_EQ(c.read_aux, 600000);
    c.settings.head_only = true;
    EXPECT_EQ(convert("big2.txt", data, convert::kKindText), data.substr(0, 200000));
}

TEST_F(ConversionEntry, ThePreviewLayoutsCopyTheFirst2000Bytes) {
    const std::string data(5000, 'p');
    c.settings.lists_alone = true;
    EXPECT_EQ(convert("p.txt", data, convert::kKindText), data.substr(0, 2000));
    c.settings.lists_alone = false;
    c.settings.no_display = true;
    EXPECT_EQ(convert("q.txt", data, convert::kKindText), data.substr(0, 2000));
}

TEST_F(ConversionEntry, AMissingFileSaysItCannotBeOpenedUnlessItNamesAFolder) {
    const std::string folder = platform::toSystemPath(files.path());
    EXPECT_EQ(convert::convertFile(c, folder + "\\gone.txt"), static_cast<int>(res::LoadStr(res::kStrCannotOpen).size()));
    EXPECT_EQ(std::string(buf.data(), c.out.pos), res::LoadStr(res::kStrCannotOpen));
    EXPECT_EQ(convert::convertFile(c, folder + "\\sub\\"), 0);
    EXPECT_EQ(convert::convertFile(c, folder + "\\" + std::string(600, 'n')), 0);
}

TEST_F(ConversionEntry, APdfOverTheInputLimitGivesOnlyTheSizeMessage) {
    EXPECT_EQ(convert("big.pdf", std::string(600000, 'p'), convert::kKindPdf), convert::fileTooLargeText(512000));
}

}  // namespace
