// FtpConnection against a real FTP server on 127.0.0.1 serving a temporary
// folder: every result is checked against the files on disk.

#include "platform/encoding.h"
#include "platform/error_codes.h"
#include "platform/host_path.h"
#include "platform/internet.h"

#include "support/ftp_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

namespace {

using platform::FtpConnection;
using platform::FtpEntry;
using platform::FtpLogin;
using platform::InternetError;

// Spelled as escaped bytes, so the name does not depend on how the compiler reads this source. A
// server that sends CP932 names is expected to list the utf8ToSjis form of it instead.
const std::string kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt";  // 日本語.txt in UTF-8

// Port, user and password are read back from the running server, so the log-in fits whatever
// options the test started it with. Callers change the returned copy for a special case (active
// mode, TLS, a wrong password) before they connect.
FtpLogin loginFor(const test::FtpServer& server) {
    FtpLogin login;
    login.host = "127.0.0.1";
    login.port = server.port();
    login.user = server.options().user;
    login.password = server.options().password;
    login.timeoutMs = 20000;
    return login;
}

// Gives access by name where the order of a listing does not matter. A name listed twice collapses
// to its last entry, so the map's size counts distinct names.
std::map<std::string, FtpEntry> byName(const std::vector<FtpEntry>& entries) {
    std::map<std::string, FtpEntry> m;
    for (const FtpEntry& e : entries) m[e.name] = e;
    return m;
}

// directory_iterator gives no fixed order, hence the sort. It also returns dot files, so a
// leftover temporary shows up whatever it is called.
std::vector<std::string> namesIn(const std::string& hostDir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(hostDir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Use sizes of at
// least 6: a smaller one still yields 6 bytes, because the replace below lengthens the string.
std::string binaryData(std::size_t size) {
    std::mt19937 rng(7);
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    // The length 6 must be given: the literal holds a NUL, and without the length the string would
    // end after the first CR LF.
    data.replace(0, 6, std::string("\r\n\0\n\r\x1a", 6));  // what a text-mode transfer would change
    return data;
}

// `root` is the folder the server serves and `local` the client's side. GoogleTest builds a new
// fixture for each test, so both start empty and a test may check the complete contents of a
// folder.
class FtpTest : public ::testing::Test {
protected:
    test::TempDir root, local;

    // FtpConnection takes local files in system form, while the checks on disk use the host path.
    // This turns a name in `local` into the form to pass to PutFile and GetFile.
    std::string sys(const std::string& name) const { return platform::toSystemPath(local / name); }
};

// ---- listing ----

struct ListCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold no
    // spaces or punctuation.
    const char* label;
    bool mlsd;
    // False makes the server send its names in CP932; the test then expects those bytes
    // unconverted.
    bool utf8Names;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct, pointer included.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.label; }

class FtpListTest : public FtpTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FtpListTest, ListsFilesFoldersJapaneseNamesAndSizesPast4GB) {
    const ListCase& c = GetParam();
    test::writeHostFile(root / "file.txt", "hello");
    test::writeHostFile(root / kJapanese, "x");
    ASSERT_EQ(mkdir((root / "sub").c_str(), 0755), 0);
    test::writeHostFile(root / "sub/inner.bin", "12345678");
    int fd = open((root / "big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 5368709120 is 5 * 1024^3. A size kept in 32 bits would come back as 5368709120 - 4294967296
    // = 1073741824, so the check below notices a truncated value.
    ASSERT_EQ(ftruncate(fd, 5368709120), 0);  // sparse: no 5 GB written
    close(fd);
    // A recent minute, so LIST shows it to the minute as MLSD does.
    std::int64_t when = (std::time(nullptr) / 60) * 60 - 3600;
    // The first element is the access time and the second the modification time, which the listing
    // reports. For a clock at 1000030 `when` is 16667 * 60 - 3600 = 996420, a whole minute about
    // an hour in the past.
    const timespec t[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, (root / "file.txt").c_str(), t, 0);

    test::FtpServer server({.root = root.path(), .utf8Names = c.utf8Names, .mlsd = c.mlsd});
    FtpConnection ftp(loginFor(server));
    // The empty path lists the folder the log-in starts in, here the served root.
    auto entries = byName(ftp.List("", {}).entries);

    std::string japanese = c.utf8Names ? kJapanese : platform::utf8ToSjis(kJapanese);
    // Must stop the test on failure: operator[] below would quietly add a default entry for a
    // missing name. The four are file.txt, the Japanese name, sub and big.bin; inner.bin belongs
    // to the subfolder and must not appear.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_FALSE(entries.count(".") || entries.count(".."));
    EXPECT_EQ(entries["file.txt"].size, 5);
    EXPECT_EQ(entries["file.txt"].mtime, when);
    EXPECT_FALSE(entries["file.txt"].isDirectory);
    EXPECT_TRUE(entries["sub"].isDirectory);
    EXPECT_EQ(entries["big.bin"].size, 5368709120);
    ASSERT_TRUE(entries.count(japanese)) << "the server's name bytes must come back as sent";
    EXPECT_EQ(entries[japanese].size, 1);

    auto inner = ftp.List("sub", {}).entries;
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].name, "inner.bin");
    EXPECT_EQ(inner[0].size, 8);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpListTest,
                         ::testing::Values(ListCase{"Mlsd", true, true}, ListCase{"ListFallback", false, true},
                                           ListCase{"Cp932Names", true, false}),
                         [](const auto& p) { return std::string(p.param.label); });

// An empty result would look like an existing, empty folder, so the error has to reach the caller.
// With MLSD on, the refusal must not be hidden by a second try with LIST either.
TEST_F(FtpTest, ListOfAMissingFolderFailsInsteadOfFallingBackOrGivingNothing) {
    for (bool mlsd : {true, false}) {
        test::FtpServer server({.root = root.path(), .mlsd = mlsd});
        FtpConnection ftp(loginFor(server));
        EXPECT_THROW(ftp.List("/missing", {}), InternetError) << "mlsd " << mlsd;
        // The root holds no files here, so an empty list is the right answer, and it comes over
        // the same connection that has just thrown.
        EXPECT_TRUE(ftp.List("/", {}).entries.empty());  // the connection still serves
    }
}

// ---- hostile listings ----

// `count` entry lines "f00000", "f00001", ... in the server's listing form.
// Lines end in LF alone: libcurl turns CR LF into LF in a listing, and the
// byte bound counts what it hands on.
std::string cannedListing(bool mlsd, int count) {
    std::string text;
    char line[80];
    for (int i = 0; i < count; ++i) {
        // The size repeats the index and the name pads it to five digits, so entry 363 reads
        // "size=363;...; f00363". The fixed width keeps one name from being the start of another,
        // which the search for " f00363" relies on.
        if (mlsd) std::snprintf(line, sizeof line, "type=file;size=%d;modify=20200105000000; f%05d\n", i, i);
        else std::snprintf(line, sizeof line, "-rw-r--r-- 1 ftp ftp %d Jan 05  2020 f%05d\n", i, i);
        text += line;
    }
    return text;
}

// Keeps the order and any repeats, unlike byName, because the tests below compare whole sequences.
std::vector<std::string> namesOf(const std::vector<FtpEntry>& entries) {
    std::vector<std::string> names;
    for (const FtpEntry& e : entries) names.push_back(e.name);
    return names;
}

// The first `count` names: "f00000", "f00001", ...
std::vector<std::string> firstNames(std::size_t count) {
    std::vector<std::string> names;
    char name[32];
    for (std::size_t i = 0; i < count; ++i) {
        // Must pad like cannedListing does, or the expected names would not match the listed ones.
        std::snprintf(name, sizeof name, "f%05zu", i);
        names.push_back(name);
    }
    return names;
}

// The parameter chooses the listing form: true for MLSD, false for LIST.
class FtpHostileListTest : public FtpTest, public ::testing::WithParamInterface<bool> {
protected:
    // The canned text lies in `local`, outside the served folder. real.txt does not occur in that
    // text; it is there to be read afterwards, as proof that the connection still works.
    test::FtpServerOptions cannedServer(const std::string& text) {
        test::writeHostFile(local / "listing.txt", text);
        test::writeHostFile(root / "real.txt", "real");
        return {.root = root.path(), .mlsd = GetParam(), .listing = local / "listing.txt"};
    }
};

TEST_P(FtpHostileListTest, ListingCutAtTheByteBoundKeepsOnlyItsCompleteLines) {
    const std::string text = cannedListing(GetParam(), 3000);
    test::FtpServer server(cannedServer(text));
    FtpConnection ftp(loginFor(server));
    // Inside a name: the partial line would list "f00" for "f00363".
    const std::size_t cap = text.find(" f00363") + 4;
    const auto completeLines = static_cast<std::size_t>(std::count(text.begin(), text.begin() + cap, '\n'));

    platform::FtpListing cut = ftp.List("", {.maxBytes = cap});
    EXPECT_EQ(cut.end, platform::FtpListing::End::Cut);
    EXPECT_EQ(namesOf(cut.entries), firstNames(completeLines));

    // The cut transfer leaves the connection usable.
    EXPECT_EQ(ftp.ReadFile("real.txt"), "real");
    // A bound equal to the length of the text is not exceeded, so the listing counts as complete.
    // An off-by-one in the comparison would show here.
    platform::FtpListing whole = ftp.List("", {.maxBytes = text.size()});
    EXPECT_EQ(whole.end, platform::FtpListing::End::Complete);
    EXPECT_EQ(whole.entries.size(), 3000u);
    // The entry bound shortens the result without marking it as cut: 5 of 3000 names come back and
    // `end` is still Complete.
    platform::FtpListing few = ftp.List("", {.maxEntries = 5});
    EXPECT_EQ(few.end, platform::FtpListing::End::Complete);
    EXPECT_EQ(namesOf(few.entries), firstNames(5));
}

TEST_P(FtpHostileListTest, StopRequestEndsAnEndlessListingWithTheLinesReadSoFar) {
    const int lines = 50;
    test::FtpServerOptions options = cannedServer(cannedListing(GetParam(), lines));
    options.endlessListing = true;
    test::FtpServer server(options);
    FtpConnection ftp(loginFor(server));
    // The first twenty or so polls come before the data; by the fortieth
    // the listing flows.
    int polls = 0;
    // The callback counts its own calls and first says stop on the fortieth. Had it been asked
    // again after that, the count would be above 40.
    platform::FtpListing stopped = ftp.List("", {.stopRequested = [&] { return ++polls >= 40; }});
    EXPECT_EQ(stopped.end, platform::FtpListing::End::Stopped);
    EXPECT_EQ(polls, 40) << "asked again after it said stop";
    // Without this the loop below would pass on an empty result without comparing anything.
    ASSERT_FALSE(stopped.entries.empty());
    // The endless listing repeats its lines: what was read is that sequence.
    const std::vector<std::string> cycle = firstNames(lines);
    // Entry 50 has to be f00000 again and entry 123 has to be f00023. A partial last line or a
    // lost piece would break the sequence.
    for (std::size_t i = 0; i < stopped.entries.size(); ++i)
        ASSERT_EQ(stopped.entries[i].name, cycle[i % lines]) << "entry " << i;
    EXPECT_EQ(ftp.ReadFile("real.txt"), "real");
}

INSTANTIATE_TEST_SUITE_P(Forms, FtpHostileListTest, ::testing::Values(true, false),
                         [](const auto& p) { return std::string(p.param ? "Mlsd" : "List"); });

// ---- transfers ----

class FtpTransferTest : public FtpTest, public ::testing::WithParamInterface<bool> {};

// The parameter chooses passive or active mode, that is, which side opens the data connection. The
// upload is compared on disk before anything is downloaded, because a change made on the way up
// and undone on the way down would otherwise go unnoticed.
TEST_P(FtpTransferTest, BinaryFileSurvivesPutGetAndReadByteForByte) {
    test::FtpServer server({.root = root.path()});
    FtpLogin login = loginFor(server);
    login.passive = GetParam();
    FtpConnection ftp(login);
    const std::string data = binaryData(700 * 1024 + 3);  // many callback rounds, odd tail
    test::writeHostFile(local / "up.bin", data);

    ftp.PutFile(sys("up.bin"), "/stored.bin");
    EXPECT_EQ(test::readHostFile(root / "stored.bin"), data);
    // down.bin does not exist yet, so failIfExists set to true must not get in the way. Note the
    // argument order: GetFile takes the remote name first, PutFile the local one.
    ftp.GetFile("stored.bin", sys("down.bin"), true);
    EXPECT_EQ(test::readHostFile(local / "down.bin"), data);
    EXPECT_EQ(ftp.ReadFile("/stored.bin"), data);

    // An empty file transfers no data at all, yet it must still be created on the server and read
    // back without an error.
    test::writeHostFile(local / "empty", "");
    ftp.PutFile(sys("empty"), "empty");
    EXPECT_EQ(ftp.ReadFile("empty"), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpTransferTest, ::testing::Values(true, false),
                         [](const auto& p) { return std::string(p.param ? "Passive" : "Active"); });

TEST_F(FtpTest, PutReplacesTheRemoteFileGetHonoursFailIfExists) {
    test::FtpServer server({.root = root.path()});
    FtpConnection ftp(loginFor(server));
    // Longer than the text that replaces it, so an upload that overwrote without truncating would
    // leave a visible tail.
    test::writeHostFile(root / "r.txt", "remote, a longer old text");
    test::writeHostFile(local / "l.txt", "local");

    ftp.PutFile(sys("l.txt"), "r.txt");
    EXPECT_EQ(test::readHostFile(root / "r.txt"), "local");

    test::writeHostFile(root / "r.txt", "new remote");
    try {
        ftp.GetFile("r.txt", sys("l.txt"), true);
        ADD_FAILURE() << "an existing local file was overwritten";
    } catch (const InternetError& e) {
        EXPECT_EQ(e.error(), platform::kErrorFileExists);
    }
    EXPECT_EQ(test::readHostFile(local / "l.txt"), "local");
    ftp.GetFile("r.txt", sys("l.txt"), false);
    EXPECT_EQ(test::readHostFile(local / "l.txt"), "new remote");
    // Neither the refused nor the completed download may leave a second file beside the target.
    EXPECT_EQ(namesIn(local.path()), std::vector<std::string>{"l.txt"});
}

TEST_F(FtpTest, FailedDownloadLeavesNoFileAndNoTemporaryBehind) {
    test::FtpServer server({.root = root.path()});
    FtpConnection ftp(loginFor(server));
    test::writeHostFile(local / "keep.txt", "kept");
    // With failIfExists false the target may be replaced, but only by a complete download:
    // keep.txt must survive one that fails.
    EXPECT_THROW(ftp.GetFile("/missing.bin", sys("keep.txt"), false), InternetError);
    EXPECT_THROW(ftp.GetFile("/missing.bin", sys("new.bin"), false), InternetError);
    EXPECT_EQ(test::readHostFile(local / "keep.txt"), "kept");
    EXPECT_EQ(namesIn(local.path()), std::vector<std::string>{"keep.txt"});
    // A missing local file has to be noticed before the server creates an empty x.bin.
    EXPECT_THROW(ftp.PutFile(sys("absent.bin"), "x.bin"), InternetError);
    EXPECT_FALSE(test::hostFileExists(root / "x.bin"));
}

TEST_F(FtpTest, StoppedOrBrokenDownloadsReportAnErrorAndLeaveNoFile) {
    const std::string data = binaryData(2 * 1024 * 1024);
    test::writeHostFile(root / "big.bin", data);
    // Slow enough that the transfer is still running when the stop or the
    // kill comes after its first piece.
    test::FtpServer server({.root = root.path(), .rate = 256 * 1024});
    {
        // The scope ends this connection before the second half opens its own, so the stopped
        // transfer has no influence on the next one.
        FtpConnection ftp(loginFor(server));
        std::int64_t seen = 0;
        try {
            // Returning false from the progress callback asks for the stop. `seen` proves that
            // data had already arrived, so this is a stop in mid-transfer and not a refusal at the
            // start.
            ftp.GetFile("big.bin", sys("stopped.bin"), false, [&](std::int64_t received) {
                seen = received;
                return false;
            });
            ADD_FAILURE() << "a stopped download completed";
        } catch (const InternetError& e) {
            EXPECT_EQ(e.error(), platform::kErrorOperationAborted);
        }
        EXPECT_GT(seen, 0);
    }
    FtpConnection ftp(loginFor(server));
    // The callback kills the server but returns true, so the error has to come from the lost
    // connection and not from a requested stop.
    EXPECT_THROW(ftp.GetFile("big.bin", sys("broken.bin"), false,
                             [&](std::int64_t) {
                                 server.kill();
                                 return true;
                             }),
                 InternetError);
    EXPECT_TRUE(namesIn(local.path()).empty()) << "no short file and no temporary";
}

TEST_F(FtpTest, TlsLoginNeverFallsBackToPlainText) {
    test::FtpServer server({.root = root.path()});  // a server without TLS
    FtpLogin login = loginFor(server);
    login.tls = true;
    try {
        // The constructor itself logs in, so the refusal must come from here. Reaching the next
        // line means that a session was opened without the TLS that was asked for.
        FtpConnection ftp(login);
        ADD_FAILURE() << "logged in without TLS";
    } catch (const InternetError& e) {
        EXPECT_EQ(std::string(e.what()).find(login.password), std::string::npos);
    }
}

// ---- folder commands and the current folder ----

TEST_F(FtpTest, FolderCommandsChangeTheServersFiles) {
    test::FtpServer server({.root = root.path()});
    FtpConnection ftp(loginFor(server));
    test::writeHostFile(root / "a b.txt", "a");

    ftp.CreateDirectory("/new dir");
    EXPECT_TRUE(std::filesystem::is_directory(root / "new dir"));
    ftp.SetCurrentDirectory("new dir");
    EXPECT_EQ(ftp.GetCurrentDirectory(), "/new dir");
    // The current folder is /new dir, so the source resolves to /a b.txt and the target to /new
    // dir/moved.txt.
    ftp.Rename("../a b.txt", "moved.txt");  // relative to the current folder
    EXPECT_EQ(test::readHostFile(root / "new dir/moved.txt"), "a");
    EXPECT_FALSE(test::hostFileExists(root / "a b.txt"));
    EXPECT_THROW(ftp.RemoveDirectory("/new dir"), InternetError);  // not empty
    ftp.Remove("moved.txt");
    EXPECT_FALSE(test::hostFileExists(root / "new dir/moved.txt"));
    // The folder is left before it is removed, and the relative name in RemoveDirectory below only
    // resolves from its parent.
    ftp.SetCurrentDirectory("..");
    EXPECT_EQ(ftp.GetCurrentDirectory(), "/");
    ftp.RemoveDirectory("new dir");
    EXPECT_FALSE(test::hostFileExists(root / "new dir"));
}

TEST_F(FtpTest, RefusedCommandsThrowWithTheServersReply) {
    test::FtpServer server({.root = root.path()});
    FtpConnection ftp(loginFor(server));
    // The calls are stored and run later in the loop. They hold `ftp` by reference, so it must
    // outlive the list.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"delete missing", [&] { ftp.Remove("missing.txt"); }},
        {"rename missing", [&] { ftp.Rename("missing.txt", "other.txt"); }},
        {"remove missing folder", [&] { ftp.RemoveDirectory("nothere"); }},
        {"enter missing folder", [&] { ftp.SetCurrentDirectory("/nothere"); }},
        {"read missing", [&] { ftp.ReadFile("missing.txt"); }},
    };
    for (const auto& [label, call] : refused) {
        try {
            call();
            ADD_FAILURE() << label << " was reported as done";
        } catch (const InternetError& e) {
            // 550 is the FTP reply for a file or folder that is not available. Finding it in the
            // message shows that the server's own answer reaches the caller.
            EXPECT_NE(std::string(e.what()).find("550"), std::string::npos) << label << ": " << e.what();
        }
    }
    // The refused change to /nothere must not have altered the folder that the connection reports.
    EXPECT_EQ(ftp.GetCurrentDirectory(), "/");
}

TEST_F(FtpTest, NameHoldingCrLfCannotInjectACommand) {
    test::FtpServer server({.root = root.path()});
    FtpConnection ftp(loginFor(server));
    test::writeHostFile(root / "victim.txt", "precious");
    test::writeHostFile(local / "l.txt", "x");
    // Sent as it stands, the name would end its command after "a", and the server would read the
    // rest as a DELE command of its own.
    const std::string evil = "a\r\nDELE /victim.txt";
    // Covers names passed to commands, listings and transfers, with Rename tried on both sides.
    // The last case needs its explicit length: 10 characters, a NUL and "x" make 12, and without
    // it the string would end at victim.txt.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Remove", [&] { ftp.Remove(evil); }},
        {"Rename from", [&] { ftp.Rename(evil, "b"); }},
        {"Rename to", [&] { ftp.Rename("victim.txt", evil); }},
        {"CreateDirectory", [&] { ftp.CreateDirectory(evil); }},
        {"RemoveDirectory", [&] { ftp.RemoveDirectory(evil); }},
        {"SetCurrentDirectory", [&] { ftp.SetCurrentDirectory(evil); }},
        {"List", [&] { ftp.List(evil, {}); }},
        {"ReadFile", [&] { ftp.ReadFile(evil); }},
        {"GetFile", [&] { ftp.GetFile(evil, sys("g.txt"), false); }},
        {"PutFile", [&] { ftp.PutFile(sys("l.txt"), evil); }},
        {"NUL", [&] { ftp.Remove(std::string("victim.txt\0x", 12)); }},
    };
    for (const auto& [label, call] : calls) {
        try {
            call();
            ADD_FAILURE() << label << " accepted a name with CR LF";
        } catch (const InternetError& e) {
            // The exact code matters: a 550 from the server would also throw, but it would mean
            // that the name had been sent.
            EXPECT_EQ(e.error(), platform::kErrorInvalidName) << label;
        }
        // Checked after each call, so the label names the one that did the damage.
        EXPECT_EQ(test::readHostFile(root / "victim.txt"), "precious") << label;
    }
}

// ---- log-in ----

TEST_F(FtpTest, WrongPasswordFailsWithAMessageThatHidesThePassword) {
    test::FtpServer server({.root = root.path()});
    FtpLogin login = loginFor(server);
    // Unusual enough that finding it in the message can only mean that the password was copied
    // there.
    login.password = "Wr0ng-Secret-Zq9";
    try {
        FtpConnection ftp(login);
        FAIL() << "logged in with a wrong password";
    } catch (const InternetError& e) {
        std::string message = e.what();
        // 530 is the FTP reply for "not logged in"; it shows that the server refused the password
        // and that the failure was not a connection problem.
        EXPECT_NE(message.find("530"), std::string::npos) << message;
        EXPECT_EQ(message.find(login.password), std::string::npos) << message;
    }
}

TEST_F(FtpTest, AnonymousLoginReadsButCannotWrite) {
    test::writeHostFile(root / "pub.txt", "public");
    test::writeHostFile(local / "l.txt", "x");
    test::FtpServer server({.root = root.path(), .user = "", .anonymous = true});
    FtpLogin login = loginFor(server);
    // loginFor copies the server's empty user name. With a name set, this would no longer test the
    // anonymous log-in.
    ASSERT_TRUE(login.user.empty());
    FtpConnection ftp(login);
    EXPECT_EQ(ftp.ReadFile("pub.txt"), "public");
    EXPECT_THROW(ftp.PutFile(sys("l.txt"), "up.txt"), InternetError);
    EXPECT_THROW(ftp.Remove("pub.txt"), InternetError);
    EXPECT_TRUE(test::hostFileExists(root / "pub.txt"));
}

// ---- dead servers ----

// A listening socket that is never accepted: the kernel completes the
// connection, so the client waits for a greeting that never comes.
class SilentServer {
public:
    SilentServer() : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in `addr` is still zero, so bind lets the kernel pick a free one and
        // getsockname reads back which it was. If socket() failed, m_fd is -1 and bind fails too,
        // so that error ends in the same exception.
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_fd, 4) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen");
        m_port = ntohs(addr.sin_port);
    }
    // Until this runs the port stays bound and connections to it are completed; afterwards they
    // are refused.
    ~SilentServer() { close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd;
    int m_port = 0;
};

// Binding and releasing a port finds a number on which nothing listens, without relying on a fixed
// one that might be in use.
int closedPort() {
    SilentServer probe;
    return probe.port();  // closed again when probe goes
}

TEST(FtpDeadServer, ClosedPortAndSilentServerFailWithinTheTimeout) {
    SilentServer silent;
    // Two ways to fail: the closed port refuses at once, while the silent one connects and then
    // has to run into the time-out. `silent` still holds its port when closedPort() looks for one,
    // so the two numbers differ.
    for (int port : {closedPort(), silent.port()}) {
        FtpLogin login;
        login.host = "127.0.0.1";
        login.port = port;
        login.timeoutMs = 1500;
        // Without the limit libcurl waits minutes, past the test's own time-out.
        EXPECT_THROW(FtpConnection{login}, InternetError) << "port " << port;
    }
}

}  // namespace
