#include "flist_fixture.h"

#include "platform/ftp_list_parse.h"
#include "platform/message_box.h"
#include "res/string_table.h"
#include "support/ftp_server.h"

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
    std::vector<platform::FtpEntry> ListFolder(const std::string& path) override {
        listed.push_back(path);
        return platform::parseListListing(listing, kListed + 86400);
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
};

TEST_F(FtpSource, HostileNamesAreRefusedWithAStatusText) {
    ScopedTz tz("UTC0");
    showFtp("X:~0srv~/ftp.example;BASE=/pub;USER=u;PWRD=p");
    EXPECT_EQ(pane1->on_ftp, 1);
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt", "huge.iso"}));
    EXPECT_EQ(pane1->entry_size[pane1->rowOf("huge.iso")], 6442450944);
    bool told = false;
    for (const std::string& s : ui.statusTexts(0)) told |= s.find("../../evil.txt") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(ftp.listed, Names{"X:"});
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

TEST(FtpSlot, FieldsAndServerPaths) {
    const std::string slot = "X:~2srv~/ftp://host.example;BASE=/pub/;USER=me;PWRD=secret";
    EXPECT_EQ(filelist::ftpSlotField(slot, 0), "host.example");
    EXPECT_EQ(filelist::ftpSlotField(slot, 1), "me");
    EXPECT_EQ(filelist::ftpSlotField(slot, 2), "secret");
    EXPECT_EQ(filelist::ftpSlotField(slot, 3), "/pub/");
    EXPECT_EQ(filelist::ftpSlotField("X:/;BASE=/a;USER=u", 0), "");
    EXPECT_EQ(filelist::ftpServerPath("/pub/", "X:\\dir"), "/pub/dir");
    EXPECT_EQ(filelist::ftpServerPath("pub", "X:"), "/pub/");
    EXPECT_EQ(filelist::ftpServerPath("", "X:\\dir"), "/dir");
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
