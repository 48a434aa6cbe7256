// The network walk against a real Samba server on 127.0.0.1, inside a
// network namespace of the test's own.
#include "platform/error_codes.h"
#include "platform/net_resources.h"
#include "platform/share_folder.h"
#include "platform/shown_name.h"
#include "support/smb_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::NetResourceRecord;

// Both shares show the same folder, but docs wants a login and pub admits guests. `data` is
// declared before `server`, so the server is destroyed while its folder still exists.
class NetResources : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp here with `server` still null. The test body is then not run but
        // TearDown is, which is why it checks the pointer.
        if (const std::string why = test::enterSmbTest(5000); !why.empty()) GTEST_SKIP() << why;
        test::writeHostFile(data / "a.txt", "x");
        ::chmod(data.path().c_str(), 0755);  // the guest account reads it too
        // The fourth field admits guests. "secret" is the password that goes with server->user()
        // in the tests below.
        server = std::make_unique<test::SmbServer>(
            std::vector<test::SmbShare>{{"docs", data.path(), "Documents", false}, {"pub", data.path(), "Public", true}},
            "secret");
    }
    void TearDown() override {
        // An accepted login outlives the call that made it. It is dropped here because later tests
        // expect kErrorLogonFailure before they log in themselves.
        if (server) platform::WNetCancelConnection2("\\\\127.0.0.1", 0, true);
    }

    static NetResourceRecord record(const std::string& remote) {
        NetResourceRecord r;
        r.remoteName = remote;
        return r;
    }
    // Every record of the level below `container`, one batch at a time.
    static int level(const NetResourceRecord& container, std::vector<NetResourceRecord>& out) {
        // The handle carries the position from one batch to the next, so it is opened once,
        // outside the loop.
        platform::NetEnumHandle handle;
        const int opened = platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, platform::RESOURCETYPE_ANY, 0,
                                                  &container, handle);
        if (opened != platform::kOk) return opened;
        for (;;) {
            // The call reads the wanted number from `count` and writes the delivered number back,
            // so it is set to -1, as many as fit, before each round.
            int count = -1;
            std::vector<NetResourceRecord> batch;
            const int r = platform::WNetEnumResource(handle, count, batch, 32000);
            // The batch is appended before the result is looked at, so records delivered before an
            // error stay in `out`. Running out of items is the normal end and is turned into kOk.
            out.insert(out.end(), batch.begin(), batch.end());
            if (r != platform::kOk) return r == platform::kErrorNoMoreItems ? platform::kOk : r;
        }
    }

    test::TempDir data;
    std::unique_ptr<test::SmbServer> server;
};

TEST_F(NetResources, AServerListsItsDiskSharesInEnumerationOrderWithoutTheHiddenOnes) {
    std::vector<NetResourceRecord> shares;
    ASSERT_EQ(level(record("\\\\127.0.0.1"), shares), platform::kOk);
    // Equality matters here: a third record would mean that the hidden share came through.
    ASSERT_EQ(shares.size(), 2u) << "IPC$ is left out";
    EXPECT_EQ(shares[0].remoteName, "\\\\127.0.0.1\\docs");
    EXPECT_EQ(shares[0].comment, "Documents");
    EXPECT_EQ(shares[0].displayType, platform::RESOURCEDISPLAYTYPE_SHARE);
    EXPECT_EQ(shares[0].type, platform::RESOURCETYPE_DISK);
    EXPECT_EQ(shares[0].provider, platform::kNetProvider);
    EXPECT_EQ(shares[1].remoteName, "\\\\127.0.0.1\\pub");
}

TEST_F(NetResources, BatchesFollowTheCountAndTheBuffer) {
    platform::NetEnumHandle handle;
    const NetResourceRecord srv = record("\\\\127.0.0.1");
    ASSERT_EQ(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &srv, handle), platform::kOk);
    std::vector<NetResourceRecord> batch;
    // Taking one record leaves pub for the later calls, which all go on with the same handle.
    int count = 1;
    EXPECT_EQ(platform::WNetEnumResource(handle, count, batch, 32000), platform::kOk);
    EXPECT_EQ(count, 1);
    count = -1;
    // Ten bytes hold no record. The call must fail without moving on, since the next one still has
    // to deliver pub.
    EXPECT_EQ(platform::WNetEnumResource(handle, count, batch, 10), platform::kErrorMoreData) << "no record fits";
    // The failed call may have changed `count`, so it is set again.
    count = -1;
    EXPECT_EQ(platform::WNetEnumResource(handle, count, batch, 32000), platform::kOk);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(batch[0].remoteName, "\\\\127.0.0.1\\pub");
    EXPECT_EQ(platform::WNetEnumResource(handle, count, batch, 32000), platform::kErrorNoMoreItems);
    // `count` went in as 1, so the 0 shows that the call wrote it.
    EXPECT_EQ(count, 0);
}

// The steps build on each other: no login, a refused one, an accepted one, a cancelled one. After
// each, opening docs shows which login is in force.
TEST_F(NetResources, AShareAsksForItsLoginAndKeepsTheOneItAccepted) {
    const NetResourceRecord docs = record("\\\\127.0.0.1\\docs");
    platform::NetEnumHandle handle;
    EXPECT_EQ(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &docs, handle), platform::kErrorLogonFailure)
        << "a guest may not enter it";
    // The wrong password is reported by this call already, not only when the share is opened.
    EXPECT_EQ(platform::WNetAddConnection2(docs, "wrong", server->user(), 0), platform::kErrorLogonFailure);
    EXPECT_EQ(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &docs, handle), platform::kErrorLogonFailure)
        << "a refused login is not kept";
    EXPECT_EQ(platform::WNetAddConnection2(docs, "secret", server->user(), 0), platform::kOk);
    // kErrorNotContainer is the good outcome here: the share was entered, but it holds files and
    // no further network resources. A missing login would give kErrorLogonFailure.
    EXPECT_EQ(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &docs, handle), platform::kErrorNotContainer)
        << "reached with the kept login: a share, read as a folder";
    EXPECT_EQ(platform::WNetCancelConnection2("\\\\127.0.0.1\\docs", 0, true), platform::kOk);
    // The second cancel finds nothing left to drop and must say so.
    EXPECT_EQ(platform::WNetCancelConnection2("\\\\127.0.0.1\\docs", 0, true), platform::kErrorNotConnected);
    // Asking the server again shows that the login is really out of use, not just reported as
    // cancelled.
    EXPECT_EQ(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &docs, handle), platform::kErrorLogonFailure);

    const NetResourceRecord pub = record("\\\\127.0.0.1\\pub");
    EXPECT_EQ(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &pub, handle), platform::kErrorNotContainer)
        << "a guest share opens without a login";
}

TEST_F(NetResources, AShareRecordOfTheOtherTypeIsAnInvalidParameter) {
    // The old server has to go first. With the assignment alone, make_unique would start the new
    // one while the old one still served 127.0.0.1.
    server.reset();
    // The fifth field makes the share a printer queue, which the type check below relies on.
    server = std::make_unique<test::SmbServer>(
        std::vector<test::SmbShare>{{"docs", data.path(), "Documents", false},
                                    {"queue", data.path(), "Printer", true, true}},
        "secret");
    std::vector<NetResourceRecord> shares;
    ASSERT_EQ(level(record("\\\\127.0.0.1"), shares), platform::kOk);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[1].type, platform::RESOURCETYPE_PRINT) << shares[1].remoteName;
    // This login names the server, not a share, and must serve for docs too: without it the docs
    // cases would end in kErrorLogonFailure.
    ASSERT_EQ(platform::WNetAddConnection2(record("\\\\127.0.0.1"), "secret", server->user(), 0), platform::kOk);
    // The type given in the record is checked against the server's own. "DOCS" as a printer gives
    // kErrorInvalidParameter, so the share was found whatever its case; an unknown name gives
    // kErrorBadNetName instead. RESOURCETYPE_ANY fits a disk share.
    const struct {
        const char* share;
        int type;
        int result;
    } cases[] = {
        {"\\\\127.0.0.1\\docs", platform::RESOURCETYPE_DISK, platform::kErrorNotContainer},
        {"\\\\127.0.0.1\\docs", platform::RESOURCETYPE_ANY, platform::kErrorNotContainer},
        {"\\\\127.0.0.1\\DOCS", platform::RESOURCETYPE_PRINT, platform::kErrorInvalidParameter},
        {"\\\\127.0.0.1\\queue", platform::RESOURCETYPE_DISK, platform::kErrorInvalidParameter},
        {"\\\\127.0.0.1\\nosuch", platform::RESOURCETYPE_DISK, platform::kErrorBadNetName},
    };
    for (const auto& c : cases) {
        NetResourceRecord share = record(c.share);
        share.type = c.type;
        platform::NetEnumHandle handle;
        EXPECT_EQ(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &share, handle), c.result)
            << c.share << " as type " << c.type;
    }
}

TEST_F(NetResources, UnknownShareAndDeadOrSilentServersFailWithinTheTimeOut) {
    platform::NetEnumHandle handle;
    const NetResourceRecord missing = record("\\\\127.0.0.1\\nosuch");
    // Only a failure is asked for here, as no login was made. The table in the test above pins the
    // exact code for this name with a login.
    EXPECT_NE(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &missing, handle), platform::kOk);

    // Nothing listens on 127.0.0.2; 127.0.0.3 takes the connection and never answers.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // 445 is the standard SMB port, the one a client tries when the address names no other.
    addr.sin_port = htons(445);
    addr.sin_addr.s_addr = htonl(0x7F000003);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Once the socket listens, the kernel completes connections by itself although accept is never
    // called. The client gets connected and then waits for a reply that does not come.
    ASSERT_EQ(::listen(silent, 4), 0);
    // The silent host can only end by time-out, so a short one keeps the test quick.
    platform::netOptions().timeoutMs = 1500;
    // The refused connection and the silent one must look the same to the caller.
    for (const char* host : {"\\\\127.0.0.2", "\\\\127.0.0.3"}) {
        const NetResourceRecord dead = record(host);
        EXPECT_EQ(platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, 0, 0, &dead, handle),
                  platform::kErrorBadNetPath)
            << host;
    }
    ::close(silent);
}

TEST_F(NetResources, AShareFolderListsItsFilesAndCopiesOneOutWhole) {
    ::mkdir((data / "sub").c_str(), 0755);
    // 3,145,745 bytes: the odd 17 at the end show a copy that drops its last partial block.
    const std::string big(3 * 1024 * 1024 + 17, 'z');
    test::writeHostFile(data / "sub/big.bin", big);
    // Linux allows a backslash or a control byte in a file name, but in a UNC path the first would
    // read as a separator.
    test::writeHostFile(data / "sub/bad\\name.txt", "x");
    test::writeHostFile(data / "sub/ctl\x01.txt", "x");
    std::vector<platform::ShareEntry> entries;
    // The folder functions use the same kept logins as the enumeration, so this fails until the
    // next line has logged in.
    EXPECT_EQ(platform::listShareFolder("\\\\127.0.0.1\\docs", entries), platform::kErrorLogonFailure);
    ASSERT_EQ(platform::WNetAddConnection2(record("\\\\127.0.0.1\\docs"), "secret", server->user(), 0), platform::kOk);
    int refused = 0;
    ASSERT_EQ(platform::listShareFolder("\\\\127.0.0.1\\docs\\sub", entries, &refused), platform::kOk);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "big.bin"), names.end());
    // Whether such files are left out or shown under another name is open here; what counts is
    // that no listed name holds a separator or the control byte.
    for (const std::string& n : names) EXPECT_EQ(n.find_first_of("\\/\x01"), std::string::npos) << n;
    for (const auto& e : entries)
        if (e.name == "big.bin") {
            EXPECT_EQ(e.size, static_cast<std::int64_t>(big.size()));
        }

    ASSERT_EQ(platform::listShareFolder("\\\\127.0.0.1\\docs", entries), platform::kOk);
    // `entries` still held the files of sub, so a size of two also shows that a listing replaces
    // the old content.
    ASSERT_EQ(entries.size(), 2u) << "a.txt and sub";
    // Exactly one of the two is a folder; their order is left open.
    EXPECT_TRUE(entries[0].isFolder != entries[1].isFolder);
    EXPECT_EQ(platform::listShareFolder("\\\\127.0.0.1\\docs\\missing", entries), platform::kErrorPathNotFound);

    // The copy lands in the shared folder itself, so it has to come after the listing that counts
    // two entries.
    const std::string target = data / "copy.bin";
    ASSERT_EQ(platform::copyShareFile("\\\\127.0.0.1\\docs\\sub\\big.bin", target), platform::kOk);
    EXPECT_EQ(test::readHostFile(target), big);
    EXPECT_NE(platform::copyShareFile("\\\\127.0.0.1\\docs\\sub\\none.bin", data / "none.bin"), platform::kOk);
    EXPECT_NE(::access((data / "none.bin").c_str(), F_OK), 0) << "nothing is left of a failed copy";
}

// Copying out: an existing target is kept with fail-if-exists and replaced
// without; a stopped copy leaves the target as it was; the copy keeps the
// server's time.
TEST_F(NetResources, ACopyOutKeepsOrReplacesTheTargetAndStopsCleanly) {
    const std::string content(300000, 'q');
    test::writeHostFile(data / "src.bin", content);
    // utimensat takes the access time, then the modification time. Both lie well in the past, so a
    // copy stamped with the current time cannot pass.
    const timespec serverTime[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (data / "src.bin").c_str(), serverTime, 0), 0);
    ASSERT_EQ(platform::WNetAddConnection2(record("\\\\127.0.0.1\\docs"), "secret", server->user(), 0), platform::kOk);
    // A folder of its own, outside the share, so that the walk at the end of each case meets only
    // what the copy left.
    test::TempDir out;
    const struct {
        const char* label;
        bool existing, failIfExists, stop;
        int result;
        bool copied;  // the target holds the share's file afterwards
    } cases[] = {
        {"new target", false, true, false, platform::kOk, true},
        {"existing target kept", true, true, false, platform::kErrorFileExists, false},
        {"existing target replaced", true, false, false, platform::kOk, true},
        {"stopped over an existing target", true, false, true, platform::kErrorRequestAborted, false},
        {"stopped without a target", false, false, true, platform::kErrorRequestAborted, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string target = out / "copy.bin";
        ::unlink(target.c_str());
        if (c.existing) test::writeHostFile(target, "old");
        // Returning false asks the copy to stop, here at the first report.
        const platform::CopyProgress progress = [&c](std::uint64_t, std::uint64_t) { return !c.stop; };
        EXPECT_EQ(platform::copyShareFile("\\\\127.0.0.1\\docs\\src.bin", target, c.failIfExists, progress), c.result);
        if (c.copied) {
            EXPECT_EQ(test::readHostFile(target), content);
            struct stat st {};
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mtime, 1600000000) << "the server's time";
        } else if (c.existing) {
            // A copy that wrote straight into the target would have lost "old" by the time it was
            // stopped.
            EXPECT_EQ(test::readHostFile(target), "old");
        } else {
            EXPECT_FALSE(test::hostFileExists(target));
        }
        // This holds for every case, the failed ones included: the folder contains copy.bin or
        // nothing.
        for (const auto& left : std::filesystem::directory_iterator(out.path()))
            EXPECT_EQ(left.path().filename(), "copy.bin") << "no temporary is left";
    }
}

// Names whose CP932 form holds the trail byte 0x5C, and names that CP932
// holds only as the form of another character (‾ is '~' there): each is
// listed once under a name of its own, and that name copies out exactly
// its own file; the folder 表 lists and copies out too.
TEST_F(NetResources, EveryShareNameIsListedOnceAndCopiesOutItsOwnFile) {
    const std::set<std::string> names = {"表示.txt", "ソフト.txt", "予定表.xlsx", "x‾y.txt", "x~y.txt", "a‖b",
                                         "a−b",      "a〜b",       "¢",           "£",       "¬"};
    // Each file holds its own name, so the content of a copy tells which file was really fetched.
    for (const std::string& name : names) test::writeHostFile(data / name, name);
    ::mkdir((data / "表").c_str(), 0755);
    test::writeHostFile(data / "表/中.txt", "inside");
    ASSERT_EQ(platform::WNetAddConnection2(record("\\\\127.0.0.1\\docs"), "secret", server->user(), 0), platform::kOk);
    std::vector<platform::ShareEntry> entries;
    // Starting from -1 makes sure that the 0 below was written by the call.
    int refused = -1;
    ASSERT_EQ(platform::listShareFolder("\\\\127.0.0.1\\docs", entries, &refused), platform::kOk);
    EXPECT_EQ(refused, 0);
    // The 11 names, a.txt from SetUp and the folder make 13.
    EXPECT_EQ(entries.size(), names.size() + 2) << "a.txt and the folder too";
    test::TempDir out;
    const std::string target = out / "copy";
    std::set<std::string> shown, copied;
    std::string folder;
    for (const platform::ShareEntry& e : entries) {
        // insert reports false for a name already in the set.
        EXPECT_TRUE(shown.insert(e.name).second) << e.name << " is listed twice";
        if (e.isFolder) {
            folder = e.name;
            continue;
        }
        // The same target is used each time, which works because a copy without the fail-if-exists
        // argument replaces it.
        ASSERT_EQ(platform::copyShareFile("\\\\127.0.0.1\\docs\\" + e.name, target), platform::kOk) << e.name;
        EXPECT_TRUE(copied.insert(test::readHostFile(target)).second) << e.name << " fetched a file fetched before";
    }
    std::set<std::string> expected = names;
    expected.insert("x");  // a.txt
    // Comparing the sets finds a name that fetched a wrong file as well as a file that no listed
    // name reached.
    EXPECT_EQ(copied, expected);

    // Listed names are in CP932. The second byte of this one equals a backslash, and the two paths
    // below must not be split there.
    ASSERT_EQ(folder, "\x95\x5C");
    const std::string inside = "\\\\127.0.0.1\\docs\\" + folder;
    ASSERT_EQ(platform::listShareFolder(inside, entries), platform::kOk);
    ASSERT_EQ(entries.size(), 1u);
    // After the folder's own 0x5C comes the real separator, so the path holds two such bytes in a
    // row with different meanings.
    ASSERT_EQ(platform::copyShareFile(inside + "\\" + entries[0].name, target), platform::kOk);
    EXPECT_EQ(test::readHostFile(target), "inside");
}

TEST(NetUrls, UncPathsBecomeEncodedSmbUrls) {
    // `unc` is a std::string because one case is put together at run time with shownName.
    const struct {
        std::string unc;
        const char* url;
    } cases[] = {
        {"\\\\srv", "smb://srv"},
        {"\\\\srv\\share", "smb://srv/share"},
        {"\\\\srv\\share\\a b\\c#d", "smb://srv/share/a%20b/c%23d"},
        {"\\\\srv\\share\\", "smb://srv/share"},
        {"\\\\srv\\\x93\xfa\x96\x7b", "smb://srv/%E6%97%A5%E6%9C%AC"},  // 日本 in Shift-JIS
        // 表 and ソ end in the trail byte 0x5C, which separates nothing.
        {"\\\\srv\\docs\\\x95\x5C", "smb://srv/docs/%E8%A1%A8"},
        {"\\\\srv\\docs\\\x95\x5C\\\x83\x5C\x83\x74\x83\x67.txt",
         "smb://srv/docs/%E8%A1%A8/%E3%82%BD%E3%83%95%E3%83%88.txt"},
        // A replacement form is the server name it was handed out for.
        {"\\\\srv\\docs\\" + platform::shownName("x\xE2\x80\xBEy.txt"), "smb://srv/docs/x%E2%80%BEy.txt"},
        {"\\\\srv\\docs\\?~000000", "smb://srv/docs/%3F~000000"},
    };
    // Each part goes from CP932 to UTF-8 and is then percent-encoded: 93 FA becomes E6 97 A5 and
    // then %E6%97%A5. Left bare, '#' would start a fragment and '?' a query. A backslash at the
    // end adds no empty part.
    for (const auto& c : cases) EXPECT_EQ(platform::smbUrlOfUnc(c.unc), c.url) << c.unc;
}

TEST(NetNames, NamesThatCouldChangeAPathAreRefused) {
    // The empty name and the dot names would alter the path's depth, the slashes would split it,
    // and 0x7F counts as a control character.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "tab\there", "del\x7f"})
        EXPECT_TRUE(platform::isUnsafeNetName(bad)) << bad;
    // These are UTF-8, where no byte of a multi-byte character can equal a backslash. Three dots
    // are an ordinary name.
    for (const char* good : {"docs", "...", "a.b", "\xE6\x97\xA5\xE6\x9C\xAC", "share$", "\xE8\xA1\xA8",
                             "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.txt"})
        EXPECT_FALSE(platform::isUnsafeNetName(good)) << good;
}

}  // namespace
