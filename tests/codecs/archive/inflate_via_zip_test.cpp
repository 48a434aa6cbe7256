// Raw deflate data inflated as the one entry of an archive in memory: the
// archive's header, the bounds by kind of data, and python's zlib as the
// control on real text.
#include "codecs/archive/inflate_via_zip.h"

#include "codecs/archive/zip_error.h"
#include "support/deflate_oracle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace za = codecs::archive;

std::uint32_t u32At(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8 |
                                      static_cast<unsigned char>(s[at + 2]) << 16 |
                                      static_cast<unsigned>(static_cast<unsigned char>(s[at + 3])) << 24);
}

TEST(InflateViaZipTest, AStoredBlockBecomesAOneEntryArchiveWithTheBoundAsItsSize) {
    // A stored block of "abc" and two bytes after it: final, type 0, LEN 3, NLEN.
    const std::string stored("\x01\x03\x00\xFC\xFF" "abc\0\0", 10);
    const std::uint64_t bound = za::inflateBound(stored.size(), 10000, za::InflateBound::text);
    EXPECT_EQ(bound, 48u * 64);  // 64 bytes per byte of the archive, below outMax
    EXPECT_EQ(za::inflateBound(stored.size(), 1000, za::InflateBound::text), 1000u);
    const std::string archive = za::oneEntryArchive(stored, bound);
    EXPECT_EQ(archive.size(), 142u);
    EXPECT_EQ(archive.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(u32At(archive, 18), 10u);
    EXPECT_EQ(u32At(archive, 22), 3072u);
    EXPECT_EQ(archive.substr(30, 8), "temp.txt");
    const za::ZipEntryBytes x = za::InflateViaZip(stored, 1000, za::InflateBound::text);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.bytes, "abc");
}

TEST(InflateViaZipTest, RealTextInflatesWithinTheBoundOfItsKind) {
    test::TempDir dir;
    std::string text;
    for (int i = 0; i < 400; ++i) text += "第" + std::to_string(i) + "段落　吾輩は猫である。\r\n";
    const std::string runs(200000, 'r');
    for (const std::string* plain : {static_cast<const std::string*>(&text), &runs}) {
        const auto stream = test::zlibDeflate(dir.path(), *plain);
        ASSERT_TRUE(stream);
        const std::uint64_t outMax = plain->size();
        const auto exact = za::InflateViaZip(*stream, outMax, za::InflateBound::exact);
        EXPECT_EQ(exact.bytes, *plain);
        // Text is taken to compress 64 to 1 at most, pictures 256 to 1.
        for (const auto& [bound, ratio] : {std::pair{za::InflateBound::text, 64}, {za::InflateBound::picture, 256}}) {
            const auto x = za::InflateViaZip(*stream, outMax, bound);
            EXPECT_EQ(x.error, "");
            const std::uint64_t most = std::min<std::uint64_t>((stream->size() + 38) * ratio, outMax);
            EXPECT_EQ(x.bytes, plain->substr(0, most));
        }
    }
}

TEST(InflateViaZipTest, DamagedDataGiveTheInflatersCode) {
    const auto x = za::InflateViaZip(std::string("\x07\x00\x00", 3), 100, za::InflateBound::text);
    EXPECT_EQ(x.error, za::kErrBlockType);
    EXPECT_TRUE(x.bytes.empty());
    EXPECT_NE(za::InflateViaZip("", 100, za::InflateBound::text).error, "");
}

}  // namespace
