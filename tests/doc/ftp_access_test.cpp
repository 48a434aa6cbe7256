// The document's FTP access against real FTP servers on 127.0.0.1: slot
// fields, connecting by slot, the server paths and current folders of
// EnterFtpFolder, and downloads into the work folder.
#include "doc/doc_fixture.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "platform/drive_table.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/frame_probe.h"
#include "support/ftp_server.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

namespace {

std::string slotFor(char letter, char mode, const test::FtpServer& server, const std::string& base = "/") {
    return std::string(1, letter) + ":~" + mode + "srv~/127.0.0.1:" + std::to_string(server.port()) + ";BASE=" +
           base + ";USER=" + server.options().user + ";PWRD=" + server.options().password;
}

// The fixed seed gives the same bytes on each run, so a failed comparison can be repeated. Each
// byte is the low eight bits of one generator value.
std::string randomBytes(std::size_t size) {
    std::mt19937 rng(11);
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    return data;
}

// The names in the work folder.
std::vector<std::string> workFiles(const std::string& progHost) {
    // The error code keeps a missing TMP folder from throwing: the list is then empty, which the
    // tests read as no file left behind. The order of the names is unspecified.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(progHost + "/TMP", ec)) names.push_back(e.path().filename());
    return names;
}

// Runs `onPoll` once, at the first Esc poll of a transfer.
struct PollHookUi : platform::ScriptedUiServices {
    std::function<void()> onPoll;
    int takePendingKey() override {
        // The exchange empties `onPoll` before the hook runs, so later polls skip it. The scripted
        // key is still returned afterwards, which lets a pushed Esc reach the transfer.
        if (onPoll) std::exchange(onPoll, nullptr)();
        return ScriptedUiServices::takePendingKey();
    }
};

class FtpAccessTest : public test::DocFixture {
protected:
    // Stands in for the fixture's own `ui`. It is declared before `doc`, which receives its
    // address, and so is destroyed after it.
    PollHookUi hookUi;
    CPkdDoc doc{&hookUi, ""};
    test::FrameProbe frame;
    test::TempDir served;

    void SetUp() override {
        DocFixture::SetUp();
        // The document talks to `hookUi`, so the fixture's handler for unexpected calls has to be
        // carried over, or it would not see them.
        hookUi.onUnexpected = ui.onUnexpected;
        frame.ui = &hookUi;
    }
};

TEST(FtpSlotFields, EachFieldOfTheSlotForms) {
    struct Case {
        const char* slot;
        const char* host;
        const char* user;
        const char* password;
        const char* base;
    } cases[] = {
        {"X:~2srv~/ftp://host.example;BASE=/pub/;USER=me;PWRD=secret", "host.example", "me", "secret", "/pub/"},
        {"X:~1srv~/host.example;BASE=/pub", "host.example;BASE=/pub", "", "", ""},  // no user: all is host
        {"X:~0srv~/;BASE=;USER=u;PWRD=p", "", "u", "p", ""},
        {"X:~0srv~/;BASE=/a;USER=u", "", "u", "", "/a"},
        {"X:/", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPkdDoc::ParseFtpAddress(c.slot, 0), c.host) << c.slot;
        EXPECT_EQ(CPkdDoc::ParseFtpAddress(c.slot, 1), c.user) << c.slot;
        EXPECT_EQ(CPkdDoc::ParseFtpAddress(c.slot, 2), c.password) << c.slot;
        EXPECT_EQ(CPkdDoc::ParseFtpAddress(c.slot, 3), c.base) << c.slot;
        EXPECT_EQ(CPkdDoc::ParseFtpAddress(c.slot, 4), "") << c.slot;
    }
}

TEST_F(FtpAccessTest, EveryModeDigitConnectsAndDownloadsPassiveOrActive) {
    test::writeHostFile(served / "a.txt", "hello");
    test::FtpServer server({.root = served.path()});
    // The 'x' stands for a mode character that is no digit; it has to connect as well.
    for (char mode : {'0', '1', '2', '3', 'x'}) {
        doc.sys_val[kSysFtp1] = slotFor('X', mode, server);
        ASSERT_EQ(doc.ConnectFtp("X:\\a.txt"), 0) << mode;
        EXPECT_EQ(doc.ftp_connected, 1);
        const std::string local = doc.DownloadFtpFile("X:\\a.txt");
        EXPECT_EQ(local, doc.prog_dir + "\\TMP\\Pelkad_a.txt");
        EXPECT_EQ(test::readHostFile(prog / "TMP/Pelkad_a.txt"), "hello") << mode;
        // Closing drops both the connection and the session, so the next mode starts from a fresh
        // login instead of reusing this one.
        doc.CloseInternet();
        EXPECT_EQ(doc.ftp_connected, 0);
        EXPECT_FALSE(doc.ftp_conn || doc.inet_session);
    }
}

TEST_F(FtpAccessTest, NoSlotNoHostOrNoServerGiveMinusOne) {
    doc.sys_val[kSysFtp1] = "X:/";
    doc.sys_val[kSysFtp1 + 1] = "Y:~0srv~/;BASE=/pub;USER=u;PWRD=p";
    // Q belongs to no slot, X has a letter but no host part, and Y has fields but nothing before
    // ";BASE=". These three return before the status pane is touched, which shows that no
    // connection was tried.
    EXPECT_EQ(doc.ConnectFtp("Q:\\a"), -1);
    EXPECT_EQ(doc.ConnectFtp("X:\\a"), -1);
    EXPECT_EQ(doc.ConnectFtp("Y:\\a"), -1);
    EXPECT_TRUE(hookUi.statusTexts(platform::kPaneMessage).empty()) << "no network call for a slot without host";

    doc.sys_val[kSysFtp1 + 2] = "Z:~0srv~/127.0.0.1:1;BASE=/;USER=u;PWRD=p";
    // The answer must be queued before the call, because the error box opens inside `ConnectFtp`.
    // Unlike the slots without a host, this one is tried, and the failure must also release the
    // session.
    hookUi.answerNext(platform::IDOK);
    EXPECT_EQ(doc.ConnectFtp("Z:\\a"), -1);
    ASSERT_EQ(hookUi.boxes().size(), 1u);
    EXPECT_EQ(hookUi.statusTexts(platform::kPaneMessage).back(), res::LoadString(res::kStrCannotConnect));
    EXPECT_EQ(doc.ftp_connected, 0);
    EXPECT_FALSE(doc.inet_session);
}

TEST_F(FtpAccessTest, FtpsHostIsNeverLoggedInToInTheClear) {
    test::FtpServer server({.root = served.path()});  // no TLS
    const std::string password = server.options().password;
    doc.sys_val[kSysFtp1] = "X:~2srv~/ftps://127.0.0.1:" + std::to_string(server.port()) + ";BASE=/;USER=" +
                            server.options().user + ";PWRD=" + password;
    EXPECT_EQ(CPkdDoc::ParseFtpAddress(doc.sys_val[kSysFtp1], 0), "ftps://127.0.0.1:" + std::to_string(server.port()));
    hookUi.answerNext(platform::IDOK);
    EXPECT_EQ(doc.ConnectFtp("X:\\"), -1);
    ASSERT_EQ(hookUi.boxes().size(), 1u);
    // The error box must not reveal the password from the slot text, yet has to mention SSL so
    // that the user can tell why the login was refused.
    EXPECT_EQ(hookUi.boxes()[0].text.find(password), std::string::npos);
    EXPECT_NE(hookUi.boxes()[0].text.find("SSL"), std::string::npos) << hookUi.boxes()[0].text;
    EXPECT_EQ(doc.ftp_connected, 0);
}

TEST_F(FtpAccessTest, EnterFtpFolderModes) {
    // Parents stand before their children in the list, because `mkdir` makes one level at a time.
    for (const char* dir : {"pub", "pub/dir", "pub/dir/v1.d", "dir"}) ::mkdir((served / dir).c_str(), 0755);
    test::writeHostFile(served / "pub/dir/a.txt", "a");
    test::FtpServer server({.root = served.path()});
    struct Case {
        const char* base;
        const char* path;
        int mode;
        const char* result;
        const char* entered;
    } cases[] = {
        {"/pub/", "X:\\dir\\a.txt", 0, "/pub/dir/a.txt", "/pub/dir"},
        {"/pub/", "X:\\dir\\a.txt", 2, "a.txt", "/pub/dir"},
        {"/pub/", "X:\\dir\\v1.d", 1, "/pub/dir/v1.d", "/pub/dir/v1.d"},
        {"/pub/", "X:\\dir", 0, "/pub/dir", "/pub/dir"},
        {"pub", "X:\\dir", 1, "/pub/dir", "/pub/dir"},
        {"\\pub", "X:/dir/", 1, "/pub/dir/", "/pub/dir"},
        {"/", "X:\\dir", 1, "/dir", "/dir"},
        {"", "X:\\dir", 1, "/dir", "/dir"},
        {"/pub/", "X:\\gone", 1, "/pub/gone", "/"},  // refused: the root
    };
    // The slot's base is put before the path and backslashes become slashes: base "/pub/" with
    // "X:\dir\a.txt" gives "/pub/dir/a.txt". Mode 2 enters the same folder as mode 0 but returns
    // just "a.txt"; mode 1 takes the whole path as a folder, even a dotted name such as "v1.d".
    for (const Case& c : cases) {
        doc.sys_val[kSysFtp1] = slotFor('X', '2', server, c.base);
        ASSERT_EQ(doc.ConnectFtp(c.path), 0);
        // No case expects to end in "/pub", so starting there makes a call that changes no folder
        // fail. It also shows that a refused folder really moves the connection to the root.
        doc.ftp_conn->SetCurrentDirectory("/pub");
        EXPECT_EQ(doc.EnterFtpFolder(c.path, c.mode), c.result) << c.base << " " << c.path << " " << c.mode;
        EXPECT_EQ(doc.ftp_conn->GetCurrentDirectory(), c.entered) << c.base << " " << c.path << " " << c.mode;
        doc.CloseInternet();
    }
}

TEST_F(FtpAccessTest, DownloadsArriveWholeAndAnEmptyFileGivesNothing) {
    const std::string big = randomBytes(10000000);
    test::writeHostFile(served / "empty.bin", "");
    test::writeHostFile(served / "block.bin", randomBytes(4096));
    test::writeHostFile(served / "big.bin", big);
    test::FtpServer server({.root = served.path()});
    doc.sys_val[kSysFtp1] = slotFor('X', '2', server);
    ASSERT_EQ(doc.ConnectFtp("X:"), 0);

    // An empty file counts as a failed download: the result is an empty path and no zero-length
    // copy stays in the work folder.
    EXPECT_EQ(doc.DownloadFtpFile("X:\\empty.bin"), "");
    EXPECT_TRUE(workFiles(prog.path()).empty());

    for (const char* name : {"block.bin", "big.bin"}) {
        // A nonzero time is planted so that the check below can see the download reset it to 0.
        doc.open_mtime = 12345;
        EXPECT_EQ(doc.DownloadFtpFile(std::string("X:\\") + name), doc.prog_dir + "\\TMP\\Pelkad_" + name);
        EXPECT_EQ(test::readHostFile(prog / ("TMP/Pelkad_" + std::string(name))),
                  test::readHostFile(served / name))
            << name;
        EXPECT_EQ(doc.open_mtime, 0);
    }
    EXPECT_EQ(hookUi.statusTexts(platform::kPaneMessage).back(), "X:\\big.bin");
    char last[128];
    // The division rounds down, so the last progress text shows 9765 KB for 10000000 bytes. It is
    // searched for in the whole history because the file's path is written to the pane after it.
    std::snprintf(last, sizeof last, res::LoadString(res::kStrReadingKb).c_str(), 10000000 / 1024);
    const std::vector<std::string>& shown = hookUi.statusTexts(platform::kPaneMessage);
    EXPECT_NE(std::find(shown.begin(), shown.end(), last), shown.end()) << "the progress reached the whole size";
}

TEST_F(FtpAccessTest, KilledServerOrEscLeaveAnErrorAndNoFile) {
    test::writeHostFile(served / "big.bin", randomBytes(3000000));
    for (bool kill : {false, true}) {
        // The capped rate keeps the transfer running long enough for the Esc poll to fall inside
        // it; a file that arrived at once would leave nothing to interrupt.
        test::FtpServer server({.root = served.path(), .rate = 256 * 1024});
        doc.sys_val[kSysFtp1] = slotFor('X', '2', server);
        ASSERT_EQ(doc.ConnectFtp("X:"), 0);
        if (kill) {
            // The hook holds a reference to this round's server, so it has to fire before the
            // round ends. `PollHookUi` clears it at the first poll, during the download below.
            hookUi.onPoll = [&server] { server.kill(); };
            hookUi.answerNext(platform::IDOK);  // the error box
        } else {
            hookUi.pushKey(platform::VK_ESCAPE);
            hookUi.answerNext(platform::IDYES);  // "stop?"
        }
        EXPECT_EQ(doc.DownloadFtpFile("X:\\big.bin"), "") << kill;
        // No answer left over proves that the expected box was really shown: the error box after
        // the kill, the question after Esc.
        EXPECT_EQ(hookUi.pendingAnswers(), 0u) << kill;
        EXPECT_TRUE(workFiles(prog.path()).empty()) << "no short copy is left, kill " << kill;
        doc.CloseInternet();
    }
}

TEST_F(FtpAccessTest, TwoSlotsOnTwoServersNeverCross) {
    test::TempDir otherRoot;
    test::writeHostFile(served / "a.txt", "from the first");
    test::writeHostFile(otherRoot / "a.txt", "from the second");
    test::FtpServer first({.root = served.path()});
    test::FtpServer second({.root = otherRoot.path()});
    doc.sys_val[kSysFtp1] = slotFor('X', '2', first);
    doc.sys_val[kSysFtp1 + 1] = slotFor('Y', '2', second);

    ASSERT_EQ(doc.ConnectFtp("X:\\a.txt"), 0);
    // Slot numbers count from 1, so `sys_val[kSysFtp1]` is slot 1 and the next entry slot 2.
    EXPECT_EQ(doc.ftp_slot, 1);
    // The open dispatcher downloads without connecting first.
    EXPECT_NE(doc.DownloadFtpFile("Y:\\a.txt"), "");
    // Both servers hold an "a.txt" and both downloads land in the same local file, so its content
    // is what tells which server answered. The path's letter, not the open connection, has to
    // choose the slot.
    EXPECT_EQ(test::readHostFile(prog / "TMP/Pelkad_a.txt"), "from the second");
    EXPECT_EQ(doc.ftp_slot, 2);
    EXPECT_NE(doc.DownloadFtpFile("X:\\a.txt"), "");
    EXPECT_EQ(test::readHostFile(prog / "TMP/Pelkad_a.txt"), "from the first");

    // A name mapped for the other slot is looked up on that slot's server.
    ASSERT_EQ(doc.ConnectFtp("X:"), 0);
    EXPECT_EQ(doc.EnterFtpFolder("Y:\\a.txt", 2), "a.txt");
    EXPECT_EQ(doc.ftp_slot, 2);
    // The bare name is resolved in the connection's current folder, so this read shows that
    // `EnterFtpFolder` replaced the connection itself and not just the slot number.
    EXPECT_EQ(doc.ftp_conn->ReadFile("a.txt"), "from the second");
}

TEST_F(FtpAccessTest, SlotLettersBecomeThePseudoDrives) {
    doc.sys_val[kSysFtp1] = "W:~0srv~/host;BASE=/;USER=u;PWRD=p";
    doc.sys_val[kSysFtp1 + 1] = "";
    doc.sys_val[kSysFtp1 + 2] = "Z:/";
    doc.ApplyFtpLetters();
    for (char letter : {'W', 'Y', 'Z'}) {
        EXPECT_TRUE(platform::drives().isPseudo(letter)) << letter;
        // A pseudo drive has no host folder behind it, so paths on it cannot be opened as local
        // files.
        EXPECT_FALSE(platform::drives().hostRoot(letter)) << letter;
    }
    EXPECT_FALSE(platform::drives().isPseudo('X')) << "X is no FTP slot's letter now";
    EXPECT_EQ(doc.FtpSlotOfPath("W:\\dir"), 1);
    // 0 means that the letter belongs to no slot; real slots start at 1.
    EXPECT_EQ(doc.FtpSlotOfPath("X:\\dir"), 0);
}

TEST_F(FtpAccessTest, ASaveToAnFtpPseudoDriveUploadsTheText) {
    test::FtpServer server({.root = served.path()});
    doc.sys_val[kSysFtp1] = slotFor('X', '2', server);
    ASSERT_EQ(doc.ConnectFtp("X:"), 0);
    ::mkdir((prog / "TMP").c_str(), 0700);  // the work folder, as the program makes it at start
    // The document is filled by hand instead of by opening a file: state, side, buffer and length
    // must agree before the save. The buffer gets 11 bytes for the 10 of text.
    doc.doc_state = doc::kDocFileShown;
    doc.active_side = 1;
    const std::string text = "uploaded\r\n";
    ASSERT_TRUE(doc.GrowTextBuf(static_cast<int>(text.size()) + 1));
    std::copy(text.begin(), text.end(), doc.text_buf.begin());
    doc.text_len = static_cast<int>(text.size());
    EXPECT_EQ(doc.SaveDocumentFile("X:\\up.txt", 0), 0);
    // The CR LF pair must reach the server unchanged. The document then keeps the X: path as its
    // source, not the path of a work copy.
    EXPECT_EQ(test::readHostFile(served / "up.txt"), text);
    EXPECT_EQ(doc.src_path, "X:\\up.txt");
}

}  // namespace
