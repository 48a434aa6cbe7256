// Starting programs: the Windows parameter-string rules, and real programs
// started detached that record the arguments they received.
#include "platform/process.h"

#include "file_services_fixture.h"
#include "platform/host_path.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(SplitParameters, FollowsTheWindowsCommandLineRules) {
    // Whole vectors are compared, so a stray empty argument fails too: empty text gives no
    // argument, while a pair of quotes gives one empty argument.
    struct Case {
        const char* text;
        Args args;
    } cases[] = {
        {"", {}},
        {"  a \t b  ", {"a", "b"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"C:\\dir\\a.txt", {"C:\\dir\\a.txt"}},  // backslashes before no quote stay
        {"\\\"q\\\"", {"\"q\""}},                 // \" is a literal quote
        {"\\\\\"a b\"", {"\\a b"}},              // 2n backslashes: n, and the quote groups
        {"\\\\\\\"a", {"\\\"a"}},                // 2n+1: n and a literal quote
        {"\"say \"\"hi\"\" now\"", {"say \"hi\" now"}},  // "" inside quotes
        {"\"open end", {"open end"}},
        {"\"\x95\x5C\" x", {"\x95\x5C", "x"}},   // the trail byte 0x5C of 0x95 0x5C escapes nothing
    };
    for (const Case& c : cases) EXPECT_EQ(platform::splitParameters(c.text), c.args) << c.text;
}

class ShellExecuteTest : public test::DriveC {
protected:
    test::TempDir bin;  // PATH for the started programs
    // PATH holds nothing but `bin`, so a program is found by its bare name only if the test linked
    // it there. `bin` must be declared first, as its path is used here.
    test::ScopedEnv pathEnv{"PATH", bin.path()};
    // The started program inherits this variable and leaves its record at that path, where
    // recorded() looks for it.
    test::ScopedEnv recordEnv{"ARGV_RECORD", home / "record"};
    const std::string recorder = test::helperProgram("platform_argv_recorder");

    // The arguments the started program recorded, once it did.
    Args recorded() const {
        const std::string file = home / "record";
        // shellExecute does not wait for the program, so the file is polled, at most 2000 times 5
        // ms, about 10 seconds.
        for (int i = 0; i < 2000 && !test::hostFileExists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string data = test::readHostFile(file);
        Args args;
        // Each argument ends in a NUL byte, so empty arguments and blanks survive.
        for (std::size_t start = 0, end; (end = data.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(data.substr(start, end - start));
        return args;
    }
    // This one does not wait, so call recorded() first.
    std::string recordedFolder() const { return test::readHostFile(home / "record.cwd"); }

    void linkIntoPath(const std::string& name) const {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(symlink(recorder.c_str(), (bin / name).c_str()), 0);
    }
};

TEST_F(ShellExecuteTest, ProgramReceivesItsArgumentsExactlyAndRunsDetached) {
    mkdir((home / "work").c_str(), 0755);
    // Four backslashes before the closing quote become two, while the two inside back\\slash stay,
    // as no quote follows them. No shell takes part, so $HOME and the backticks arrive as text.
    // The Windows path arrives as a host path, and 0x95 0x5C as UTF-8.
    const std::string params =
        "plain \"two words\" \"say \\\"hi\\\"\" back\\\\slash \"tail\\\\\\\\\" $HOME `x` ';' "
        "C:\\sub\\f.txt \x95\x5C";
    int rc = platform::shellExecute("open", platform::toSystemPath(recorder), params, "C:\\work");
    // As with the Windows ShellExecute, values above 32 mean success.
    ASSERT_GT(rc, 32);
    EXPECT_EQ(recorded(), (Args{"plain", "two words", "say \"hi\"", "back\\\\slash", "tail\\\\", "$HOME",
                               "`x`", "';'", home / "sub/f.txt", "\xe8\xa1\xa8"}));
    EXPECT_EQ(recordedFolder(), home / "work");
    // The program was never our child: nothing is left to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellExecuteTest, ReadyArgumentVectorIsPassedUnsplit) {
    // Split as a parameter string, these would become a, b and c without quotes.
    const Args args{"a b", "\"c\""};
    ASSERT_GT(platform::shellExecute("runas", platform::toSystemPath(recorder), args, ""), 32);
    EXPECT_EQ(recorded(), args);
}

TEST_F(ShellExecuteTest, BareProgramNameIsFoundOnPath) {
    linkIntoPath("recorder");
    ASSERT_GT(platform::shellExecute("open", "recorder", "x", ""), 32);
    EXPECT_EQ(recorded(), Args{"x"});
}

TEST_F(ShellExecuteTest, DocumentsAndFoldersGoToTheDesktopOpener) {
    linkIntoPath("xdg-open");
    test::writeHostFile(home / "a doc.txt", "text");
    ASSERT_GT(platform::shellExecute("open", "C:\\a doc.txt", "ignored", ""), 32);
    // The parameters are dropped for a document: the opener gets the host path alone, unsplit
    // despite its blank.
    EXPECT_EQ(recorded(), Args{home / "a doc.txt"});
    // Without this, recorded() would find the old file at once and return the first call's
    // arguments.
    unlink((home / "record").c_str());
    ASSERT_GT(platform::shellExecute("explore", "C:\\", "", ""), 32);
    EXPECT_EQ(recorded(), Args{home.path()});
}

TEST_F(ShellExecuteTest, FailuresAreReportedAs32OrLess) {
    test::writeHostFile(home / "doc.txt", "text");  // no xdg-open on PATH
    test::writeHostFile(home / "garbage", "neither ELF nor script");
    // The execute bit is what makes this file count as a program; starting it then fails because
    // the system knows no such format.
    chmod((home / "garbage").c_str(), 0755);
    // The script exists, but the system reports its missing interpreter as a file not found, hence
    // the result in the table.
    test::writeHostFile(home / "noscript", "#!/nonexistent/interpreter\n");
    chmod((home / "noscript").c_str(), 0755);
    // A missing file in an existing folder and a missing folder give different results. A bad
    // working folder is reported ahead of the missing opener: the same doc.txt without it gives
    // kShellNoAssociation.
    struct Case {
        const char* verb;
        const char* file;
        const char* folder;
        int result;
    } cases[] = {
        {"open", "C:\\missing.exe", "", platform::kShellFileNotFound},
        {"open", "C:\\no\\such\\prog", "", platform::kShellPathNotFound},
        {"open", "X:\\ftp\\prog", "", platform::kShellPathNotFound},  // a pseudo-drive
        {"open", "mspaint.exe", "", platform::kShellFileNotFound},
        {"open", "C:\\doc.txt", "C:\\no-such-folder", platform::kShellPathNotFound},
        {"print", "C:\\doc.txt", "", platform::kShellNoAssociation},
        {"open", "C:\\doc.txt", "", platform::kShellNoAssociation},
        {"explore", "C:\\doc.txt", "", platform::kShellNoAssociation},
        {"open", "C:\\garbage", "", platform::kShellBadFormat},
        {"open", "C:\\noscript", "", platform::kShellFileNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::shellExecute(c.verb, c.file, "", c.folder), c.result) << c.verb << " " << c.file;
}

}  // namespace
