// Opening the program's argument: the start marks and modes, the relative
// name from the program folder, addresses, schedule and key-macro start
// files, an FTP start file arming the frame's timer 2, and the hint file.
#include "doc/doc_fixture.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/host_path.h"
#include "support/frame_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Starts a document on one argument after another and checks what it opened, which modes it set
// and which timers it asked for. start() attaches the recorder and sets cmd_line before it calls
// OnOpenDocument, so an address ends up in `addresses` instead of being opened, and the frame
// probe records the timers. Each test works in a temporary folder of its own, apart from the
// program folder, so a relative name found in the latter was looked up there.
struct RecordingServices : doc::DocServices {
    std::vector<std::string> addresses;
    void OpenFileByType(const std::string&, int) override {}
    void OpenAddress(const std::string& address) override { addresses.push_back(address); }
};

// The working folder for one test, given back at the end.
class ScopedWorkingFolder {
public:
    // The old folder must be read before the body changes it. With a null buffer getcwd allocates
    // the result, which this object then owns.
    explicit ScopedWorkingFolder(const std::string& hostPath) : m_old(getcwd(nullptr, 0)) {
        EXPECT_EQ(chdir(hostPath.c_str()), 0);
    }
    ~ScopedWorkingFolder() {
        // Null means that the old folder could not be read; there is then nothing to go back to,
        // and free accepts null.
        if (m_old) {
            EXPECT_EQ(chdir(m_old), 0);
        }
        free(m_old);
    }
    // A copy would free m_old a second time and change the folder back twice.
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    char* m_old;
};

class CommandLineOpenTest : public test::DocFixture {
protected:
    test::TempDir files;
    test::TempDir work;
    // Declared after `work` because it needs that path. Members are destroyed in reverse order, so
    // the process leaves the folder before it is removed.
    ScopedWorkingFolder cwd{work.path()};
    test::FrameProbe frame;
    const std::string dir = platform::toSystemPath(files.path());

    std::string makeFile(const std::string& name, const std::string& data) {
        test::writeHostFile(files / name, data);
        return dir + "\\" + name;
    }
    static std::string text(const CPkdDoc& doc) {
        // A negative text_len counts as no text; converted to a size it would be a huge length.
        return std::string(doc.text_buf.data(), std::max(doc.text_len, 0));
    }
    // Starts a document on `argument` as the application does.
    void start(CPkdDoc& doc, RecordingServices& services, const std::string& argument) {
        doc.services = &services;
        doc.cmd_line = argument;
        EXPECT_EQ(doc.OnOpenDocument(argument), TRUE);
    }
};

TEST_F(CommandLineOpenTest, ArgumentTable) {
    const std::string a = makeFile("a.txt", "text a");
    makeFile("a b.txt", "blanks");
    // Only the program folder gets this file, so the last case cannot find it through the working
    // folder.
    test::writeHostFile(prog / "readme.txt", "from the program folder");
    // The settings loader turns start modes 1, 4 and 5 into side views and
    // clears them; 2 and 3 stay for the lists and the frame.
    struct Case {
        std::string argument;
        int startMode, sideView;
        std::string opened;    // cur_path_1 afterwards ("" nothing opened)
        std::string text;
        int listImages;
    } cases[] = {
        {"$$", 2, 0, "", "", 1},
        {a + "$$", 3, 0, a, "text a", 0},
        {dir + "\\$$", 3, 0, "", "", 0},
        {"##", 0, 2, "", "", 0},
        {a + "#L", 0, 5, a, "text a", 0},
        {a + "#R", 0, 4, a, "text a", 0},
        {"\"" + dir + "\\a b.txt\"", 0, 0, dir + "\\a b.txt", "blanks", 0},
        {"readme.txt", 0, 0, ::platform::toSystemPath(prog.path()) + "\\readme.txt", "from the program folder", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // Each argument gets a new document, because modes, path and text of one start would
        // otherwise carry over to the next.
        CPkdDoc doc{&ui, ""};
        RecordingServices services;
        start(doc, services, c.argument);
        EXPECT_EQ(doc.start_mode, c.startMode);
        EXPECT_EQ(doc.side_view, c.sideView);
        // For the quoted argument the expected path has no quotes, and for the marked ones no
        // "$$", "#L" or "#R": all of these are taken off before the open.
        EXPECT_EQ(doc.cur_path_1, c.opened);
        EXPECT_EQ(text(doc), c.text);
        EXPECT_EQ(doc.list_img_state, c.listImages);
        EXPECT_EQ(doc.settings_loaded, 9) << "the settings are read in every case";
        EXPECT_EQ(doc.update_mode, doc::kUpdateText);
        EXPECT_EQ(frame.ftpStartTimers, 0);
    }
}

TEST_F(CommandLineOpenTest, AnEncipheredKeyMacroStartFileIsOpenedButShowsNothing) {
    const std::string macro = makeFile("keys#0.+rmcz", "enciphered");
    CPkdDoc doc{&ui, ""};
    RecordingServices services;
    start(doc, services, macro);
    EXPECT_EQ(doc.macro_start, 2);
    // The path is recorded although no text arrives, so a set cur_path_1 does not prove that the
    // file's text is in the buffer.
    EXPECT_EQ(doc.cur_path_1, macro);
    EXPECT_EQ(doc.text_len, 0);
}

TEST_F(CommandLineOpenTest, AnAddressIsAddedToTheHistoryAndOpenedInsteadOfAFile) {
    CPkdDoc doc{&ui, ""};
    RecordingServices services;
    start(doc, services, "http://example.invalid/page.htm");
    EXPECT_EQ(services.addresses, std::vector<std::string>{"http://example.invalid/page.htm"});
    EXPECT_EQ(doc.web_hist[0], "http://example.invalid/page.htm");
    // The position is one past the entry just stored at index 0.
    EXPECT_EQ(doc.web_hist_pos, 1);
    EXPECT_EQ(doc.cur_path_1, "");
    // The document state reads as if a file were shown, while cur_path_1 stays empty.
    EXPECT_EQ(doc.doc_state, doc::kDocFileShown);
}

TEST_F(CommandLineOpenTest, AScheduleFileRunsTheTimerStepAndSetsItsStartMode) {
    // The schedule has its start and end marks and nothing between them, so only the effects of
    // starting it show.
    const std::string schedule = makeFile("Pelkad.sch", "#strt/\r\n#end/\r\n");
    CPkdDoc doc{&ui, ""};
    RecordingServices services;
    start(doc, services, schedule);
    // Comparing the whole list also rules out a second timer.
    EXPECT_EQ(frame.timersStarted, std::vector<int>{1});
    EXPECT_EQ(doc.start_mode, 8);
    EXPECT_EQ(doc.cur_path_1, schedule);
    EXPECT_EQ(doc.list_img_state, 0) << "the file's open clears the schedule's 2";
}

TEST_F(CommandLineOpenTest, AFileOnAnFtpDriveArmsTimerTwo) {
    CPkdDoc doc{&ui, ""};
    // Settings are loaded before one is changed, so that saving writes the others back with their
    // loaded values.
    doc.EnsureSettingsLoaded(1);
    doc.sys_val[kSysFtp1] = "X:~0server~/127.0.0.1;BASE=/;USER=u;PWRD=p";
    doc.SaveSysSettings();
    doc.settings_loaded = 0;  // as at start-up: the argument comes first
    RecordingServices services;
    start(doc, services, "X:\\dir\\a.txt");
    // The start only arms the timer; nothing is fetched yet, so no server is needed here.
    EXPECT_EQ(frame.ftpStartTimers, 1);
    EXPECT_EQ(doc.cur_path_1, "X:\\dir\\a.txt") << "the path the timer opens";
}

TEST_F(CommandLineOpenTest, TheHintFileIsMadeOnceAndLeftAlone) {
    const std::string hint = prog / "DUdumy.txt";
    {
        CPkdDoc doc{&ui, ""};
        RecordingServices services;
        start(doc, services, "##");
    }
    EXPECT_EQ(test::readHostFile(hint), "Please double click the address, or click the file name");
    // The length shows that neither a line end nor a closing zero follows the text.
    EXPECT_EQ(test::readHostFile(hint).size(), 55u);
    // Different content makes an overwrite visible, which writing the same text again would not.
    test::writeHostFile(hint, "changed");
    CPkdDoc doc{&ui, ""};
    doc.EnsureHintFile(1);
    EXPECT_EQ(test::readHostFile(hint), "changed");
    // The file has to be gone before mode 2 is tried, since an existing one is left alone and
    // would hide whether the mode makes it.
    std::remove(hint.c_str());
    doc.EnsureHintFile(2);
    EXPECT_FALSE(test::hostFileExists(hint)) << "mode 2 waits for a browse position";
    // A line number other than 0 in the first history slot is the position that mode 2 waits for.
    doc.web_hist_line[0] = 3;
    doc.EnsureHintFile(2);
    EXPECT_TRUE(test::hostFileExists(hint));
}

TEST_F(CommandLineOpenTest, TheMarksAloneSkipTheHintFile) {
    CPkdDoc doc{&ui, ""};
    RecordingServices services;
    // Unlike "##" in the test above, this argument makes no hint file.
    start(doc, services, "$$");
    EXPECT_FALSE(test::hostFileExists(prog / "DUdumy.txt"));
}

}  // namespace
