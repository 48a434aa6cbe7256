/*
 * Runs the document's file cipher on real files, in both directions, and checks names, contents,
 * times, questions and leftovers. CipherFileContents takes a mode and a path and leaves the path
 * of its output in doc.src_path, which the tests then read or pass on to the next call. Mode 0
 * turns a marked file (".+txt", ".=txt", ".rtz") into a plain work file under TMP, and most other
 * modes write or save a marked form. SwitchCipheredName changes a whole path between the shown
 * name with "@Enc" and the stored name that starts with "#~$_". Both depend on the key entry in
 * sys_val[29], which the fixture fills before each test.
 */
#include "codecs/archive/one_entry_zip.h"
#include "codecs/archive/zip_directory.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "platform/encoding.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "support/zip_oracle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The entry is an eight-character prefix followed by the user's eight characters. The prefix
// alone, or padded with spaces, counts as no key.
constexpr const char* kKey = "TOMBALUXqW3e1234";

// Stands in for the key dialog. An empty code acts as a cancelled dialog, because AskKeyCode then
// returns false; asked counts the calls.
class ScriptedKeyPrompt : public doc::CipherKeyPrompt {
public:
    std::string code;
    int asked = 0;
    bool AskKeyCode(std::string& out) override {
        ++asked;
        out = code;
        return !code.empty();
    }
};

class CipherTest : public test::DocFixture {
protected:
    test::TempDir files;
    CPkdDoc doc{&ui, ""};
    // Built from files, so it has to be declared after it. It is the system form of the path, with
    // backslashes, which the document's methods take.
    const std::string dir = platform::toSystemPath(files.path());

    void SetUp() override {
        DocFixture::SetUp();
        doc.sys_val[29] = kKey;
    }

    // A file in the test folder; returns its system path.
    std::string makeFile(const std::string& name, const std::string& data) {
        test::writeHostFile(files / name, data);
        return dir + "\\" + name;
    }
    // The result of the read is not checked here, so a missing file shows up only in the
    // comparison the caller makes.
    static std::string read(const std::string& systemPath) {
        std::string data;
        platform::readWholeFile(systemPath, data);
        return data;
    }
};

TEST_F(CipherTest, NamesRoundTripThroughTheStoredForm) {
    // The second byte of "ソ" in Shift_JIS is 0x5C, the backslash, so a search by single bytes
    // would split the path inside the name. The 160 letters test a long name that still fits.
    const std::string names[] = {"report", "a", "表示", "ソ 空白.v2", std::string(160, 'n')};
    for (const std::string& plain : names) {
        std::string shown = dir + "\\" + platform::utf8ToSjis(plain) + "@Enc.+txt";
        std::string stored = doc.SwitchCipheredName(shown, 0);
        // Checked first because a name left unchanged would pass the round trip below without any
        // cipher at work.
        ASSERT_NE(stored, shown) << plain;
        // The 5 is the backslash plus the four characters of "#~$_".
        EXPECT_EQ(stored.compare(0, dir.size() + 5, dir + "\\#~$_"), 0) << stored;
        EXPECT_EQ(stored.substr(stored.size() - 5), ".+txt");
        // The difference includes the separator, so 256 allows a file name of 255 bytes, the usual
        // limit on Linux file systems.
        EXPECT_LE(platform::toHostPath(stored).path.size() - files.path().size(), 256u);
        EXPECT_EQ(doc.SwitchCipheredName(stored, 1), shown) << plain;
    }
    // A name without an extension has its dot after its end.
    EXPECT_EQ(doc.SwitchCipheredName(doc.SwitchCipheredName(dir + "\\x@Enc", 0), 1), dir + "\\x@Enc");
}

TEST_F(CipherTest, StoredNameStaysAsItIsWithAWrongKeyOrNone) {
    const std::string stored = doc.SwitchCipheredName(dir + "\\report@Enc.+txt", 0);
    // The first two entries differ from the real key in one character, at the end and at the start
    // of the user's part. Getting the stored name back whole, not garbled, means that a wrong key
    // is noticed for names; for contents it is not.
    for (const char* entry : {"TOMBALUXqW3e1235", "TOMBALUXzW3e1234", "TOMBALUX", "TOMBALUX    "}) {
        doc.sys_val[29] = entry;
        EXPECT_EQ(doc.SwitchCipheredName(stored, 1), stored) << entry;
    }
    EXPECT_EQ(doc.CipherFileName("abc", 1), "#~$_abc");
}

TEST_F(CipherTest, NamesWithoutTheFormOrTooLongStayAsTheyAre) {
    const std::string long256(256, 'x');
    // These have no marker, no folder, a marker that is not right before the last extension,
    // nothing after "#~$_", or too long a name. 200 letters are already too many, while 160 pass
    // in the round trip above. Each must come back unchanged in both directions.
    const std::string cases[] = {
        "", dir + "\\plain.txt", "@Enc.txt", dir + "\\a@Enc.b.txt",
        dir + "\\" + long256 + "@Enc.+txt", dir + "\\" + std::string(200, 'y') + "@Enc.+txt",
        "#~$_abc.txt", dir + "\\#~$_.txt",
    };
    for (const std::string& name : cases) {
        EXPECT_EQ(doc.SwitchCipheredName(name, 0), name) << name;
        EXPECT_EQ(doc.SwitchCipheredName(name, 1), name) << name;
    }
    EXPECT_EQ(doc.CipherFileName(long256, 0), long256);
    // 0x81 0x40 ("　") holds "@": a trail byte is no marker.
    const std::string trail = dir + "\\a\x81" "Enc.+txt";
    EXPECT_EQ(doc.SwitchCipheredName(trail, 0), trail);
}

TEST_F(CipherTest, EncipheredTextRoundTripsIntoTheWorkFileWithItsTime) {
    const std::string plain = "line 1\r\n表示\r\n" + std::string(700, 'z');
    const std::string source = makeFile("report.txt", plain);
    // A time well in the past, so that a file merely written now could not match it.
    platform::setModificationTime(source, 1700000000);
    ASSERT_EQ(doc.CipherFileContents(1, source, ""), 0);
    const std::string marked = dir + "\\report.+txt";
    EXPECT_EQ(doc.src_path, marked);
    std::string enciphered = read(marked);
    // Enciphering keeps the length, so only the comparison of the bytes tells the two files apart.
    ASSERT_EQ(enciphered.size(), plain.size());
    EXPECT_NE(enciphered, plain);
    std::int64_t mtime = 0;
    platform::getModificationTime(marked, mtime);
    EXPECT_EQ(mtime, 1700000000);

    // The slot number becomes the digit in the work file's name, here PelkadE4. open_mtime is
    // cleared so that the value checked later must come from this call.
    doc.text_slot = 4;
    doc.open_mtime = 0;
    ASSERT_EQ(doc.CipherFileContents(0, marked, ""), 0);
    EXPECT_EQ(doc.src_path, doc.prog_dir + "\\TMP\\PelkadE4.txt");
    EXPECT_EQ(read(doc.src_path), plain);
    EXPECT_EQ(doc.open_mtime, 1700000000);

    // No check is made on contents: a wrong key gives other bytes.
    doc.sys_val[29] = "TOMBALUXqW3e1299";
    ASSERT_EQ(doc.CipherFileContents(0, marked, ""), 0);
    EXPECT_NE(read(doc.src_path), plain);
}

TEST_F(CipherTest, NoKeyOrUnqualifiedNameWritesNothing) {
    // Each call here is refused with -2, whether the fault is in the path, the target or the key.
    // The last check makes sure that no marked file was created beside the source.
    const std::string source = makeFile("a.txt", "x");
    EXPECT_EQ(doc.CipherFileContents(0, source, ""), -2);  // not marked
    EXPECT_EQ(doc.CipherFileContents(1, "a.txt", ""), -2);  // no folder
    EXPECT_EQ(doc.CipherFileContents(1, dir + "\\noext", ""), -2);
    EXPECT_EQ(doc.CipherFileContents(5, dir + "\\a.+txt", ""), -2);  // no target
    EXPECT_EQ(doc.CipherFileContents(5, source, dir + "\\b.txt"), -2);  // not marked
    doc.sys_val[29] = "TOMBALUX";
    EXPECT_EQ(doc.CipherFileContents(1, source, ""), -2);
    EXPECT_FALSE(test::hostFileExists(files / "a.+txt"));
}

TEST_F(CipherTest, OverwriteAndReadOnlyAreAskedInSavingModes) {
    const std::string source = makeFile("a.txt", "new");
    const std::string marked = makeFile("a.+txt", "old");
    // Only one answer is queued, as No to overwriting ends the call with -1 before the old file is
    // touched.
    ui.answerNext(platform::IDNO);
    EXPECT_EQ(doc.CipherFileContents(1, source, ""), -1);
    EXPECT_EQ(read(marked), "old");

    platform::setFileAttributes(marked, platform::FILE_ATTRIBUTE_READONLY);
    ui.answerNext(platform::IDYES);
    ui.answerNext(platform::IDYES);
    EXPECT_EQ(doc.CipherFileContents(1, source, ""), 0);
    // One box came from the refused call and two from this one, where the target both exists and
    // is read-only.
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_NE(ui.boxes()[2].text.find(marked), std::string::npos);
    // The marked file now holds enciphered bytes, so it is opened through mode 0 to see that the
    // new text arrived.
    doc.CipherFileContents(0, marked, "");
    EXPECT_EQ(read(doc.src_path), "new");
}

TEST_F(CipherTest, UnstoredKeyIsAskedOnceAndTheCallReportsIt) {
    ScriptedKeyPrompt prompt;
    prompt.code = "qW3e1234";
    doc.key_prompt = &prompt;
    doc.sys_val[29] = "TOMBALUX    ";
    const std::string source = makeFile("k.txt", "secret");
    // 9 reports that a key was asked for, but the file has been written all the same: the next
    // call opens it. That call finds the completed entry in sys_val[29], so the prompt is not used
    // again.
    EXPECT_EQ(doc.CipherFileContents(1, source, ""), 9);
    EXPECT_EQ(doc.sys_val[29], kKey);
    EXPECT_EQ(doc.CipherFileContents(0, dir + "\\k.+txt", ""), 0);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_EQ(read(doc.src_path), "secret");

    ScriptedKeyPrompt cancelled;
    // This prompt has no code and so cancels, and the call ends with -2 as if there were no key.
    doc.key_prompt = &cancelled;
    doc.sys_val[29] = "TOMBALUX    ";
    EXPECT_EQ(doc.CipherFileContents(0, dir + "\\k.+txt", ""), -2);
}

TEST_F(CipherTest, NameCipherStoresTheOutputUnderItsStoredName) {
    doc.name_cipher = 1;
    const std::string source = makeFile("memo.txt", "text");
    ASSERT_EQ(doc.CipherFileContents(1, source, ""), 0);
    EXPECT_NE(doc.src_path.find("\\#~$_"), std::string::npos);
    EXPECT_EQ(doc.SwitchCipheredName(doc.src_path, 1), dir + "\\memo@Enc.+txt");
    // Kept in a copy because the next call puts its own output path into src_path.
    std::string stored = doc.src_path;
    // Opening works with the option off, so the stored name is recognised by its form and not by
    // the setting.
    doc.name_cipher = 0;
    ASSERT_EQ(doc.CipherFileContents(0, stored, ""), 0);
    EXPECT_EQ(read(doc.src_path), "text");
}

TEST_F(CipherTest, DocumentTextIsSavedInTheMarkedForm) {
    const std::string text = "saved text";
    test::holdText(doc.text_buf, text);
    // Mode 2 takes its input from the text buffer and not from a file, so the length has to be set
    // along with the text.
    doc.text_len = static_cast<int>(text.size());
    const std::string target = dir + "\\memo.+txt";
    ASSERT_EQ(doc.CipherFileContents(2, target, ""), 0);
    EXPECT_EQ(doc.src_path, target);
    EXPECT_FALSE(test::hostFileExists(prog / "TMP/memo.txt"));  // no plain copy left behind
    // Mode 5 writes the plain text to the path in the third argument, where mode 0 would use a
    // work file.
    ASSERT_EQ(doc.CipherFileContents(5, target, dir + "\\out.txt"), 0);
    EXPECT_EQ(read(dir + "\\out.txt"), text);
}

TEST_F(CipherTest, FixedParameterSetNeedsNoUserKeyAndIsASetting) {
    // With only the prefix there is no user key, yet modes 7 and 6 succeed because they work with
    // a parameter set of their own.
    doc.sys_val[29] = "TOMBALUX";
    const std::string source = makeFile("m.rmc", "macro");
    ASSERT_EQ(doc.CipherFileContents(7, source, ""), 0);
    const std::string marked = dir + "\\m.+rmc";
    std::string withDefault = read(marked);
    ASSERT_EQ(doc.CipherFileContents(6, marked, ""), 0);
    EXPECT_EQ(read(doc.src_path), "macro");

    // The setting file changes the parameter set; the default stays readable without it.
    test::writeHostFile(prog / "Pelkad.fxk", "TOMBALUXzzzz9999\r\n");
    // m.+rmc is still there from the first call, so overwriting it is asked about.
    ui.answerNext(platform::IDYES);
    ASSERT_EQ(doc.CipherFileContents(7, source, ""), 0);
    EXPECT_NE(read(marked), withDefault);
    // The line end in the setting file is not part of the value.
    EXPECT_EQ(doc.cipher_fixed_key, "TOMBALUXzzzz9999");
}

TEST_F(CipherTest, RtzAndCompressedFormsRoundTripThroughARealZip) {
    doc.text_slot = 4;
    const std::string rtf = makeFile("r.rtf", "{\\rtf1 x}");
    ASSERT_EQ(doc.CipherFileContents(8, rtf, ""), 0);
    EXPECT_EQ(doc.src_path, dir + "\\r.rtz");
    ASSERT_EQ(doc.CipherFileContents(0, dir + "\\r.rtz", ""), 0);
    EXPECT_EQ(doc.src_path, doc.prog_dir + "\\TMP\\PelkadE4.rtf");
    EXPECT_EQ(read(doc.src_path), "{\\rtf1 x}");

    std::string lines;
    // 400 lines that differ only in their number deflate very well, which makes the limit of a
    // third below a sure sign of compression.
    for (int n = 1; n <= 400; ++n) {
        lines += platform::utf8ToSjis("第" + std::to_string(n) + "行：選択ファイルをZIP形式で圧縮します。\r\n");
    }
    const std::string text = makeFile("t.txt", lines);
    for (int mode : {3, 4}) {
        ASSERT_EQ(doc.CipherFileContents(mode, text, ""), 0) << mode;
        // Copied before mode 0 replaces src_path with the work file's path.
        std::string marked = doc.src_path;
        EXPECT_LT(read(marked).size(), lines.size() / 3) << "the compressed form is deflated, mode " << mode;
        ASSERT_EQ(doc.CipherFileContents(0, marked, ""), 0) << mode;
        EXPECT_EQ(read(doc.src_path), lines) << mode;
    }
    // The compress-only form is a plain ZIP archive holding the file
    // deflated under its name; no work file of the stage is left behind.
    const codecs::archive::ZipDirectory zip = codecs::archive::readZipDirectory(read(dir + "\\t.=txt"));
    ASSERT_EQ(zip.error, "");
    // Stops the test here if the count is wrong, since members[0] is read next.
    ASSERT_EQ(zip.members.size(), 1u);
    EXPECT_EQ(zip.members[0].name, "t.txt");
    EXPECT_EQ(zip.members[0].method, codecs::archive::kMethodDeflated);
    EXPECT_FALSE(test::hostFileExists(prog / "TMP/PelkadEZ/t.txt"));
    EXPECT_FALSE(test::hostFileExists(prog / "TMP/PelkadE4.zip"));
}

// A compressed form made by another ZIP writer, deflated, unpacks into
// the work file; the entry's scratch copy does not stay.
TEST_F(CipherTest, DeflatedCompressedFormUnpacksIntoTheWorkFile) {
    const std::string text(500, 'd');
    // text_slot is not set in this test, so the work file is the one for slot 0, PelkadE0.
    ASSERT_TRUE(test::writeOracleZip(files / "d.=txt", {{test::OracleEntry::Kind::deflated, "d.txt", text}}));
    EXPECT_EQ(doc.CipherFileContents(0, dir + "\\d.=txt", ""), 0);
    EXPECT_EQ(test::readHostFile(prog / "TMP/PelkadE0.txt"), text);
    EXPECT_FALSE(test::hostFileExists(prog / "TMP/PelkadEZ/d.txt"));
}

// A compressed form written before the cipher deflated (the entry stored)
// still opens.
TEST_F(CipherTest, StoredCompressedFormOfEarlierFilesStillOpens) {
    test::writeHostFile(files / "s.=txt", codecs::archive::writeStoredZip("s.txt", "stored text", 0).bytes);
    EXPECT_EQ(doc.CipherFileContents(0, dir + "\\s.=txt", ""), 0);
    EXPECT_EQ(test::readHostFile(prog / "TMP/PelkadE0.txt"), "stored text");
}

// A compressed form that holds no archive is refused with the memory
// message of the stage and leaves no work file.
TEST_F(CipherTest, UndecodableCompressedFormGetsTheStageMessage) {
    const std::string notZip = makeFile("n.=txt", "not an archive");
    ui.answerNext(platform::IDOK);
    // -1 here is a failure while working, unlike the -2 given when a path or key is refused at the
    // start. The box is recognised by the number at the end of its text.
    EXPECT_EQ(doc.CipherFileContents(0, notZip, ""), -1);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text.substr(ui.boxes().back().text.size() - 4), " 026");
    EXPECT_FALSE(test::hostFileExists(prog / "TMP/PelkadE0.txt"));
}

}  // namespace
