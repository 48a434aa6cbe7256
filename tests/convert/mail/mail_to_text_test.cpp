// Mail messages in the compound message form (tests/data/convert/mail,
// written by make_messages.py there with the standard property streams)
// through the conversion entry: the labelled header lines and the body,
// attachments shown or listed, one saved on request inside the work
// folder whatever its name says, and the source view.
#include "convert/conversion_fixture.h"
#include "support/test_paths.h"

#include "platform/encoding.h"
#include "platform/file.h"
#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps the CR LF pairs and NUL bytes of the message as they are. A file that cannot
// be opened gives an empty string, so a missing fixture shows up as a failed text comparison in
// the test and not as an error here.
std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/mail/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string sjis(const std::string& utf8) { return platform::utf8ToSjis(utf8); }

class MailToText : public test::ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        // The conversion's work folder is placed inside the fixture's own temporary directory, so
        // a saved attachment is looked for under TMP there. This must be set before a message is
        // converted, which is why it belongs in SetUp.
        c.settings.prog_dir = platform::toSystemPath(files.path());
        platform::createFolder(c.settings.prog_dir + "\\TMP");
    }
    std::string convertMessage(const std::string& name) { return convertFile(name, readDataFile(name), convert::kKindMail); }
};

TEST_F(MailToText, TheHeadersAndTheBodyComeUnderTheirLabelsAndAttachmentsAreListed) {
    const std::string text = convertMessage("note.msg");
    EXPECT_NE(text.find("\r\nTITLE  : " + sjis("会議資料の送付について")), std::string::npos) << platform::sjisToUtf8(text);
    EXPECT_NE(text.find("\r\nTO     : " + sjis("山田 太郎; 佐藤 花子")), std::string::npos);
    EXPECT_NE(text.find("\r\nCC     : " + sjis("鈴木 一郎")), std::string::npos);
    EXPECT_NE(text.find("\r\nFROM   : " + sjis("高橋 ゆき")), std::string::npos);
    // The body starts right after a rule of 49 hyphens, while a shown attachment stands after one
    // of at least 30. The rule is part of the searched text, so the second search below looks for
    // the whole block again from one byte later.
    const std::string body = "\r\n" + std::string(49, '-') + "\r\n" + sjis("山田様\r\n\r\nいつもお世話になっております。");
    ASSERT_NE(text.find(body), std::string::npos);
    EXPECT_EQ(text.find(body, text.find(body) + 1), std::string::npos) << "the 16-bit body is not shown beside the 8-bit one";
    // The text attachment is shown between rules; the JPEG only listed.
    EXPECT_NE(text.find(std::string(30, '-') + "\r\n" + sjis("議題一覧\r\n一、予算")), std::string::npos) << platform::sjisToUtf8(text);
    // The volume is the attachment's size in Shift-JIS bytes, not characters: three lines of four
    // double-byte characters with a CR LF each make 3 * (8 + 2) = 30.
    EXPECT_NE(text.find("\r\n[file_1] vol=" + std::to_string(sjis("議題一覧\r\n一、予算\r\n二、日程\r\n").size()) + " name= " + sjis("議題.txt")),
              std::string::npos);
    EXPECT_NE(text.find("\r\n[file_2] vol=60 name= " + sjis("写真.jpg")), std::string::npos);
    EXPECT_EQ(text.find("JFIF"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n--END--- "));
    EXPECT_EQ(c.settings.wrap, 1) << "messages are shown wrapped";
}

TEST_F(MailToText, ARequestedAttachmentIsSavedInTheWorkFolderAndOnlyTheLabelsAreWritten) {
    // The number picks the attachment by its place in the list: 2 is the one listed as [file_2],
    // the picture.
    c.jump_target = 2;
    const std::string text = convertMessage("note.msg");
    EXPECT_NE(text.find("\r\nTITLE  : \r\n"), std::string::npos) << platform::sjisToUtf8(text);
    EXPECT_EQ(text.find(sjis("会議資料")), std::string::npos);
    // A served request comes back raised by 100000, so 2 turns into 100002, and src_path then
    // names the saved file.
    EXPECT_EQ(c.jump_target, 100002);
    const std::string saved = c.settings.prog_dir + "\\TMP\\TMP_" + sjis("写真.jpg");
    EXPECT_EQ(c.src_path, saved);
    std::string bytes;
    ASSERT_EQ(platform::readWholeFile(saved, bytes), 0);
    EXPECT_TRUE(bytes.starts_with("\xFF\xD8\xFF\xE0"));
    // The saved file has the same 60 bytes that the listing gives as its volume, so nothing was
    // cut or added on the way.
    EXPECT_EQ(bytes.size(), 60u);
}

TEST_F(MailToText, AnAttachmentNameThatClimbsOutOfItsFolderIsSavedInTheWorkFolder) {
    c.jump_target = 1;
    convertMessage("tricky.msg");
    // The stored name is "..\..\見積.pdf". Only its last part is kept and TMP_ is put before it, so
    // the folder steps have no effect on where the file lands.
    const std::string saved = c.settings.prog_dir + "\\TMP\\TMP_" + sjis("見積.pdf");
    EXPECT_EQ(c.src_path, saved);
    std::string bytes;
    ASSERT_EQ(platform::readWholeFile(saved, bytes), 0);
    EXPECT_TRUE(bytes.starts_with("%PDF"));
}

TEST_F(MailToText, ALoneCarriageReturnEndsALineAndAPdfAttachmentIsOnlyListed) {
    const std::string text = convertMessage("tricky.msg");
    EXPECT_NE(text.find(sjis("一行目\r\n二行目\r\n三行目")), std::string::npos) << platform::sjisToUtf8(text);
    EXPECT_EQ(text.find("%PDF"), std::string::npos);
    // The listing shows the stored name unchanged, folder steps included. They are dropped only
    // when the attachment is saved.
    EXPECT_NE(text.find("\r\n[file_1] vol=115 name= " + sjis("..\\..\\見積.pdf")), std::string::npos);
}

TEST_F(MailToText, SixteenBitStringsAreShownInShiftJis) {
    const std::string text = convertMessage("unicode.msg");
    EXPECT_NE(text.find("\r\nTITLE  : " + sjis("会議資料の送付について")), std::string::npos) << platform::sjisToUtf8(text);
    EXPECT_NE(text.find(std::string(49, '-') + "\r\n" + sjis("山田様")), std::string::npos);
}

TEST_F(MailToText, TheSourceViewShowsEveryPropertyStreamWithItsSizeAndName) {
    c.settings.src_view = 2;
    const std::string text = convertMessage("note.msg");
    // The size shown for the subject stream is one more than its text: 11 double-byte characters
    // are 22 bytes, so 23 is expected. In the stream's name 0037 is the property, the subject, and
    // 001E its type, an 8-bit string.
    EXPECT_NE(text.find("\r\n##  " + std::to_string(sjis("会議資料の送付について").size() + 1) + "##__substg1.0_0037001E : "),
              std::string::npos)
        << platform::sjisToUtf8(text);
    EXPECT_NE(text.find("\r\n--DATA--\r\nReceived: from mail.example.jp"), std::string::npos);
}

// A stream whose size claims more than the file over a chain that loops
// (a fuzzed message) is read no further than the file's length.
TEST_F(MailToText, AStreamClaimingMoreThanTheFileIsReadToTheFilesLength) {
    c.jump_target = 2;
    const std::string text = convertMessage("looping_chain.msg");
    EXPECT_TRUE(text.ends_with("\r\n--END--- "));
    // The attachment's name is no file name: the work file keeps the data.
    std::string saved;
    ASSERT_EQ(platform::readWholeFile(c.settings.prog_dir + "\\TMP\\TMP_msg.tmp", saved), 0);
    // An upper bound is checked and not an exact size, because what a looping chain yields is not
    // meaningful data; it just may not outgrow the message file.
    EXPECT_LE(saved.size(), readDataFile("looping_chain.msg").size());
}

TEST_F(MailToText, AMessageWithoutTextSaysItsFormIsNotSupported) {
    // The whole text is compared, so no header label may appear before the notice, and the end
    // mark still closes the text.
    EXPECT_EQ(convertMessage("bare.msg"), sjis("\r\n 対応していないOffice形式です\r\n\r\n") + "\r\n--END--- ");
}

}  // namespace
