// Starting other programs: the launcher's choice of program, verb and
// parameters (recorded, nothing started), its failure messages, the
// deciphered copy a program gets, and a real program started with
// arguments holding blanks and quotes.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/program_text.h"

#include "doc_fixture.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using platform::ShellRequest;

// Puts a recorder into the document's process_starter, so a launch ends as a ShellRequest in
// starter.requests and its outcome can be scripted through starter.results. The last test swaps in
// a real starter.
class LauncherTest : public test::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        doc.process_starter = &starter;
        dir = doc.prog_dir;
        // An empty file is enough, since the launcher splits a command line into program and
        // parameters only where the program exists. Without it "prog.exe Doc.TXT" would be handed
        // over whole, as in the gone.exe case.
        test::writeHostFile(progFile("prog.exe"), "");
    }

    CPkdDoc doc{&ui, ""};
    platform::RecordingProcessStarter starter;
    std::string dir;
};

TEST_F(LauncherTest, ChoosesProgramVerbAndParametersByTheRules) {
    struct Case {
        const char* name;
        std::string path;
        BOOL fshell;
        // These go into sys_val[6], [5] and [9], the programs for the web page, the PDF and the
        // media file. With "default" the document itself stays the file of the request. A program
        // set there becomes the file, and the document moves to the parameters, quoted only for a
        // blank: "my file.pdf" is, "song.mp3" is not.
        std::string entry6, entry5, entry9;
        ShellRequest want;
    } cases[] = {
        {"an existing program and its argument", dir + "\\prog.exe Doc.TXT", 0, "", "", "",
         {"open", dir + "\\prog.exe", "Doc.TXT", "", platform::kShowPlain}},
        {"quoted program", "\"" + dir + "\\prog.exe\" -x \"a b\"", 0, "", "", "",
         {"open", dir + "\\prog.exe", "-x \"a b\"", "", platform::kShowPlain}},
        {"\".exe\" inside a document's name", dir + "\\setup.exe.txt", 0, "", "", "",
         {"open", dir + "\\setup.exe.txt", "", "", platform::kShowPlain}},
        {"a program that is not there", dir + "\\gone.exe doc.txt", 0, "", "", "",
         {"open", dir + "\\gone.exe doc.txt", "", "", platform::kShowPlain}},
        {"\"default\" with the elevation option", dir + "\\a.pdf", 1, "", "default", "",
         {"runas", dir + "\\a.pdf", "", "", platform::kShowPlain}},
        {"the type's program gets the quoted path", dir + "\\my file.pdf", 1, "", "C:\\viewer", "",
         {"runas", "C:\\viewer", "\"" + dir + "\\my file.pdf\"", "", platform::kShowPlain}},
        {"the browser is never elevated", dir + "\\page.htm", 1, "C:\\browser", "", "",
         {"open", "C:\\browser", dir + "\\page.htm", "", platform::kShowPlain}},
        {"media by entry 9", dir + "\\song.mp3", 0, "", "", "C:\\player",
         {"open", "C:\\player", dir + "\\song.mp3", "", platform::kShowPlain}},
    };
    for (const Case& c : cases) {
        starter.requests.clear();
        doc.fshell = c.fshell;
        doc.sys_val[5] = c.entry5;
        doc.sys_val[6] = c.entry6;
        doc.sys_val[9] = c.entry9;
        // This kind fits none of the paths, so a launcher that left the started file's kind in
        // doc_kind would be caught below.
        doc.doc_kind = convert::kKindRichTextWord;
        EXPECT_EQ(doc.OpenWithAssociatedApp(c.path), 1) << c.name;
        ASSERT_EQ(starter.requests.size(), 1u) << c.name;
        EXPECT_EQ(starter.requests[0], c.want) << c.name << ": " << starter.requests[0].file << " | "
                                               << starter.requests[0].parameters;
        EXPECT_EQ(doc.doc_kind, convert::kKindRichTextWord) << "the shown kind is kept";
    }
}

TEST_F(LauncherTest, FailedStartsAreReported) {
    doc.fshell = 0;
    // Gives a.pdf a program from the table, so its failure gets the table's message, while a.txt
    // goes by its association and gets the association's.
    doc.sys_val[5] = "C:\\viewer";
    struct Case {
        std::string path;
        int result;
        int message;
        std::size_t requests;  // the explore request follows a refusal
    } cases[] = {
        {dir + "\\a.pdf", platform::kShellFileNotFound, res::kStrTableProgramCannotStart, 1},
        {dir + "\\a.txt", platform::kShellNoAssociation, res::kStrAssociationCannotStart, 1},
        {dir + "\\a.txt", platform::kShellAccessDenied, res::kStrExecutionRefused, 2},
    };
    for (const Case& c : cases) {
        starter.requests.clear();
        starter.results = {c.result};
        // Reset for each case: a failure leaves -1 here, and the check below would then pass on
        // the value of the case before.
        doc.auto_flag = 0;
        ui.answerNext(platform::IDOK);
        doc.OpenWithAssociatedApp(c.path);
        EXPECT_EQ(doc.auto_flag, -1);
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text, res::LoadStr(c.message));
        ASSERT_EQ(starter.requests.size(), c.requests);
        if (c.requests == 2) {
            EXPECT_EQ(starter.requests[1].verb, "explore");
            EXPECT_EQ(starter.requests[1].file, dir);
        }
    }
}

TEST_F(LauncherTest, AutomaticPlacementStartsWithoutLookingForTheWindow) {
    doc.fshell = 1;
    doc.sys_val[5] = "C:/viewer";
    doc.auto_flag = 1;
    doc.OpenWithAssociatedApp(dir + "\\a b.txt");  // no table entry: its association, elevation option kept
    doc.OpenWithAssociatedApp(dir + "\\a.pdf");
    EXPECT_EQ(doc.OpenWithExternalApp("http://example.org/", 1), 0);
    ASSERT_EQ(starter.requests.size(), 3u);
    // The path holds a blank yet stays unquoted, because it is the file of the request; quotes go
    // only around a document passed as a parameter.
    EXPECT_EQ(starter.requests[0], (ShellRequest{"runas", dir + "\\a b.txt", "", "", platform::kShowPlain}));
    EXPECT_EQ(starter.requests[1], (ShellRequest{"runas", "C:\\viewer", dir + "\\a.pdf", "", platform::kShowPlain}));
    EXPECT_EQ(starter.requests[2], (ShellRequest{"open", "http://example.org/", "", "", platform::kShowPlain}));

    struct Case {
        std::string target;
        int mode;
        std::string message;  // "" for none
    } cases[] = {
        {"http://example.org/", 1, std::string(res::LoadStr(res::kStrBrowserCannotStart))},
        {"file://" + dir + "\\a.txt", 4, std::string(res::LoadStr(res::kStrAssociationCannotStart)) + "\r\n " + dir + "\\a.txt"},
        {dir + "\\a.pdf", 4, ""},
    };
    for (const Case& c : cases) {
        starter.results = {platform::kShellFileNotFound};
        // Starting at 2 makes both outcomes visible: mode 4 sets the field to 0, mode 1 leaves it
        // alone.
        doc.side_view = 2;
        const std::size_t boxes = ui.boxes().size();
        if (!c.message.empty()) ui.answerNext(platform::IDOK);
        EXPECT_EQ(doc.OpenWithExternalApp(c.target, c.mode), 0);
        ASSERT_EQ(ui.boxes().size(), boxes + (c.message.empty() ? 0 : 1)) << c.target;
        if (!c.message.empty()) {
            EXPECT_EQ(ui.boxes().back().text, c.message);
        }
        EXPECT_EQ(doc.side_view, c.mode == 4 ? 0 : 2) << c.target;
    }
}

TEST_F(LauncherTest, RunAndExitClosesOnlyAfterAStart) {
    int closes = 0;
    doc.post_close = [&] { ++closes; };
    doc.active_side = 2;
    doc.cur_path_2 = dir + "\\a.txt";
    doc.auto_flag = 1;
    doc.OpenWithAppAndExit();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(doc.auto_flag, 1) << "restored after the call";
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(starter.requests[0].file, dir + "\\a.txt");

    // A start that fails must not close the document, so the count stays at the 1 from the first
    // run.
    starter.results = {platform::kShellFileNotFound};
    ui.answerNext(platform::IDOK);
    doc.OpenWithAppAndExit();
    EXPECT_EQ(closes, 1);
}

TEST_F(LauncherTest, ScheduleEditorIsASecondCopyAtTodaysLine) {
    doc.own_program = "C:\\bin\\duopan";
    // This path goes to the second copy with "#R" appended, as one parameter, and the window is
    // asked for with kShowNormal where the document launches use kShowPlain.
    doc.sys_val[0] = "C:\\plans\\Pelkad.sch";
    doc.fshell = 0;
    doc.OnEditSchedule();
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(starter.requests[0],
              (ShellRequest{"open", "C:\\bin\\duopan", "C:\\plans\\Pelkad.sch#R", "", platform::kShowNormal}));
    starter.results = {platform::kShellFileNotFound};
    ui.answerNext(platform::IDOK);
    doc.OnEditSchedule();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadStr(res::kStrCannotStart));
}

TEST_F(LauncherTest, DecipheredCopyIsOwnerOnlyAndNamedWithoutTheMark) {
    doc.sys_val[29] = "TOMBALUXqW3e1234";
    test::writeHostFile(progFile("note.txt"), "secret text");
    ASSERT_EQ(doc.CipherFileContents(1, dir + "\\note.txt", ""), 0);
    // CipherFileContents gives the name of the file it wrote through src_path; it is taken here
    // before another call can change that field.
    const std::string marked = doc.src_path;
    doc.OpenWithAssociatedApp(marked);
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(starter.requests[0].file, dir + "\\TMP\\TMP_note.txt");
    const std::string copy = progFile("TMP/TMP_note.txt");
    EXPECT_EQ(test::readHostFile(copy), "secret text");
    struct stat st {};
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0400u) << "owner-only and read-only while it exists";
}

TEST_F(LauncherTest, AssociationImportTakesTheDesktopsProgramsAndKeepsUnknownTypes) {
    test::TempDir data, config;
    // The lookup folders all point at temporary ones and BROWSER is emptied, so the result comes
    // from the files written below and not from the desktop running the test.
    test::ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
    test::ScopedEnv dataDirs{"XDG_DATA_DIRS", data.path()};
    test::ScopedEnv configHome{"XDG_CONFIG_HOME", config.path()};
    test::ScopedEnv configDirs{"XDG_CONFIG_DIRS", config.path()};
    test::ScopedEnv browser{"BROWSER", ""};
    std::filesystem::create_directories(data / "mime");
    std::filesystem::create_directories(data / "applications");
    // Each line holds weight, type and name pattern. The import gets from extension to program in
    // steps: *.pdf gives application/pdf, mimeapps.list names viewer.desktop for it, and the Exec
    // line there names the program.
    test::writeHostFile(data / "mime/globs2", "50:application/pdf:*.pdf\n50:image/jpeg:*.jpg\n");
    test::writeHostFile(config / "mimeapps.list",
                        "[Default Applications]\napplication/pdf=viewer.desktop\nimage/jpeg=pics.desktop\n"
                        "x-scheme-handler/http=web.desktop\n");
    test::writeHostFile(data / "applications/viewer.desktop", "[Desktop Entry]\nExec=/usr/bin/pdfview --page=1 %U\n");
    test::writeHostFile(data / "applications/pics.desktop", "[Desktop Entry]\nExec=gpics %f\n");
    test::writeHostFile(data / "applications/web.desktop", "[Desktop Entry]\nExec=webby %u\n");
    for (int entry = 1; entry <= 9; ++entry) doc.sys_val[entry] = "kept";
    doc.OnAutoAssociations();
    // Of "/usr/bin/pdfview --page=1 %U" only the program is kept, and its absolute host path takes
    // the drive form. A bare name such as gpics has no folder to convert and stays as it is.
    EXPECT_EQ(doc.sys_val[5], "D:\\usr\\bin\\pdfview");
    EXPECT_EQ(doc.sys_val[7], "gpics");
    EXPECT_EQ(doc.sys_val[6], "webby");
    for (int entry : {1, 2, 3, 4, 8, 9}) EXPECT_EQ(doc.sys_val[entry], "kept") << entry;
}

TEST(ProgramText, WorkNamesAndQuoting) {
    // The mark is one '+', '-' or '=' right after the dot, and dropping it gives the work name.
    // Without a mark, or without a dot, the result is nullopt and not the unchanged name.
    EXPECT_EQ(doc::plainWorkName("a.+txt"), "a.txt");
    EXPECT_EQ(doc::plainWorkName("a.-doc"), "a.doc");
    EXPECT_EQ(doc::plainWorkName("a.=rtf"), "a.rtf");
    EXPECT_EQ(doc::plainWorkName("a.c"), std::nullopt);
    EXPECT_EQ(doc::plainWorkName("noext"), std::nullopt);
    EXPECT_EQ(doc::quoteIfBlank("C:\\a b"), "\"C:\\a b\"");
    EXPECT_EQ(doc::quoteIfBlank("C:\\ab"), "C:\\ab");
    EXPECT_EQ(doc::programOfOpenCommand("\"D:\\my viewer\\v\" --page=1"), "D:\\my viewer\\v");
    // An unquoted command is cut at the '%', so the blank before it stays. A quoted program ends
    // at its closing quote, which keeps its inner blank. The result is held to 500 characters.
    EXPECT_EQ(doc::programOfOpenCommand("viewer %1"), "viewer ");
    EXPECT_EQ(doc::programOfOpenCommand(std::string(600, 'p')).size(), 500u);
}

TEST_F(LauncherTest, RealProgramGetsArgumentsWithBlanksAndQuotes) {
    const std::string script = progFile("record.sh");
    const std::string out = progFile("record.out");
    // The script writes to a .part file and renames it at the end, so once record.out exists its
    // content is complete and the polling below cannot read half of it.
    test::writeHostFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" + out + ".part\"\n"
                                "mv \"" + out + ".part\" \"" + out + "\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    platform::SystemProcessStarter real;
    doc.process_starter = &real;
    // The command line reads "two words" "say \"hi\"" plain. Quotes hold blanks together and a
    // backslash keeps a quote as a character, which makes three arguments.
    const int result = doc.RunProgram(platform::toSystemPath(script), "\"two words\" \"say \\\"hi\\\"\" plain", "", 1, platform::kShowPlain);
    // As with ShellExecute, a result above 32 means the program was started; lower values are
    // error codes.
    ASSERT_GT(result, 32);
    for (int i = 0; i < 1000 && !test::hostFileExists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(test::readHostFile(out), "[two words]\n[say \"hi\"]\n[plain]\n");
}

}  // namespace
