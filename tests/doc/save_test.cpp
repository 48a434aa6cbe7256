// The save core on real files: the dated backup letters, the bytes of
// each save kind, the questions before a big shrink, a read-only target
// and an unsupported overwrite, a write that the disk has no room for, the
// cipher's refusal, the kept permissions and time stamp, the schedule
// counter and the settings reload.
#include "doc/pkd_doc.h"

#include "doc/doc_state.h"
#include "doc/view_request.h"
#include "save_fixture.h"
#include "small_tmpfs.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// The copy into a std::string lets the tests join the resource text with sizes and file names by
// +.
std::string str(int id) { return std::string(res::LoadStr(id)); }

// Only the first "%s" is filled in. The resource must hold one: without it find gives npos and
// replace throws std::out_of_range, which fails the test instead of comparing a wrong text.
std::string withPath(int id, const std::string& path) {
    std::string text = str(id);
    text.replace(text.find("%s"), 2, path);
    return text;
}

// Adds a fixed clock to the save fixture. Backup names carry the month and day, so a running clock
// would change the expected names from day to day.
class SaveTest : public test::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        doc.backup_clock = &clock;
    }

    // The host path of a file's backup for a letter on 17 December.
    std::string backupOf(const std::string& systemPath, char letter) const {
        // Month 12 and day 17 have to agree with the fake clock below; change them together.
        // BackupName builds the expected name too, so its form is pinned separately, in the first
        // test.
        return host(CPkdDoc::BackupName(doc.prog_dir + "\\TMP\\BACKUP", systemPath, letter, 12, 17));
    }

    // SYSTEMTIME takes the weekday before the day: 4 is Thursday and 17 the day of the month.
    platform::FakeClock clock{platform::SYSTEMTIME{2026, 12, 4, 17, 9, 30, 0, 0}};
};

// With 99 as its second argument SaveDocumentFile runs just the backup step: it returns 0 and
// leaves the named file as it was. The letter taken follows from which backups exist, so the test
// steers it by planting and removing files.
TEST_F(SaveTest, BackupLettersRunFromAAndDeleteTheNextOneWrappingAfterZ) {
    const std::string file = makeFile("memo.txt", "old");
    const std::string backupA = backupOf(file, 'A');
    EXPECT_NE(backupA.find("memo_"), std::string::npos);
    // Letter, month and day stand together before the tilde: A, 12 and 17 give "_A1217~". The
    // file's own extension stays at the end.
    EXPECT_NE(backupA.find("_A1217~.txt"), std::string::npos) << backupA;

    EXPECT_EQ(doc.SaveDocumentFile(file, 99), 0);
    EXPECT_EQ(test::readHostFile(backupA), "old");

    // A exists by now, so the next backup takes B. C is planted to give that backup an older file
    // to remove; without it the check on C would pass for nothing.
    test::writeHostFile(backupOf(file, 'C'), "oldest");
    EXPECT_EQ(doc.SaveDocumentFile(file, 99), 0);
    EXPECT_TRUE(test::hostFileExists(backupOf(file, 'B')));
    EXPECT_FALSE(test::hostFileExists(backupOf(file, 'C'))) << "the letter after the one used goes";

    // A to Y taken: Z is used and A (after Z) deleted; the next save
    // takes A again and deletes B.
    for (char l = 'A'; l <= 'Y'; ++l) test::writeHostFile(backupOf(file, l), "x");
    EXPECT_EQ(doc.SaveDocumentFile(file, 99), 0);
    EXPECT_TRUE(test::hostFileExists(backupOf(file, 'Z')));
    EXPECT_FALSE(test::hostFileExists(backupOf(file, 'A')));
    EXPECT_EQ(doc.SaveDocumentFile(file, 99), 0);
    // The planted backups hold "x", so "old" here proves that A was written anew and is not a
    // leftover.
    EXPECT_EQ(test::readHostFile(backupOf(file, 'A')), "old");
    EXPECT_FALSE(test::hostFileExists(backupOf(file, 'B')));
    EXPECT_EQ(test::readHostFile(host(file)), "old") << "the backup step writes nothing else";
    EXPECT_TRUE(ui.boxes().empty()) << "the backup step reports nothing";
}

TEST_F(SaveTest, FilesOfOneNameInTwoFoldersKeepTheirOwnBackups) {
    const std::string first = makeFile("a.txt", "first");
    ::mkdir((files / "sub").c_str(), 0755);
    test::writeHostFile(files / "sub/a.txt", "second");
    const std::string second = dir + "\\sub\\a.txt";
    // Were the two names equal, the reads below would compare one file with itself, so the test
    // stops here.
    ASSERT_NE(backupOf(first, 'A'), backupOf(second, 'A'));
    doc.SaveDocumentFile(first, 99);
    doc.SaveDocumentFile(second, 99);
    doc.SaveDocumentFile(second, 99);  // B, deleting any C
    EXPECT_EQ(test::readHostFile(backupOf(first, 'A')), "first");
    // The second file starts at A although the first file already has an A: letters are counted
    // for each source file apart.
    EXPECT_EQ(test::readHostFile(backupOf(second, 'A')), "second");
    EXPECT_EQ(test::readHostFile(backupOf(second, 'B')), "second");
}

TEST_F(SaveTest, AFileInTheBackupFolderIsNotBackedUpOnDeletion) {
    doc.SaveDocumentFile(makeFile("m.txt", "x"), 99);
    // backupOf gives a host path, but SaveDocumentFile takes a system path, so the name is turned
    // back first.
    const std::string copy = platform::toSystemPath(backupOf(dir + "\\m.txt", 'A'));
    EXPECT_EQ(doc.SaveDocumentFile(copy, 99), 0);
    // The single file is the copy made by the first call. The second call returned 0 as well, so
    // skipping the backup counts as success and not as a failure.
    EXPECT_EQ(test::filesIn(host(doc.prog_dir + "\\TMP\\BACKUP")).size(), 1u);
}

// SavedTextBytes is static and needs no document, so each form is checked on plain strings. Kind 6
// gives CSV, 9 rich text source and 0 text, while mode 11 passes the bytes through even with kind
// 6.
TEST(SavedTextBytes, EachKindWritesItsForm) {
    struct Case {
        const char* what;
        // Texts with a NUL are built with an explicit length, since a bare literal would end at
        // it. Some literals are split after a hex escape because a following a, b, c or d would be
        // read as another hex digit.
        std::string text;
        int kind, mode, srcView;
        // In the case with a quote open at a TAB, the first field gets its closing quote before
        // the comma. The next field, b""c", has three quotes, an odd number, so the line end adds
        // a fourth: b""c"".
        std::string want;
    } cases[] = {
        {"CSV: TAB and byte 6 separate, byte 127 is a blank", "a\tb\x06" "c\x7f" "d\r\n", 6, 0, 0, "a,b,c d\r\n"},
        {"CSV: a quoted field open at the line end is closed before CR", "\"x,y\r\nz\r\n", 6, 0, 0,
         "\"x,y\"\r\nz\r\n"},
        {"CSV: a quoted field open at a TAB is closed before the comma", "\"a\tb\"\"c\"\r\n", 6, 0, 0,
         "\"a\",b\"\"c\"\"\r\n"},
        {"CSV: a NUL ends the text", std::string("a,b\0c", 5), 6, 0, 0, "a,b"},
        {"text: byte 6 becomes a comma, a NUL ends the text", std::string("a\x06" "b\0c", 5), 0, 0, 0, "a,b"},
        {"text: every byte 6 becomes a comma, the last one too", "\x06" "a\x06\x06" "b\x06", 0, 0, 0, ",a,,b,"},
        {"text shown raw: a NUL is written", std::string("a\0b", 3), 0, 0, 1, std::string("a\0b", 3)},
        {"mode 11: every byte unchanged", std::string("a\x06\0\x7f", 4), 6, 11, 0, std::string("a\x06\0\x7f", 4)},
        {"RTF source: a backslash trail byte before a control word is escaped",
         "{\\rtf1 \x95\\\\par x}", 9, 0, 0, "{\\rtf1 \\'95\\'5c\\par x}"},
        {"RTF source: tab-stop words are dropped", "\\pard\\tx720\\tx1440 a", 9, 0, 0, "\\pard a"},
        {"RTF source: a backslash trail byte not before a backslash stays", "\x95\\n\\tx1 \x81\x40", 9, 0, 0,
         "\x95\\n \x81\x40"},
        {"RTF source: a trail byte is never a lead byte", "\x81\x95\\\\x", 9, 0, 0, "\x81\x95\\\\x"},
        {"plain text keeps a tab-stop word", "\\tx720", 0, 0, 0, "\\tx720"},
    };
    // In the rich text cases 0x95 0x5C is one double-byte character whose second byte equals a
    // backslash. Before \par both bytes are written as \'95\'5c. In 0x81 0x95 0x5C 0x5C the pair
    // is 0x81 0x95, so the two backslashes are ordinary ones and stay.
    for (const Case& c : cases) {
        std::string storage;
        EXPECT_EQ(CPkdDoc::SavedTextBytes(c.text, c.kind, c.mode, c.srcView, storage), c.want) << c.what;
    }
}

TEST_F(SaveTest, CsvAndRichTextSourceTargetsAreWrittenByteExact) {
    // Each row has a quoted field that is still open at its line end. The first becomes
    // name,"note" and the second keeps the comma of "two, three" inside its quotes.
    setText("name\x06\"note\r\n1\x06\"two, three\r\n");
    EXPECT_EQ(doc.SaveDocumentFile(dir + "\\t.csv", 0), 0);
    EXPECT_EQ(test::readHostFile(files / "t.csv"), "name,\"note\"\r\n1,\"two, three\"\r\n");
    // After a save under a new name both paths point to the new file.
    EXPECT_EQ(doc.src_path, dir + "\\t.csv");
    EXPECT_EQ(doc.cur_path_1, dir + "\\t.csv");

    // The source view of a rich text: the "*" line is left out, and with
    // vertical rules on the text is written in the source form.
    doc.src_view = 2;
    doc.vrule = 1;
    // Three rules meet in this text: the first line goes, \tx360 is dropped, and the pair 0x95
    // 0x5C before \par is escaped.
    setText("*\r\n{\\rtf1\\pard\\tx360 \x95\\\\par}");
    EXPECT_EQ(doc.SaveDocumentFile(dir + "\\s.rtf", 0), 0);
    EXPECT_EQ(test::readHostFile(files / "s.rtf"), "{\\rtf1\\pard \\'95\\'5c\\par}");
}

// The text buffer is not set here: outside the source view the bytes of a rich text come from
// TMP\Pelkad_tmp.rtf. The file must exist before the save.
TEST_F(SaveTest, RichTextIsCopiedFromThePanesWorkFileAfterItsQuestions) {
    const std::string rtf = "{\\rtf1\\ansi hello\\par}";
    ::mkdir(progFile("TMP").c_str(), 0700);
    test::writeHostFile(host(doc.prog_dir + "\\TMP\\Pelkad_tmp.rtf"), rtf);
    const std::string file = makeFile("r.rtf", std::string(3000, 'o'));
    ::chmod((files / "r.rtf").c_str(), 0640);
    // Answers are used up in the order the questions come, so this list also fixes that order:
    // overwrite, format, shrink.
    ui.answerNext(IDOK);   // overwrite
    ui.answerNext(IDYES);  // as rich text
    ui.answerNext(IDNO);   // the shrink from 3000 bytes
    // 1 means that nothing was saved; a No to the last question is enough, although the first two
    // were agreed to.
    EXPECT_EQ(doc.SaveDocumentFile(file, 0), 1);
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(ui.boxes()[1].text, str(res::kStrSaveRtfFormatQuestion) + "\n\nr.rtf");
    // The work file has 22 bytes, so the box shows 3000 --> 22 and a loss of 2978.
    EXPECT_EQ(ui.boxes()[2].text, str(res::kStrBigChangeQuestion) + "\n    3000  -->  " + std::to_string(rtf.size()) +
                                      "  ( - " + std::to_string(3000 - rtf.size()) + ")");
    EXPECT_EQ(test::readHostFile(files / "r.rtf").size(), 3000u);

    // The refused save leaves no answer behind, so the second try asks the three questions again.
    ui.answerNext(IDOK);
    ui.answerNext(IDYES);
    ui.answerNext(IDYES);
    EXPECT_EQ(doc.SaveDocumentFile(file, 0), 0);
    EXPECT_EQ(test::readHostFile(files / "r.rtf"), rtf);
    struct stat st {};
    ASSERT_EQ(::stat((files / "r.rtf").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permission bits. 0640 was set before the
    // save and has to survive the new contents.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(doc.cur_path_1, file);
    EXPECT_EQ(doc.src_view, 0);
}

// A save by a link's name writes the file the links lead to; a file with
// a second hard link is written in place, so both names show the save.
// The backup holds the old text either way.
TEST_F(SaveTest, ASaveThroughLinksWritesTheFileTheyLeadTo) {
    ::mkdir((files / "real").c_str(), 0755);
    ::mkdir(progFile("TMP").c_str(), 0700);
    test::writeHostFile(host(doc.prog_dir + "\\TMP\\Pelkad_tmp.rtf"), "{\\rtf1 new\\par}");
    struct Case {
        const char* name;
        const char* target;  // the name saved
        // A plain function pointer is enough because the lambdas capture nothing. They return
        // void, which ASSERT_EQ requires; a failed assertion leaves the lambda but not the test.
        void (*make)(const std::string& files);
        bool isLink;
    } cases[] = {
        {"a link", "link.txt", [](const std::string& f) { ASSERT_EQ(::symlink("real/a.txt", (f + "/link.txt").c_str()), 0); },
         true},
        {"a chain of links", "link.rtf",
         [](const std::string& f) {
             // A relative link target is resolved from the link's own folder. The chain starts
             // with a relative step to real/hop.rtf and goes on with an absolute one to
             // real/a.rtf, so both forms are followed.
             ASSERT_EQ(::symlink("real/hop.rtf", (f + "/link.rtf").c_str()), 0);
             ASSERT_EQ(::symlink((f + "/real/a.rtf").c_str(), (f + "/real/hop.rtf").c_str()), 0);
         },
         true},
        {"a hard link", "second.txt", [](const std::string& f) { ASSERT_EQ(::link((f + "/real/a.txt").c_str(), (f + "/second.txt").c_str()), 0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ext = std::string(c.target).substr(std::string(c.target).rfind('.'));
        const std::string real = files / ("real/a" + ext);
        // The real file has to exist before make runs, since a hard link cannot be made to a
        // missing file. Writing it again also resets real/a.txt, which two of the cases share.
        test::writeHostFile(real, "old");
        c.make(files.path());
        const std::string saved = dir + "\\" + c.target;
        setText("new");
        // The .rtf case takes its bytes from the work file and not from the buffer set above, and
        // it asks one format question. The .txt cases ask nothing.
        if (ext == ".rtf") ui.answerNext(IDYES);  // as rich text
        EXPECT_EQ(doc.SaveDocumentFile(saved, 1), 0);
        // A leftover answer would mean that the format question was not asked.
        EXPECT_EQ(ui.pendingAnswers(), 0u);
        const std::string expected = ext == ".rtf" ? "{\\rtf1 new\\par}" : "new";
        EXPECT_EQ(test::readHostFile(real), expected);
        EXPECT_EQ(test::readHostFile(files / c.target), expected);
        struct stat st {};
        // lstat looks at the name itself, where stat would follow it. A save that put a regular
        // file in place of the link would pass the content checks but fail here.
        ASSERT_EQ(::lstat((files / c.target).c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), c.isLink);
        // A new file moved over the second name would have a link count of 1 and leave the first
        // name with the old text.
        if (!c.isLink) {
            EXPECT_EQ(st.st_nlink, 2u) << "the names still share one file";
        }
        // The backup is named after the path that was saved, not the file it leads to. link.txt
        // and second.txt therefore each get their own letter A.
        EXPECT_EQ(test::readHostFile(backupOf(saved, 'A')), "old");
    }
}

// A No to the format question does not end the save: the extension changes to .txt and a second
// question offers that name.
TEST_F(SaveTest, RichTextRefusedAsRichTextIsSavedAsText) {
    ::mkdir(progFile("TMP").c_str(), 0700);
    test::writeHostFile(host(doc.prog_dir + "\\TMP\\Pelkad_tmp.rtf"), "{\\rtf1\\ansi hello\\par}");
    ui.answerNext(IDNO);  // not as rich text
    ui.answerNext(IDOK);  // as text
    EXPECT_EQ(doc.SaveDocumentFile(dir + "\\n.rtf", 0), 0);
    EXPECT_EQ(ui.boxes().back().text, str(res::kStrSaveAsText) + "\n\nn.txt");
    EXPECT_FALSE(test::hostFileExists(files / "n.rtf"));
    // The buffer was not set, so "hello" can come only from the rich text work file. The rest of
    // the converted text is left open.
    EXPECT_NE(test::readHostFile(files / "n.txt").find("hello"), std::string::npos);
    EXPECT_EQ(doc.cur_path_1, dir + "\\n.txt");
}

// An .xml target follows the rules of plain text, which turn byte 6 into a comma.
TEST_F(SaveTest, AnXmlTargetIsWrittenAsText) {
    setText("<a>\x06</a>");
    EXPECT_EQ(doc.SaveDocumentFile(dir + "\\d.xml", 0), 0);
    EXPECT_EQ(test::readHostFile(files / "d.xml"), "<a>,</a>");
    EXPECT_EQ(doc.view_req, doc::kViewReqNone) << "no picture hand-over";
}

// The cases enclose the limit: going from 5000 to 3000 loses 2000 bytes and is not asked, while
// 5001 to 3000 loses 2001 and is.
TEST_F(SaveTest, ABigShrinkIsAskedWithTheSizesAndNoStopsTheSave) {
    struct Case {
        int oldSize, newSize;
        bool asked;
    } cases[] = {{6000, 3000, true}, {5000, 3000, false}, {5001, 3000, true}};
    for (const Case& c : cases) {
        const std::string file = makeFile("shrink.txt", std::string(static_cast<std::size_t>(c.oldSize), 'o'));
        setText(std::string(static_cast<std::size_t>(c.newSize), 'n'));
        // The list of boxes grows over the cases, so each case counts from where it began.
        const std::size_t before = ui.boxes().size();
        ui.answerNext(IDOK);  // the overwrite question
        if (c.asked) ui.answerNext(IDNO);
        EXPECT_EQ(doc.SaveDocumentFile(file, 0), c.asked ? 1 : 0) << c.oldSize;
        ASSERT_EQ(ui.boxes().size(), before + (c.asked ? 2 : 1)) << c.oldSize;
        EXPECT_EQ(ui.boxes()[before].text, withPath(res::kStrOverwriteQuestion, file));
        if (c.asked) {
            const std::string sizes = "\n    " + std::to_string(c.oldSize) + "  -->  " + std::to_string(c.newSize) +
                                      "  ( - " + std::to_string(c.oldSize - c.newSize) + ")";
            EXPECT_EQ(ui.boxes().back().text, str(res::kStrBigChangeQuestion) + sizes);
            // The low four bits of the flags hold the set of buttons; icon and default button lie
            // above them and are not compared.
            EXPECT_EQ(ui.boxes().back().flags & 0x0F, platform::MB_YESNO);
        }
        EXPECT_EQ(test::readHostFile(files / "shrink.txt").size(), static_cast<std::size_t>(c.asked ? c.oldSize : c.newSize));
    }
}

// With 0 as second argument an existing target is asked about before anything is written. Cancel
// gives 1, the same result as a failed write.
TEST_F(SaveTest, ARefusedOverwriteWritesNothing) {
    const std::string file = makeFile("keep.txt", "old");
    setText("new");
    ui.answerNext(IDCANCEL);
    EXPECT_EQ(doc.SaveDocumentFile(file, 0), 1);
    EXPECT_EQ(test::readHostFile(files / "keep.txt"), "old");
}

TEST_F(SaveTest, AReadOnlyTargetIsAskedAboutAndKeepsItsPermissionsOtherwise) {
    const std::string file = makeFile("ro.txt", "old");
    ::chmod((files / "ro.txt").c_str(), 0444);
    setText("new");
    // The 1 passed as second argument leaves out the overwrite question but not the one about a
    // read-only file, so this answer goes to the latter.
    ui.answerNext(IDNO);
    EXPECT_EQ(doc.SaveDocumentFile(file, 1), 1);
    EXPECT_EQ(ui.boxes().back().text, withPath(res::kStrReadOnlyQuestion, file));
    EXPECT_EQ(test::readHostFile(files / "ro.txt"), "old");
    ui.answerNext(IDYES);
    EXPECT_EQ(doc.SaveDocumentFile(file, 1), 0);
    EXPECT_EQ(test::readHostFile(files / "ro.txt"), "new");

    makeFile("group.txt", "old");
    ::chmod((files / "group.txt").c_str(), 0640);
    // No answer is queued here: a target that can be written raises no question.
    EXPECT_EQ(doc.SaveDocumentFile(dir + "\\group.txt", 1), 0);
    struct stat st {};
    ASSERT_EQ(::stat((files / "group.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SaveTest, KeepDateGivesTheSavedFileTheOpenedFilesTime) {
    const std::string file = makeFile("dated.txt", "old");
    setText("new");
    doc.keep_date = 1;
    // A time far in the past cannot be mistaken for the moment of the save, so a match proves that
    // the stamp was set on purpose.
    doc.open_mtime = 1000000000;
    EXPECT_EQ(doc.SaveDocumentFile(file, 1), 0);
    std::int64_t mtime = 0;
    ASSERT_EQ(platform::getModificationTime(file, mtime), 0);
    EXPECT_EQ(mtime, 1000000000);
}

TEST_F(SaveTest, AnOverwriteOfANonTextTypeIsRefused) {
    const std::string file = makeFile("paper.doc", "old");
    setText("new");
    // This OK closes the message about the format. It offers no way to go on, and the save ends
    // with 1.
    ui.answerNext(IDOK);
    EXPECT_EQ(doc.SaveDocumentFile(file, 1), 1);
    EXPECT_EQ(ui.boxes().back().text, str(res::kStrUnsupportedFormat));
    EXPECT_EQ(test::readHostFile(files / "paper.doc"), "old");
}

TEST_F(SaveTest, APartlyReadTextIsAskedAboutFirst) {
    const std::string file = makeFile("part.txt", "old");
    setText("new");
    // text_cut marks a buffer that holds just part of the file. Saving it would lose the rest, so
    // the question comes even where overwriting is not asked about.
    doc.text_cut = 1;
    ui.answerNext(IDNO);
    EXPECT_EQ(doc.SaveDocumentFile(file, 1), 1);
    EXPECT_EQ(ui.boxes().back().text, str(res::kStrTextCutQuestion));
    EXPECT_EQ(test::readHostFile(files / "part.txt"), "old");
}

// The plus sign in the extension makes the save go through the cipher, with the key in
// sys_val[29]. The cipher asks for itself before it replaces its output, and its refusal must
// reach the caller as 1.
TEST_F(SaveTest, ACipherThatCannotWriteItsOutputFailsTheSave) {
    doc.sys_val[29] = "TOMBALUXqW3e1234";
    const std::string file = makeFile("secret.+txt", "old");
    setText("new");
    ui.answerNext(IDOK);  // the save's overwrite question
    ui.answerNext(IDNO);  // the cipher's own: its output is not written
    EXPECT_EQ(doc.SaveDocumentFile(file, 0), 1);
    EXPECT_EQ(test::readHostFile(files / "secret.+txt"), "old");
}

TEST_F(SaveTest, AnEncipheredSaveWritesTheMarkedFileAndNoPlainText) {
    doc.sys_val[29] = "TOMBALUXqW3e1234";
    setText("plain words");
    EXPECT_EQ(doc.SaveDocumentFile(dir + "\\new.+txt", 0), 0);
    const std::string written = test::readHostFile(files / "new.+txt");
    // The enciphered file is as long as its text, 11 bytes here, so nothing is added in front or
    // behind.
    EXPECT_EQ(written.size(), std::string("plain words").size());
    EXPECT_EQ(written.find("plain"), std::string::npos);
    // First argument 0 deciphers. The path of the result is left in src_path, which is why the
    // next line reads from there.
    ASSERT_EQ(doc.CipherFileContents(0, dir + "\\new.+txt", ""), 0);
    EXPECT_EQ(test::readHostFile(host(doc.src_path)), "plain words");
}

// A tmpfs of 64 KB holds the old file; the new text does not fit.
using FullDiskSaveTest = test::FullDiskFixture<SaveTest>;

TEST_F(FullDiskSaveTest, AWriteThatDoesNotFitLeavesTheOldFileWholeAndFails) {
    const std::string old(20000, 'o');
    const std::string file = makeFile("small/full.txt", old);
    // The old 20000 bytes fit into the small disk and 200000 do not. The text grows, so no shrink
    // question comes between the two answers.
    setText(std::string(200000, 'n'));
    ui.answerNext(IDOK);  // the overwrite question
    ui.answerNext(IDOK);  // the failure
    EXPECT_EQ(doc.SaveDocumentFile(file, 0), 1);
    EXPECT_EQ(ui.boxes().back().text, withPath(res::kStrSaveDiskFull, file));
    // The old text must survive a write that breaks off halfway, so the target may not be emptied
    // before the new bytes are stored.
    EXPECT_EQ(test::readHostFile(files / "small/full.txt"), old);
    EXPECT_EQ(test::filesIn(files / "small").size(), 1u) << "no temporary is left";
}

TEST_F(SaveTest, SavingTheScheduleRaisesTheSharedCounterUpTo255) {
    // The process id in the block's name keeps test runs going on at the same time from counting
    // in one shared block.
    CPkdDoc counted{&ui, "pkdsave" + std::to_string(::getpid())};
    counted.backup_clock = &clock;
    counted.doc_state = doc::kDocFileShown;
    counted.active_side = 1;
    const std::string schedule = makeFile("Pelkad.sch", "old");
    // Entry 0 names the schedule. A save of that path raises the counter, while other files leave
    // it alone.
    counted.sys_val[0] = schedule;
    // setText works on the fixture's own document, so this second one gets its empty text by hand.
    ASSERT_TRUE(counted.GrowTextBuf(10));
    counted.text_len = 0;
    ASSERT_EQ(counted.ScheduleCounter(), 0);
    EXPECT_EQ(counted.SaveDocumentFile(schedule, 1), 0);
    EXPECT_EQ(counted.ScheduleCounter(), 1);
    EXPECT_EQ(counted.scroll_req, 0);
    // One save went before, so 261 saves are counted in all. The value stops at 255 and does not
    // wrap to 0, which would look like a counter that had not yet moved.
    for (int i = 0; i < 260; ++i) counted.SaveDocumentFile(schedule, 1);
    EXPECT_EQ(counted.ScheduleCounter(), 255);
    counted.SaveDocumentFile(makeFile("other.txt", ""), 1);
    EXPECT_EQ(counted.ScheduleCounter(), 255);
    // Saving the schedule left scroll_req at 0, the value with which the timer tests call for a
    // new reading; another file leaves 1.
    EXPECT_EQ(counted.scroll_req, 1);
}

TEST_F(SaveTest, SavingTheDisplaySettingsFileReloadsTheSettings) {
    doc.fsover = 1;
    setText(doc.InfSettingsText());
    // The text was made with fsover at 1. Clearing the field afterwards means that only a reload
    // from the saved file can bring the 1 back.
    doc.fsover = 0;
    EXPECT_EQ(doc.SaveDocumentFile(doc.prog_dir + "\\Pelkad.inf", 1), 0);
    EXPECT_EQ(doc.fsover, 1);
}

}  // namespace
