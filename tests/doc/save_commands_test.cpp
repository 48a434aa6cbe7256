// The save and open commands on real files with scripted dialogs: the
// names they propose, the questions they ask, the source copy in plain
// and marked form, and the readable copy of a marked file.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"

#include "doc/update_mode.h"
#include "doc/view_request.h"
#include "save_fixture.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>

namespace {

using platform::IDCANCEL;
using platform::IDOK;

// Goes into sys_val[29] before a file is enciphered and stays there, since deciphering has to run
// with the same key to give the text back.
constexpr const char* kKey = "TOMBALUXqW3e1234";

// Builds the expected message by putting the path in place of the first "%s" of the resource text.
// If the text has no "%s", find gives npos and replace throws, so a changed resource fails the
// test instead of passing unnoticed.
std::string withPath(int id, const std::string& path) {
    std::string text(res::LoadStr(id));
    text.replace(text.find("%s"), 2, path);
    return text;
}

// Answers each dialog from a queue (an empty answer is Cancel) and
// records what it was shown.
class ScriptedDialogs : public doc::SaveDialogs {
public:
    struct Call {
        std::string kind, preset, filterOrPrompt;
    };
    std::deque<std::string> answers;  // "" cancels; "=" keeps the preset
    std::vector<Call> calls;

    bool AskOpenFileName(std::string& path, const std::string& filter) override { return answer("open", path, filter); }
    bool AskSaveFileName(std::string& path, const std::string& filter) override { return answer("save", path, filter); }
    bool AskLine(const std::string& prompt, std::string& text) override { return answer("line", text, prompt); }

private:
    // The call is recorded before anything is decided, so a cancelled dialog counts too and the
    // preset is kept as it was before an answer replaces it. An exhausted queue acts as Cancel, so
    // an unplanned dialog ends at once and still shows up in calls. On Cancel the caller's value
    // is not touched.
    bool answer(const char* kind, std::string& value, const std::string& extra) {
        calls.push_back({kind, value, extra});
        if (answers.empty()) return false;
        const std::string next = answers.front();
        answers.pop_front();
        if (next.empty()) return false;
        if (next != "=") value = next;
        return true;
    }
};

class SaveCommandsTest : public test::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        doc.save_dialogs = &dialogs;
    }

    // Goes through the command table, so an id without a handler fails here. The assertion leaves
    // only this helper: the calling test goes on after a failure.
    void run(int id) { ASSERT_TRUE(doc.commands().dispatch(id)); }

    ScriptedDialogs dialogs;
};

TEST_F(SaveCommandsTest, ScreenTextNamesRecordTheSizeLetter) {
    doc.doc_kind = convert::kKindWord;
    doc.txtsiz = 5;  // letter F
    struct Case {
        // With src_view 0 a dot within the last eight characters starts the extension, which
        // "#F.txt" replaces; in "a.1234567" it is just inside. A dot further left does not count
        // as one, so "a.12345678" and "my.dir\notes" get the suffix appended whole. A path with no
        // dot at all stays unchanged. With src_view 1 the extension becomes ".txb" and the field
        // returns to 0; with 2 both path and field stay.
        std::string path;
        int srcView;
        std::string want;
        int srcViewAfter;
    } cases[] = {
        {"C:\\d\\report.doc", 0, "C:\\d\\report#F.txt", 0},
        {"C:\\d\\a.1234567", 0, "C:\\d\\a#F.txt", 0},                // the dot eight from the end
        {"C:\\d\\a.12345678", 0, "C:\\d\\a.12345678#F.txt", 0},      // nine from the end
        {"C:\\my.dir\\notes", 0, "C:\\my.dir\\notes#F.txt", 0},      // a dot in the folder
        {"C:\\d\\noext", 0, "C:\\d\\noext", 0},
        {"", 0, "", 0},
        {"C:\\d\\dump.bin", 1, "C:\\d\\dump.txb", 0},
        {"C:\\d\\page.htm", 2, "C:\\d\\page.htm", 2},
    };
    for (const Case& c : cases) {
        doc.src_view = c.srcView;
        EXPECT_EQ(doc.TextSaveName(c.path), c.want) << c.path;
        EXPECT_EQ(doc.src_view, c.srcViewAfter) << c.path;
    }
}

// "_A" goes before "@Enc" if a name stands in front of it, otherwise before the extension,
// otherwise at the end. So "data@Enc.+txt" becomes "data_A@Enc.+txt", but "@Enc.txt" becomes
// "@Enc_A.txt".
TEST(SourceCopyName, PutsTheLetterBeforeTheExtensionOrTheCipherMark) {
    struct Case {
        const char* path;
        const char* want;
    } cases[] = {
        {"C:\\d\\data@Enc.+txt", "C:\\d\\data_A@Enc.+txt"},
        {"C:\\d\\notes.txt", "C:\\d\\notes_A.txt"},
        {"C:\\d\\@Enc.txt", "C:\\d\\@Enc_A.txt"},  // nothing before the mark
        {"C:\\d\\README", "C:\\d\\README_A"},
    };
    for (const Case& c : cases) EXPECT_EQ(CPkdDoc::SourceCopyName(c.path), c.want) << c.path;
}

TEST_F(SaveCommandsTest, TheOverwriteQuestionIsAskedOnlyForAnExistingName) {
    // The result 1 lets the save go on and 0 stops it. An empty name stops it without a question,
    // and a name not yet in use passes without one.
    EXPECT_EQ(doc.ConfirmOverwrite(""), 0);
    EXPECT_EQ(doc.ConfirmOverwrite(dir + "\\missing.txt"), 1);
    EXPECT_TRUE(ui.boxes().empty());
    const std::string file = makeFile("there.txt", "x");
    ui.answerNext(IDCANCEL);
    EXPECT_EQ(doc.ConfirmOverwrite(file), 0);
    EXPECT_EQ(ui.boxes().back().text, withPath(res::kStrOverwriteQuestion, file));
    // The low four bits of the flags hold the set of buttons; the mask leaves out the icon and
    // other options.
    EXPECT_EQ(ui.boxes().back().flags & 0x0F, platform::MB_OKCANCEL);
    ui.answerNext(IDOK);
    EXPECT_EQ(doc.ConfirmOverwrite(file), 1);

    // A name that cannot be opened for reading is still replaced by a save.
    ASSERT_EQ(::symlink("nowhere", (files / "dangling.txt").c_str()), 0);
    ui.answerNext(IDCANCEL);
    EXPECT_EQ(doc.ConfirmOverwrite(dir + "\\dangling.txt"), 0);
    EXPECT_EQ(ui.boxes().back().text, withPath(res::kStrOverwriteQuestion, dir + "\\dangling.txt"));
}

TEST_F(SaveCommandsTest, EveryCommandDoesNothingWithoutACurrentFile) {
    // A valid kind is set so that the missing path alone must stop the commands. They still count
    // as dispatched, because run() asserts that.
    doc.doc_kind = convert::kKindText;
    for (int id : {res::kCmdOpen, res::kCmdSaveAs, res::kCmdSaveText, res::kCmdSave, res::kCmdSaveSourceAs}) run(id);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(SaveCommandsTest, SaveAsProposesTheNameAndFilterOfTheDocumentsKind) {
    struct Case {
        int kind;
        const char* shown;
        const char* proposed;
        const char* filterStart;
    } cases[] = {
        {convert::kKindWord, "paper.doc", "paper.txt", "text (tx*"},
        {convert::kKindCsv, "table.csv", "table.csv", "text (tx*"},
        {convert::kKindText, "notes.ini", "notes.ini", "text (tx*"},
        {convert::kKindRichText, "rich.rtf", "rich.rtf", "rich text (rtf, rtz)|*.rt*|All"},
    };
    for (const Case& c : cases) {
        doc.doc_kind = c.kind;
        doc.cur_path_1 = dir + "\\" + c.shown;
        // Cancelling ends the command after the proposal, so the files named in the table need not
        // exist and nothing is written.
        dialogs.answers = {""};
        run(res::kCmdSaveAs);
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.back().kind, "save");
        EXPECT_EQ(dialogs.calls.back().preset, dir + "\\" + c.proposed);
        EXPECT_EQ(dialogs.calls.back().filterOrPrompt.rfind(c.filterStart, 0), 0u) << c.shown;
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(SaveCommandsTest, SaveAsOfAPictureHandsTheFormatToTheTextPane) {
    struct Case {
        int kind;
        // The two JPEG rows share one kind, so the format is chosen from the path as well: "p.jpg"
        // asks for kPictureJpeg, "p.JPEG" for kPictureJpegFine.
        const char* path;
        int request;
    } cases[] = {
        {convert::kKindJpeg, "p.jpg", doc::kPictureJpeg}, {convert::kKindJpeg, "p.JPEG", doc::kPictureJpegFine},
        {convert::kKindPng, "p.png", doc::kPicturePng},   {convert::kKindBmz, "p.bmz", doc::kPictureBmz},
        {convert::kKindBmp, "p.bmp", doc::kPictureBmp},
    };
    for (const Case& c : cases) {
        doc.doc_kind = c.kind;
        doc.cur_path_1 = dir + "\\" + c.path;
        // Cleared so that a request left by the case before cannot satisfy the check.
        doc.view_req = doc::kViewReqNone;
        run(res::kCmdSaveAs);
        EXPECT_EQ(doc.view_req, c.request) << c.path;
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(SaveCommandsTest, SaveAsUnderANonTextNameAsksThenSavesTheTextAndReopensIt) {
    doc.doc_kind = convert::kKindText;
    doc.cur_path_1 = makeFile("a.txt", "old");
    setText("words\r\n");
    dialogs.answers = {dir + "\\out.doc"};
    ui.answerNext(IDCANCEL);
    run(res::kCmdSaveAs);
    EXPECT_EQ(ui.boxes().back().text, std::string(res::LoadStr(res::kStrSaveAsText)));
    EXPECT_FALSE(test::hostFileExists(files / "out.doc"));

    dialogs.answers = {dir + "\\out.doc"};
    // One answer covers the whole run: the cancelled attempt wrote nothing, so out.doc does not
    // exist yet and no overwrite question follows.
    ui.answerNext(IDOK);
    run(res::kCmdSaveAs);
    EXPECT_EQ(test::readHostFile(files / "out.doc"), "words\r\n");
    EXPECT_EQ(doc.cur_path_1, dir + "\\out.doc");

    // A text name is saved without the question, and shown afterwards.
    doc.doc_kind = convert::kKindText;
    // The run before reopened out.doc, so kind and text are set afresh; new words also tell this
    // save from the last.
    setText("plain\r\n");
    dialogs.answers = {dir + "\\out.txt"};
    const std::size_t boxes = ui.boxes().size();
    run(res::kCmdSaveAs);
    EXPECT_EQ(ui.boxes().size(), boxes);
    EXPECT_EQ(test::readHostFile(files / "out.txt"), "plain\r\n");
    EXPECT_EQ(doc.cur_path_1, dir + "\\out.txt");
    EXPECT_NE(shownText().find("plain"), std::string::npos);
}

TEST_F(SaveCommandsTest, SaveAsOnAnFtpDriveAsksForTheNameInTheInputLine) {
    doc.sys_val[kSysFtp1] = "X:~0ftp~/ftp.example.org;BASE=/;USER=u;PWRD=p";
    doc.doc_kind = convert::kKindText;
    doc.cur_path_1 = "X:\\pub\\a.txt";
    // The drive letter X: is defined by the entry above, which is what sends the command to
    // AskLine instead of the file dialog. Cancelling there keeps the test from going on to a save
    // on the server.
    dialogs.answers = {""};
    run(res::kCmdSaveAs);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "line");
    EXPECT_EQ(dialogs.calls[0].preset, "X:\\pub\\a.txt");
    EXPECT_EQ(dialogs.calls[0].filterOrPrompt, std::string(res::LoadStr(res::kStrNewFileName)));
}

TEST_F(SaveCommandsTest, OverwriteAndScreenTextSaveTheShownText) {
    doc.doc_kind = convert::kKindWord;
    doc.txtsiz = 5;
    doc.cur_path_1 = makeFile("paper.doc", "binary");
    setText("converted\r\n");
    // The name comes from TextSaveName, with letter F for txtsiz 5. No answer is queued because
    // paper#F.txt does not exist yet.
    run(res::kCmdSaveText);
    EXPECT_EQ(test::readHostFile(files / "paper#F.txt"), "converted\r\n");
    EXPECT_EQ(test::readHostFile(files / "paper.doc"), "binary");

    doc.doc_kind = convert::kKindText;
    doc.cur_path_1 = makeFile("notes.txt", "old");
    setText("new\r\n");
    ui.answerNext(IDOK);
    run(res::kCmdSave);
    EXPECT_EQ(ui.boxes().back().text, withPath(res::kStrOverwriteQuestion, doc.cur_path_1));
    EXPECT_EQ(test::readHostFile(files / "notes.txt"), "new\r\n");
}

TEST_F(SaveCommandsTest, TheSourceCopyCopiesTheFileAndAsksOnceAboutAnExistingTarget) {
    doc.cur_path_1 = makeFile("notes.txt", "source");
    dialogs.answers = {"="};
    run(res::kCmdSaveSourceAs);
    EXPECT_EQ(dialogs.calls.back().preset, dir + "\\notes_A.txt");
    EXPECT_EQ(dialogs.calls.back().filterOrPrompt, "txt |*.txt|All|*.*|| ");
    EXPECT_EQ(test::readHostFile(files / "notes_A.txt"), "source");

    // The source now differs from the first copy, so the content of notes_A.txt tells whether a
    // later run copied: "source" after Cancel, "changed" after OK.
    test::writeHostFile(files / "notes.txt", "changed");
    dialogs.answers = {"="};
    ui.answerNext(IDCANCEL);
    run(res::kCmdSaveSourceAs);
    EXPECT_EQ(ui.boxes().back().text, withPath(res::kStrOverwriteFile, dir + "\\notes_A.txt"));
    EXPECT_EQ(test::readHostFile(files / "notes_A.txt"), "source");
    dialogs.answers = {"="};
    ui.answerNext(IDOK);
    run(res::kCmdSaveSourceAs);
    EXPECT_EQ(test::readHostFile(files / "notes_A.txt"), "changed");
    EXPECT_EQ(doc.update_mode, doc::kUpdateListRebuild);
}

// Starts from an enciphered data.+txt whose plain original has been deleted, so readable text
// found by a test must come from deciphering and not from a file left behind.
class MarkedFileTest : public SaveCommandsTest {
protected:
    void SetUp() override {
        SaveCommandsTest::SetUp();
        doc.sys_val[29] = kKey;
        const std::string plain = makeFile("data.txt", "secret words");
        ASSERT_EQ(doc.CipherFileContents(1, plain, ""), 0);
        marked = doc.src_path;
        ASSERT_EQ(marked, dir + "\\data.+txt");
        ::unlink((files / "data.txt").c_str());
    }
    std::string marked;
};

TEST_F(MarkedFileTest, TheReadableCopyIsOwnerOnlyInTheWorkFolder) {
    EXPECT_EQ(doc.OpenMarkedFile(marked), 0);
    // src_path now names the readable copy. Its name drops the mark and gains a prefix:
    // "data.+txt" becomes "TMP_data.txt", in TMP under the program folder and not beside the
    // marked file.
    EXPECT_EQ(doc.src_path, doc.prog_dir + "\\TMP\\TMP_data.txt");
    EXPECT_EQ(test::readHostFile(host(doc.src_path)), "secret words");
    struct stat st {};
    ASSERT_EQ(::stat(host(doc.src_path).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(test::hostFileExists(host(doc.prog_dir + "\\TMP\\PelkadE0.txt")));
}

TEST_F(MarkedFileTest, TheSourceCopyOfAMarkedFileStaysEnciphered) {
    doc.cur_path_1 = marked;
    dialogs.answers = {"="};
    run(res::kCmdSaveSourceAs);
    EXPECT_EQ(dialogs.calls.back().preset, dir + "\\data_A.+txt");
    const std::string copy = test::readHostFile(files / "data_A.+txt");
    // Enciphering keeps the length, here 12 bytes, so size alone would not tell the copy from
    // plain text; the search for "secret" does. Deciphering it below then shows that the content
    // survived.
    EXPECT_EQ(copy.size(), std::string("secret words").size());
    EXPECT_EQ(copy.find("secret"), std::string::npos);
    ASSERT_EQ(doc.CipherFileContents(0, dir + "\\data_A.+txt", ""), 0);
    EXPECT_EQ(test::readHostFile(host(doc.src_path)), "secret words");
    EXPECT_FALSE(test::hostFileExists(host(doc.prog_dir + "\\TMP\\data_A.txt"))) << "no plain input is left";
}

TEST_F(SaveCommandsTest, OpenShowsTheChosenFile) {
    doc.EnsureSettingsLoaded(0);  // as the first list's initial update does
    doc.cur_path_1 = makeFile("first.txt", "one");
    makeFile("second.txt", "two words");
    dialogs.answers = {dir + "\\second.txt"};
    run(res::kCmdOpen);
    EXPECT_EQ(dialogs.calls.back().kind, "open");
    // The open dialog starts from the current file, and its filter begins with all files, whatever
    // the kind of that file.
    EXPECT_EQ(dialogs.calls.back().preset, dir + "\\first.txt");
    EXPECT_EQ(dialogs.calls.back().filterOrPrompt.rfind("All (*.*)|*.*|xls|", 0), 0u);
    EXPECT_NE(shownText().find("two words"), std::string::npos);
}

}  // namespace
