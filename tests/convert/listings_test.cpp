// The archive tables and titles the conversion shows for archives,
// pictures and programs: a real archive made by python's zipfile, headers
// built field by field for the dates, data descriptors and LZH name
// pieces, and damaged archives.
#include "convert/conversion_fixture.h"

#include "platform/host_path.h"
#include "support/temp_dir.h"
#include "support/zip_oracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using convert::Conversion;

// Both listings print their rule twice, under the heading and above the totals. Expected rows are
// compared to the blank: in ZIP rows the compressed size ends at column 16 and the original size
// 13 columns further on.
const std::string kZipHead = "ZIP File\r\n      compressed     original  ratio     date   time    file name\r\n";
const std::string kZipRule = "     --------------------------------------------------------------------\r\n";
const std::string kLzhHead = "LZH File\r\n\t compressed\t   original\tratio\t\t   file name  / dir\r\n";
const std::string kLzhRule = "\t----------------------------------------------------------------------\r\n";

// Low byte first, and bits above the 16th are dropped: 0x0403 gives the bytes 03 04.
std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A stored ZIP entry's local header and data.
std::string zipEntry(const std::string& name, const std::string& data, unsigned dosDate, unsigned dosTime = 0,
                     bool sizesAfterData = false) {
    // With sizesAfterData the header claims 0 bytes, and the true length stands just in the
    // descriptor behind the data.
    const std::uint32_t size = sizesAfterData ? 0 : static_cast<std::uint32_t>(data.size());
    std::string e = "PK\x03\x04";
    // Flag value 8 is bit 3, which in the ZIP format announces a data descriptor after the data.
    e += le16(20) + le16(sizesAfterData ? 8 : 0) + le16(0);  // version, flags, method stored
    e += le16(dosTime) + le16(dosDate);
    e += le32(0) + le32(size) + le32(size);  // CRC-32 (not read), compressed, original
    e += le16(static_cast<unsigned>(name.size())) + le16(0) + name + data;
    // The descriptor has its own signature, then the CRC and both sizes, which are equal because
    // the data is stored.
    if (sizesAfterData) e += "PK\x07\x08" + le32(0) + le32(static_cast<std::uint32_t>(data.size())) + le32(static_cast<std::uint32_t>(data.size()));
    return e;
}

// Day in bits 0 to 4, month in 5 to 8, years since 1980 from bit 9: 1985-03-04 is 5 << 9 | 3 << 5
// | 4 = 2660. Years before 1980 cannot be expressed.
unsigned dosDate(int year, int month, int day) { return static_cast<unsigned>((year - 1980) << 9 | month << 5 | day); }

// Follows the last entry to mark the end of the list. Its fields are all zero, so names, sizes and
// dates in the expected rows have to come from the local headers.
const std::string kCentralDirectory = "PK\x01\x02" + std::string(60, '\0');

// An LZH level-2 header of a stored member whose name pieces are the
// extended headers `pieces` (type, data), and its data.
std::string lzhLevel2(const std::vector<std::pair<char, std::string>>& pieces, const std::string& data) {
    std::string ext;
    // The size counts itself (2 bytes), the type (1) and the data, so "file.txt" is written as 8 +
    // 3 = 11.
    for (const auto& [type, bytes] : pieces) ext += le16(static_cast<unsigned>(bytes.size() + 3)) + type + bytes;
    // A next size of 0 ends the chain of pieces; the member's data starts right after it.
    ext += le16(0);
    // The total header size in front is left at 0, so a reader cannot use it to skip to the data.
    // Both sizes are the same because "-lh0-" means stored.
    std::string h = le16(0) + "-lh0-" + le32(static_cast<std::uint32_t>(data.size())) + le32(static_cast<std::uint32_t>(data.size()));
    h += le32(0) + "\x20" + "\x02" + le16(0) + "U";  // time, attribute, level 2, CRC, system
    // The first extended header's size closes the base header.
    return h + ext + data;
}

// Both forms of listed() pass on to the fixture's convertFile(): one for a file the test has
// already put in its folder, the other with the bytes given along. The kind chooses between an
// archive listing and the titles.
class Listings : public test::ConversionFixture {
protected:
    std::string listed(const std::string& name, int kind) { return convertFile(name, kind); }
    std::string listed(const std::string& name, const std::string& data, int kind) { return convertFile(name, data, kind); }
};

TEST_F(Listings, ARealArchiveListsSizesRatiosDatesAndNamesWithItsTotals) {
    using K = test::OracleEntry::Kind;
    // Writes a folder, a stored and a deflated entry. Nothing below makes sense without the
    // archive, hence the ASSERT.
    ASSERT_TRUE(test::writeOracleZip(files / "a.zip", {{K::folder, "docs/", ""},
                                                        {K::stored, "docs/k.txt", std::string(1000, 'k')},
                                                        {K::deflated, "z.txt", std::string(30000, 'z')}}));
    const std::string text = listed("a.zip", convert::kKindArchive);
    const std::string date = "05/06'24 07:08   ";
    const std::string head = kZipHead + kZipRule + "               0            0     0%   " + date + "docs/\r\n" +
                             "            1000         1000   100%   " + date + "docs/k.txt\r\n";
    // Has to hold before the next line cuts the heading off, since substr() throws when the text
    // is shorter than that.
    ASSERT_EQ(text.substr(0, head.size()), head);
    // The deflated entry: its compressed size is the archive's, a small ratio.
    const std::string rest = text.substr(head.size());
    // The compressed size of the deflated entry is left out of the comparison because it depends
    // on the compressor.
    EXPECT_NE(rest.find("       30,000     0%   " + date + "z.txt\r\n" + kZipRule), std::string::npos) << rest;
    // The folder has a row but is not counted, so the total says 2 files. The original sizes add
    // up to 31,000, and the stored 1000 bytes alone are 3.2% of that, shown as 3%.
    EXPECT_NE(rest.find("       31,000     3%                    2 files Total"), std::string::npos) << rest;
}

TEST_F(Listings, SizesTakeTheirMillionsThousandsOrWholeForm) {
    // Two sizes sit exactly on an edge: 1000 is still written without a comma, and 1000000 gets
    // just one, as "1000,000". The third lies above a million and takes both commas, as does the
    // total of 2,235,567.
    const std::string zip = zipEntry("m", std::string(1234567, 'm'), 0) + zipEntry("t", std::string(1000000, 't'), 0) +
                            zipEntry("w", std::string(1000, 'w'), 0) + kCentralDirectory;
    EXPECT_EQ(listed("s.zip", zip, convert::kKindArchive),
              kZipHead + kZipRule + "       1,234,567    1,234,567   100%   01/01'80 00:00   m\r\n" +
                  "        1000,000     1000,000   100%   01/01'80 00:00   t\r\n" +
                  "            1000         1000   100%   01/01'80 00:00   w\r\n" + kZipRule +
                  "       2,235,567    2,235,567   100%                    3 files Total");
}

TEST_F(Listings, DatesOutsideTheirFieldsAndSizesAfterTheDataAreReadAsTheListingDoes) {
    // The time is packed like the date, hours from bit 11 and minutes from bit 5, so this entry
    // shows 10:30.
    const std::string zip = zipEntry("a1985", "x", dosDate(1985, 3, 4), 10 << 11 | 30 << 5) +
                            zipEntry("b2005", "yy", dosDate(2005, 12, 31)) + zipEntry("c2040", "z", dosDate(2040, 1, 2)) +
                            zipEntry("d0", "w", 0) + zipEntry("later", "12345", dosDate(2020, 2, 3), 0, true) +
                            kCentralDirectory;
    const std::string text = listed("d.zip", zip, convert::kKindArchive);
    // 2040 lies beyond the reach of a signed 32-bit time and is listed as 01/01'70 09:00, time
    // zero in a zone nine hours ahead of UTC. A date of 0, with month and day 0, appears as
    // 01/01'80. The last entry shows 5 bytes although its header says 0, and the total of 10
    // includes them.
    EXPECT_EQ(text, kZipHead + kZipRule + "               1            1   100%   03/04'85 10:30   a1985\r\n" +
                        "               2            2   100%   12/31'05 00:00   b2005\r\n" +
                        "               1            1   100%   01/01'70 09:00   c2040\r\n" +
                        "               1            1   100%   01/01'80 00:00   d0\r\n" +
                        "               5            5   100%   02/03'20 00:00   later\r\n" + kZipRule +
                        "              10           10   100%                    5 files Total");
}

TEST_F(Listings, ASpannedArchiveIsListedFromItsFourthByte) {
    // Four bytes come before the first local header, so its signature is found at offset 4 and not
    // at 0.
    const std::string text = listed("s.zip", "PK00" + zipEntry("one", "1", dosDate(2001, 1, 1)) + kCentralDirectory,
                                    convert::kKindArchive);
    EXPECT_EQ(text, kZipHead + kZipRule + "               1            1   100%   01/01'01 00:00   one\r\n" + kZipRule +
                        "               1            1   100%                    1 files Total");
}

TEST_F(Listings, ADamagedArchiveEndsAtTheEntryThatReachesPastTheFileAndStillTotals) {
    std::string broken = zipEntry("ok", "abc", dosDate(2001, 1, 1)) + zipEntry("cut", std::string(50, 'c'), dosDate(2001, 1, 1));
    // Leaves 30 of the 50 data bytes while the header still claims 50. The entry is then missing
    // from both the rows and the totals.
    broken.resize(broken.size() - 20);
    EXPECT_EQ(listed("b.zip", broken, convert::kKindArchive),
              kZipHead + kZipRule + "               3            3   100%   01/01'01 00:00   ok\r\n" + kZipRule +
                  "               3            3   100%                    1 files Total");
    // Nothing but the signature: no entry, the totals all the same.
    EXPECT_EQ(listed("e.zip", "PK\x03\x04", convert::kKindArchive),
              kZipHead + kZipRule + kZipRule + "               0            0     0%                    0 files Total");
}

TEST_F(Listings, AnLzhLevel2MemberListsItsNamePiecesPaddedAndSeparated) {
    // With two pieces, name and folder are each padded to 22 characters: "file.txt" with 14
    // blanks, "dir" with 19. The second member has a single piece and is listed without padding.
    const std::string member = lzhLevel2({{'\x01', "file.txt"}, {'\x02', "dir"}}, "xyz");
    const std::string second = lzhLevel2({{'\x01', "two"}}, std::string(1500, '\0'));
    // The single zero byte after the members ends the archive.
    const std::string text = listed("a.lzh", member + second + std::string(1, '\0'), convert::kKindArchive);
    EXPECT_EQ(text, kLzhHead + kLzhRule + "\t          3\t          3\t 100%\t\tfile.txt" + std::string(14, ' ') + " / dir" +
                        std::string(19, ' ') + " / \r\n" + "\t       1500\t       1500\t 100%\t\ttwo\r\n" + kLzhRule +
                        "\t       1503\t       1503\t 100%\t\t2 files Total");
    // The same bytes under another name are no LZH listing.
    EXPECT_EQ(listed("a.lha", member, convert::kKindArchive).substr(0, 8), member.substr(0, 8));
}

// Extensions match in either case, but ".jpeg" is not taken for ".jpg". For .com and .bin the
// title comes whatever the bytes are, and the GIF title repeats the version from the file. The
// data of a.JPG is given with its length because it starts with a zero byte, which would otherwise
// end the string at once.
TEST_F(Listings, PicturesAndProgramsGetATitleWhenTheirNameAgreesWithTheirBytes) {
    const struct {
        const char* name;
        std::string data;
        std::string title;  // empty: no title
    } cases[] = {
        {"a.jpg", "\xFF\xD8\xFF\xE0rest", "JPEG File\r\n\r\n"},
        {"a.JPG", std::string("\x00\x05\x66\x2E", 4), "JPEG File\r\n\r\n"},
        {"a.jpeg", "\xFF\xD8\xFF\xE0rest", ""},
        {"a.bmp", "BMxxxx", "BMP File\r\n\r\n"},
        {"a.tif", "II*\0", "TIFF File\r\n\r\n"},
        {"b.tif", "MM\0*", ""},
        {"a.gif", "GIF89a....", "GIF89a File\r\n\r\n"},
        {"x.exe", "MZ\x90", "Program File\r\n\r\n"},
        {"x.COM", "anything", "Program File\r\n\r\n"},
        {"x.bin", "bytes", "Binary File\r\n\r\n"},
        {"x.dll", "MZ", "Dynamic Link File\r\n\r\n"},
    };
    for (const auto& t : cases) {
        // The kind is passed as unknown, so the title has to come from the name and the bytes
        // alone.
        const std::string text = listed(t.name, t.data, convert::kKindUnknown);
        if (t.title.empty()) {
            EXPECT_NE(text.substr(0, 4), "JPEG") << t.name;
        } else {
            // Compares the whole text, so nothing of the file's own bytes may follow the title.
            EXPECT_EQ(text, t.title) << t.name;
        }
    }
}

}  // namespace
