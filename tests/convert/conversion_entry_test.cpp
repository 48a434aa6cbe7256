// The conversion entry over real files: limits, the binary test, previews
// and the failure texts, with the document's settings in the conversion.
#include "convert/conversion_fixture.h"

#include "platform/host_path.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using convert::Conversion;

// The fixture's one Conversion serves every conversion within a test, so a setting stays in force
// for the later lines of that test until it is changed back. Only kind and doc_kind are set anew
// before each conversion.
class ConversionEntry : public test::ConversionFixture {
protected:
    // Shares its name with the namespace. convert::kKindText still works inside the tests because
    // a name before :: is looked up only among namespaces and types, so the member does not hide
    // it there.
    std::string convert(const std::string& name, const std::string& data, int kind) { return convertFile(name, data, kind); }
    static std::string omitted() { return res::LoadString(res::kStrDataOmitted); }
};

// The loss depends on the length: one byte leaves nothing, two bytes leave one, and three come out
// whole.
TEST_F(ConversionEntry, ShortFilesLoseTheirLastByteAndAnEmptyOneGivesNothing) {
    EXPECT_EQ(convert("empty.txt", "", convert::kKindText), "");
    EXPECT_EQ(convert("one.txt", "a", convert::kKindText), "");
    EXPECT_EQ(convert("two.txt", "ab", convert::kKindText), "a");
    EXPECT_EQ(convert("three.txt", "abc", convert::kKindText), "abc");
}

TEST_F(ConversionEntry, AMediumOverTheReadLimitShowsOnlyItsInformation) {
    // A wave file is judged binary by its head, so it is neither copied nor
    // said to be cut.
    std::string wave = "RIFF" + std::string(40, '\0') + std::string(600000, 'w');
    // The 600,044 bytes are over the limit of 512,000, so a text file of this size would get both
    // its first part and the notice.
    const std::string text = convert("long.wav", wave, convert::kKindWave);
    EXPECT_TRUE(text.starts_with(" Audio file")) << text;
    EXPECT_EQ(text.find("www"), std::string::npos);
    EXPECT_EQ(text.find(omitted()), std::string::npos);
}

TEST_F(ConversionEntry, AnUnknownKindWithZerosInItsHeadGivesOnlyItsHead) {
    std::string data(5000, 'b');
    // Five zeros, at bytes 0, 100, 200, 300 and 400, all lie within the first 2,000 bytes.
    for (int i = 0; i < 5; ++i) data[static_cast<std::size_t>(i * 100)] = 0;
    // At 5,000 bytes the file is far below the read limit, so the cut comes from the binary test
    // alone and no size message follows the notice.
    EXPECT_EQ(convert("a.bin9", data, convert::kKindUnknown), data.substr(0, 2000) + omitted());
    EXPECT_TRUE(c.binary);
    // With this value the same bytes come out whole, zeros included. It still holds for the
    // conversion under the text name below.
    c.settings.text_format = 10;
    EXPECT_EQ(convert("b.bin9", data, convert::kKindUnknown), data);
    EXPECT_EQ(convert("c.txt", data, convert::kKindText), data);
}

TEST_F(ConversionEntry, AFileOverTheReadLimitIsCutAndSaysSo) {
    const std::string data(600000, 't');
    // Two texts follow the cut: the notice that data was left out, then the message that names the
    // limit, not the file's size.
    EXPECT_EQ(convert("big.txt", data, convert::kKindText),
              data.substr(0, 512000) + omitted() + convert::fileTooLargeText(512000));
    // read_size is the part that was read and read_aux the file's full size, so the two differ
    // only because the file was cut.
    EXPECT_EQ(c.read_size, 512000);
    EXPECT_EQ(c.read_aux, 600000);
    // The head alone is 200,000 bytes, less than the read limit, and neither of the two texts is
    // added to it.
    c.settings.head_only = true;
    EXPECT_EQ(convert("big2.txt", data, convert::kKindText), data.substr(0, 200000));
}

TEST_F(ConversionEntry, ThePreviewLayoutsCopyTheFirst2000Bytes) {
    const std::string data(5000, 'p');
    c.settings.lists_alone = true;
    EXPECT_EQ(convert("p.txt", data, convert::kKindText), data.substr(0, 2000));
    // Switched off again so that no_display has to bring about the short copy by itself.
    c.settings.lists_alone = false;
    c.settings.no_display = true;
    EXPECT_EQ(convert("q.txt", data, convert::kKindText), data.substr(0, 2000));
}

TEST_F(ConversionEntry, AMissingFileSaysItCannotBeOpenedUnlessItNamesAFolder) {
    const std::string folder = platform::toSystemPath(files.path());
    // The entry is called directly because the helper expects a file to write. The returned length
    // is that of the message, which stands in the buffer like converted text.
    EXPECT_EQ(convert::convertFile(c, folder + "\\gone.txt"), static_cast<int>(res::LoadStr(res::kStrCannotOpen).size()));
    EXPECT_EQ(std::string(buf.data(), c.out.pos), res::LoadStr(res::kStrCannotOpen));
    // The closing backslash is what makes this a folder name; no folder sub is created here, and
    // still no message appears.
    EXPECT_EQ(convert::convertFile(c, folder + "\\sub\\"), 0);
    // A name of 600 characters also gives zero instead of the message that gone.txt gets.
    EXPECT_EQ(convert::convertFile(c, folder + "\\" + std::string(600, 'n')), 0);
}

TEST_F(ConversionEntry, APdfOverTheInputLimitGivesOnlyTheSizeMessage) {
    // Unlike a text file over the limit, none of the 512,000 bytes within it are copied. The
    // filler has no PDF signature either, yet only the size is reported.
    EXPECT_EQ(convert("big.pdf", std::string(600000, 'p'), convert::kKindPdf), convert::fileTooLargeText(512000));
}

TEST_F(ConversionEntry, AWordOrExcelNameWithoutTheirSignatureIsTextOrNothing) {
    const std::string text(3000, 'w');
    EXPECT_EQ(convert("long.doc", text, convert::kKindWord), text);
    std::string zeros = text;
    // The zeros stand at bytes 0, 7, 14, 21 and 28, so the name's kind does not spare the file
    // from the binary test.
    for (int i = 0; i < 5; ++i) zeros[static_cast<std::size_t>(i * 7)] = 0;
    EXPECT_EQ(convert("zeros.doc", zeros, convert::kKindWord), zeros.substr(0, 2000) + omitted());
    EXPECT_EQ(convert("long.xls", text, convert::kKindExcel), text);
    // Shorter than the head: no test, and no signature makes it nothing.
    EXPECT_EQ(convert("short.doc", "plain words", convert::kKindWord), "");
    EXPECT_EQ(convert("short.xls", "plain words", convert::kKindExcel), "");
}

TEST_F(ConversionEntry, TheContentDecidesPastLineBreaksAndDeclarations) {
    // A text name keeps its own bytes, whatever they begin with.
    EXPECT_EQ(convert("page.txt", "<html><body>x</body></html>", convert::kKindText), "<html><body>x</body></html>");
    // An unknown name is converted as the page it holds, and a playlist
    // always is.
    const std::string addressList = "\n\n--address----------------------------------\n\n";
    // Blank lines, a comment and a declaration all have to be passed before the html tag is found.
    // The conversion began with doc_kind unknown, so the HTML kind checked next is the entry's own
    // finding.
    EXPECT_EQ(convert("page.xyz", "\r\n\r\n<!-- note -->\n<!DOCTYPE html->\n<html><body>x</body></html>", convert::kKindUnknown),
              "\nx" + addressList + "\r\n");
    EXPECT_EQ(c.doc_kind, convert::kKindHtml);
    // The line break between the two entries vanishes as white space does in a page, and the
    // page's closing address list is added.
    EXPECT_EQ(convert("list.m3u", "#EXTM3U\r\na.mp3\r\n", convert::kKindUnknown), "\n#EXTM3Ua.mp3" + addressList + "\r\n");
    EXPECT_EQ(c.kind, convert::kKindHtml);
    // A comment still open at byte 500 counts as no start: plain text.
    const std::string open = "<!--" + std::string(600, 'c') + "<html>";
    // The comment opens at byte 0 and the html tag comes only at byte 604, so the search has given
    // up before reaching it.
    EXPECT_EQ(convert("open.xyz", open, convert::kKindUnknown), open);
    // An unknown name holding a PDF is copied, not converted.
    EXPECT_EQ(convert("a.xyz", "%PDF-1.4 body", convert::kKindUnknown), "%PDF-1.4 body");
    EXPECT_EQ(c.doc_kind, convert::kKindUnknown);
}

TEST_F(ConversionEntry, ArchivesProgramsAndPackagesInTheSourceViewAreListed) {
    // Thirty bytes, the fixed part of a ZIP local file header: the signature and then fields that
    // are all zero, with no name and no data.
    const std::string zip = "PK\x03\x04" + std::string(26, '\0');
    // The literal becomes a string up to its first zero, so the file holds three bytes, and the MZ
    // at its start is enough for the heading.
    EXPECT_EQ(convert("x.exe", "MZ\x90\0", convert::kKindProgram), "Program File\r\n\r\n");
    // The heading with its line break is ten characters long; whatever the listing says after it
    // is not compared.
    EXPECT_EQ(convert("a.zip", zip, convert::kKindArchive).substr(0, 10), "ZIP File\r\n");
    c.settings.src_view = 2;
    // In the source view the package is listed as the archive it is, where the normal view below
    // tries to unpack it.
    EXPECT_EQ(convert("a.docx", zip, convert::kKindDocx).substr(0, 10), "ZIP File\r\n");
    c.settings.src_view = 0;
    EXPECT_EQ(convert("b.docx", zip, convert::kKindDocx), "") << "a package that does not unpack gives no text";
}

TEST_F(ConversionEntry, TheTextSourceViewCopiesTheFileAndTheHexViewOnlyPlacesItsSegment) {
    const std::string data(200000, 's');
    c.settings.src_view = 2;
    EXPECT_EQ(convert("a.htm", data, convert::kKindUnknown), data);
    c.settings.src_view = 1;
    c.read_seg = -1;
    EXPECT_EQ(convert("b.htm", data, convert::kKindUnknown), "");
    // 200,000 bytes fill three segments of 65,536 and part of a fourth, so -1 wraps round to the
    // last one, number 3, which begins at byte 196,608.
    EXPECT_EQ(c.read_seg, 3);
    EXPECT_EQ(c.read_pos, 3 * 65536);
    // A number past the last segment goes back to the first. The text is not looked at here, since
    // only the position matters.
    c.read_seg = 9;
    convert("c.htm", data, convert::kKindUnknown);
    EXPECT_EQ(c.read_seg, 0);
    EXPECT_EQ(c.read_pos, 0);
}

TEST_F(ConversionEntry, RichTextIsConvertedAlsoUnderAnUnknownName) {
    // The font table's group gives no text, so Mincho is dropped, and the par word becomes the
    // line break that the second sample lacks.
    EXPECT_EQ(convert("a.rtf", "{\\rtf1{\\fonttbl{\\f0 Mincho;}}\\f0 words\\par}", convert::kKindRichText), "words\r\n");
    EXPECT_EQ(convert("a.xyz", "{\\rtf1\\f0 more}", convert::kKindUnknown), "more");
    EXPECT_EQ(c.doc_kind, convert::kKindRichText);
}

TEST_F(ConversionEntry, AMailNameWithoutACompoundFileIsTextWithItsZerosAsBlanks) {
    // The length of 5 is given because the string would otherwise end at its zero. The zero
    // becomes one blank, so the length stays the same.
    EXPECT_EQ(convert("a.msg", std::string("to\0me", 5), convert::kKindMail), "to me");
}

}  // namespace
