/*
 * Packs BMP files into zip archives with the test oracle and checks what readBmz makes of them. A
 * good archive must give the same rows as readBmp on the bare file. Unsuitable input must give its
 * error code, and damaged archives may load or fail but must not crash.
 */
#include "codecs/image/bmz_reader.h"

#include "codecs/image/bmp_test_support.h"
#include "support/zip_oracle.h"

#include <gtest/gtest.h>

namespace {

using codecs::image::readBmz;
using Kind = test::OracleEntry::Kind;

// Passed as the size limit, so that no entry is refused for its size.
constexpr std::uint64_t kAnySize = UINT64_MAX;

class BmzReaderTest : public testing::Test {
protected:
    test::TempDir dir;
    std::string zipOf(const std::vector<test::OracleEntry>& entries) {
        const std::string path = dir / "picture.bmz";
        // EXPECT, because ASSERT returns without a value and would not compile in a function that
        // returns a string.
        EXPECT_TRUE(test::writeOracleZip(path, entries));
        return test::readHostFile(path);
    }
};

TEST_F(BmzReaderTest, StoredAndDeflatedBmpEntriesDecodeToTheSamePictureAsTheFile) {
    for (Kind kind : {Kind::stored, Kind::deflated})
    for (const char* name : {"bits4_bu.bmp", "rle8.bmp", "bits24_td.bmp"}) {
        const std::string bmp = test::bmpFixture(name);
        const std::string archive = zipOf({{kind, "Pelkad1.bmp", bmp}});
        // The stated size is that of the unpacked BMP, for a deflated entry too.
        EXPECT_EQ(codecs::image::bmzStatedSize(archive), bmp.size());
        const auto load = readBmz(archive, {}, kAnySize);
        ASSERT_EQ(load.error, "") << name;
        const auto direct = codecs::image::readBmp(bmp, {});
        EXPECT_TRUE(test::sameRows(load.picture.bits, direct.picture.bits, direct.picture.info.bmiHeader.biSizeImage));
    }
}

TEST_F(BmzReaderTest, LastByteOfTheEntryIsKept) {
    // 4 × 1 at 24 bits: 12 bytes of pixels with no padding, the last one 0x5A.
    std::string rows(11, '\1');
    rows.push_back('\x5A');
    const auto load = readBmz(zipOf({{Kind::stored, "a.bmp", test::buildBmp({4, 1, 24}, rows)}}), {}, kAnySize);
    ASSERT_EQ(load.error, "");
    EXPECT_EQ(load.picture.bits[11], 0x5A);
}

TEST_F(BmzReaderTest, ArchivesWithoutAReadableBmpEntryAreRefused) {
    // 085 answers a valid archive with no BMP entry, 086 bytes that are no archive at all, the
    // empty string included.
    EXPECT_EQ(readBmz(zipOf({{Kind::stored, "a.txt", "not a picture"}}), {}, kAnySize).error, "085");
    EXPECT_EQ(readBmz(test::bmpFixture("bits8_bu.bmp"), {}, kAnySize).error, "086");
    EXPECT_EQ(readBmz("", {}, kAnySize).error, "086");
}

TEST_F(BmzReaderTest, CorruptionSweepNeverCrashes) {
    const std::string good = zipOf({{Kind::stored, "a.bmp", test::bmpFixture("bits4_td.bmp")}});
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(~bad[i]);
        const auto load = readBmz(bad, {}, kAnySize);
        if (load.error.empty()) {
            // A flipped byte may go unnoticed; a picture that does load must still hold at least
            // 40 bytes.
            EXPECT_GE(load.picture.bits.size(), 40u);
        }
        // Prefixes run from empty to one byte short; the result is dropped, as only a crash counts
        // here.
        readBmz(good.substr(0, i), {}, kAnySize);
    }
}

}  // namespace
