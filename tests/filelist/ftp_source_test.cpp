#include "flist_fixture.h"
#include "support/test_paths.h"

#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "platform/ftp_list_parse.h"
#include "platform/message_box.h"
#include "platform/vk_codes.h"
#include "res/string_table.h"
#include "support/ftp_server.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

using Names = std::vector<std::string>;

// 2020-01-05 00:00 UTC, the time of every line of the recorded listing.
constexpr std::int64_t kListed = 1578182400;

// The process's time zone for one test.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz) : m_env(std::in_place, "TZ", tz) { tzset(); }
    ~ScopedTz() {
        m_env.reset();
        tzset();
    }

private:
    std::optional<test::ScopedEnv> m_env;
};

// A server that answers with a recorded LIST text.
struct RecordedFtp : filelist::FtpAccess {
    std::string listing;
    int connects = 0, closes = 0;
    std::vector<std::string> listed;
    int ConnectFtp(const std::string&) override { return ++connects, 0; }
    platform::FtpListing ListFolder(const std::string& path, const platform::FtpListLimits& limits) override {
        listed.push_back(path);
        return {platform::parseListListing(listing, kListed + 86400, limits.maxEntries),
                platform::FtpListing::End::Complete};
    }
    void CloseInternet() override { ++closes; }
};

class FtpSource : public test::ListFixture {
protected:
    RecordedFtp ftp;
    void SetUp() override {
        ListFixture::SetUp();
        ftp.listing = test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/filelist/hostile_list.txt");
        makePanes();
        pane1->ftp_access = &ftp;
    }
    void showFtp(const std::string& slot) {
        doc->sys_val[26] = slot;
        start("X:", "C:");
    }
    // Pane 1 shows the root of a real server through the document's connection.
    void showServer(const test::FtpServer& server, char mode = '0') {
        pane1->ftp_access = nullptr;
        showFtp(std::string("X:~") + mode + "srv~/127.0.0.1:" + std::to_string(server.port()) +
                ";BASE=/;USER=" + server.options().user + ";PWRD=" + server.options().password);
    }
    // A server whose every listing is `text` (repeated without end when asked).
    test::FtpServerOptions cannedServer(const std::string& text, bool mlsd = true) {
        test::writeHostFile(canned / "listing", text);
        return {.root = served.path(), .mlsd = mlsd, .listing = canned / "listing"};
    }
    // Whether pane 1 showed `text` (pane 2's own rebuild comes after it).
    bool told(const std::string& text) {
        const std::vector<std::string>& shown = ui.statusTexts(platform::kPaneMessage);
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    test::TempDir served, canned;
};

// "f00000", "f00001", ... as MLSD lines, each after a line of `junk` bytes
// that fits no form (so the listing is long for its rows); `shown` gets
// the names whose lines end within the first `cap` bytes. Lines end in LF
// alone, as libcurl hands a listing on (it turns CR LF into LF).
std::string mlsdRows(int count, std::size_t junk, std::size_t cap, Names& shown) {
    std::string text;
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "f%05d", i);
        text += std::string(junk, 'x') + "\ntype=file;size=1;modify=20200105000000; " + name + "\n";
        if (text.size() <= cap) shown.push_back(name);
    }
    return text;
}

Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FtpSource, HostileNamesAreRefusedWithAStatusText) {
    ScopedTz tz("UTC0");
    showFtp("X:~0srv~/ftp.example;BASE=/pub;USER=u;PWRD=p");
    EXPECT_EQ(pane1->on_ftp, 1);
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt", "huge.iso"}));
    EXPECT_EQ(pane1->entry_size[pane1->rowOf("huge.iso")], 6442450944);
    bool told = false;
    for (const std::string& s : ui.statusTexts(platform::kPaneMessage)) told |= s.find("../../evil.txt") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(ftp.listed, Names{"X:"});
}

TEST(FtpName, ControlBytesSlashesDotsAndOverlongNamesAreUnsafe) {
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"a.txt", true},
        {"\x83\x5c.txt", true},  // ソ: its trail byte is no backslash
        {"\xb1\xb2", true},       // half-width kana
        {std::string(255, 'n'), true},
        {std::string(256, 'n'), false},
        {"", false},
        {".", false},
        {"..", false},
        {std::string("..\0evil", 7), false},  // the slot would show ".."
        {std::string("\0", 1), false},
        {"tab\there", false},
        {"cr\rin", false},
        {"lf\nin", false},
        {"esc\x1b[2J", false},
        {"del\x7f", false},
        {"a/b", false},
        {"a\\b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(filelist::isSafeFtpName(c.name), c.safe) << c.name;
}

TEST_F(FtpSource, NulAndControlByteNamesFromARealServerAreRefusedWithAStatusText) {
    struct Form {
        bool mlsd;
        const char* prefix;  // the line up to its name
    };
    const Form forms[] = {{true, "type=file;size=1;modify=20200105000000; "},
                          {false, "-rw-r--r-- 1 ftp ftp 1 Jan 05  2020 "}};
    const std::string names[] = {"a.txt", std::string("..\0evil", 7), std::string("\0", 1), std::string(".\0", 2),
                                 "tab\there", "bell\x07", "del\x7f", "ok.txt"};
    char refused[400];
    std::snprintf(refused, sizeof refused, res::LoadString(res::kStrFtpNameRefused).c_str(), "..?evil");
    for (const Form& f : forms) {
        SCOPED_TRACE(f.mlsd ? "MLSD" : "LIST");
        std::string text;
        for (const std::string& n : names) text += f.prefix + n + "\r\n";
        test::FtpServer server(cannedServer(text, f.mlsd));
        showServer(server);
        EXPECT_EQ(pane1->names(), (Names{"a.txt", "ok.txt"}));
        EXPECT_TRUE(told(refused));
        pane1->OnDriveC();  // the next server is a new connection
    }
}

TEST_F(FtpSource, HugeListingIsCutAtItsBoundWithANotice) {
    doc->fhold = 200;  // rows; the listing bound is 200 x 512 bytes
    constexpr std::size_t kCap = 200 * 512;
    Names expected;
    // About 1 KB a row: the byte bound comes long before the row limit.
    const std::string text = mlsdRows(400, 1000, kCap, expected);
    ASSERT_GT(text.size(), 2 * kCap);
    ASSERT_LT(expected.size(), 150u);
    test::FtpServer server(cannedServer(text));
    showServer(server);
    EXPECT_EQ(sorted(pane1->names()), sorted(expected));
    EXPECT_TRUE(told(res::LoadString(res::kStrFtpListingCut)));
}

TEST_F(FtpSource, EscStopsAnEndlessListingAndTheListShowsWhatWasRead) {
    Names cycle;
    test::FtpServerOptions options = cannedServer(mlsdRows(20, 10, SIZE_MAX, cycle));
    options.endlessListing = true;
    options.rate = 20000;  // slow: the 9.7 MB bound would take minutes
    test::FtpServer server(options);
    // The first Esc is answered No and the transfer goes on; the second stops it.
    for (int vk : {0, int{platform::VK_ESCAPE}, 0, 0, int{platform::VK_ESCAPE}}) ui.pushKey(vk);
    ui.answerNext(platform::IDNO);
    ui.answerNext(platform::IDYES);
    showServer(server, '2');  // passive: pyftpdlib's throttled data channel fails in active mode
    ASSERT_EQ(ui.boxes().size(), 2u);
    for (const auto& box : ui.boxes()) {
        EXPECT_EQ(box.text, res::LoadString(res::kStrAbortQuestion));
        EXPECT_EQ(box.flags, platform::MB_YESNO);
    }
    EXPECT_EQ(ui.pendingKeys(), 0u);
    EXPECT_EQ(doc->esc_abort, 1);
    EXPECT_TRUE(told(res::LoadString(res::kStrFtpListingStopped)));
    EXPECT_EQ(pane1->on_ftp, 1);
    EXPECT_EQ(doc->ftp_connected, 1);
    for (const std::string& name : pane1->names())
        EXPECT_NE(std::find(cycle.begin(), cycle.end(), name), cycle.end()) << name;
}

TEST_F(FtpSource, LocalTimeSlotsShiftByTheMachinesOwnOffset) {
    const struct {
        const char* tz;
        const char* slot;
        std::int64_t shown;
    } cases[] = {
        {"JST-9", "X:~1srv~/ftp.example;BASE=/;USER=u;PWRD=p", kListed - 9 * 3600},
        {"EST5", "X:~3srv~/ftp.example;BASE=/;USER=u;PWRD=p", kListed + 5 * 3600},
        {"UTC0", "X:~1srv~/ftp.example;BASE=/;USER=u;PWRD=p", kListed},
        {"JST-9", "X:~2srv~/ftp.example;BASE=/;USER=u;PWRD=p", kListed},  // even digit: server times as sent
    };
    for (const auto& c : cases) {
        ScopedTz tz(c.tz);
        showFtp(c.slot);
        EXPECT_EQ(pane1->entry_extra[pane1->rowOf("a.txt")], c.shown) << c.tz << " " << c.slot;
    }
}

TEST(FtpListing, LastYearsDateWithoutAYearMovesIntoThisYear) {
    ScopedTz tz("UTC0");
    const std::int64_t now = 1781524800;  // 2026-06-15 12:00
    filelist::EntryCollection coll(10);
    const std::vector<platform::FtpEntry> entries = {
        {"year-ago", false, 1, now - 365 * 86400},
        {"year-and-a-day-ago", false, 1, now - 366 * 86400 - 86400},
    };
    filelist::collectFtpListing(entries, false, now, coll);
    EXPECT_EQ(coll.times[2], now);
    EXPECT_EQ(coll.times[3], now - 366 * 86400 - 86400);
}

TEST_F(FtpSource, ChoosingAnotherSlotClosesTheOpenConnectionFirst) {
    doc->sys_val[27] = "Y:~0two~/ftp.example;BASE=/;USER=u;PWRD=p";
    doc->ftp_connected = 1;
    pane1->OnFtp2();
    EXPECT_EQ(ftp.closes, 1);
    EXPECT_EQ(pane1->cur_dir, "Y:");
    EXPECT_TRUE(pane1->OnUpdateFtp2());
    EXPECT_FALSE(pane1->OnUpdateFtp3());
}

TEST_F(FtpSource, RealServerListingWithLocalTimesAndABackslashNameRefused) {
    ScopedTz tz("JST-9");
    test::TempDir root;
    test::writeHostFile(root / "a.txt", "hello");
    test::setHostTime(root / "a.txt", kListed);
    test::writeHostFile(root / "bad\\name.txt", "x");
    ::mkdir((root / "sub").c_str(), 0755);
    test::FtpServer server({.root = root.path()});
    pane1->ftp_access = nullptr;  // the document's connection
    showFtp("X:~1srv~/127.0.0.1:" + std::to_string(server.port()) + ";BASE=/;USER=" + server.options().user +
            ";PWRD=" + server.options().password);
    EXPECT_EQ(doc->ftp_connected, 1);
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt"}));
    EXPECT_EQ(pane1->entry_extra[pane1->rowOf("a.txt")], kListed - 9 * 3600);
    EXPECT_EQ(pane1->entry_size[pane1->rowOf("a.txt")], 5);
    ui.answerNext(platform::IDOK);
    pane1->OnTotalSize();  // refused on FTP folders
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(159));
    pane1->OnDriveC();  // a local folder again: the connection is closed
    EXPECT_EQ(doc->ftp_connected, 0);
    EXPECT_EQ(pane1->on_ftp, 0);
}

}  // namespace
