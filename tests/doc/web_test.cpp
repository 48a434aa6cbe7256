// The document's addresses and built-in browser against real HTTP and FTP
// servers on 127.0.0.1: the history ring, in-document positions, list and
// file addresses, the external browser, page fetches with their history
// pages, refused statuses and downloads offered for saving.
#include "convert/file_kind.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/frame_probe.h"
#include "support/ftp_server.h"
#include "support/http_server.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Answers the save dialog with `answer` (no value: Cancel) and counts the asks.
struct SavePrompt : doc::WebSavePrompt {
    std::optional<std::string> answer;
    int asked = 0;
    // The path is written only when there is an answer; on Cancel it is left untouched and false
    // is returned. The filter is checked on every ask.
    bool AskSavePath(const std::string& filter, std::string& path) override {
        ++asked;
        EXPECT_EQ(filter, res::LoadString(res::kStrDownloadFilter));
        if (!answer) return false;
        path = *answer;
        return true;
    }
};

class WebTest : public test::DocFilesFixture {
protected:
    CPkdDoc doc{&ui, ""};
    test::FrameProbe frame;
    platform::RecordingProcessStarter starter;
    SavePrompt savePrompt;
    // The folder the test servers publish. It is separate from the document's own files, so
    // whatever turns up in the work folder or among those files got there through a fetch.
    test::TempDir site;

    void SetUp() override {
        DocFilesFixture::SetUp();
        frame.ui = &ui;
        doc.process_starter = &starter;
        doc.web_save_prompt = &savePrompt;
        // A nonzero value marks the settings as loaded, so fetches do not load them. The one test
        // that needs the real memory limits sets it back to 0.
        doc.settings_loaded = 9;
        // 1 selects the built-in browser; the external browser test sets it to 0.
        doc.text_browser = 1;
        doc.active_side = 1;
    }
    // The document's own spelling of a work file, with backslashes, for comparing with cur_path_2.
    // workHost() names the same file for the host's file functions, for reading what was written;
    // the two must stay in step.
    std::string work(const std::string& name) const { return doc.prog_dir + "\\TMP\\" + name; }
    std::string workHost(const std::string& name) const { return prog / ("TMP/" + name); }
    // The port comes from the running server, so the server has to be created before an address is
    // built.
    std::string address(const test::HttpServer& server, const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + path;
    }
};

TEST(WebHistory, TheThirtyFirstAdditionKeepsTwentyNineEntries) {
    CPkdDoc doc(nullptr, "");
    // Thirty additions leave 29 entries, a2 to a30, because the oldest is pushed out. The position
    // is also 29, one past the newest entry at index 28.
    for (int i = 1; i <= 30; ++i) doc.AddToHistory("a" + std::to_string(i));
    EXPECT_EQ(doc.web_hist_pos, 29);
    EXPECT_EQ(doc.web_hist[0], "a2");
    doc.AddToHistory("a31");
    EXPECT_EQ(doc.web_hist_pos, 29);
    EXPECT_EQ(doc.web_hist[0], "a3");
    EXPECT_EQ(doc.web_hist[28], "a31");
}

TEST(WebAddress, PositionsListAndFileAddresses) {
    char written[32];
    std::snprintf(written, sizeof written, "adrs://%6d", 1000000 + 123);
    struct Case {
        std::string text;
        int result;
    } cases[] = {
        {written, 123}, {"adrs://1999999", 999999}, {"adrs://10", 0}, {"%1C:\\a.txt", -1},
        {"file:///C:/a", -1}, {"http://host/", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CPkdDoc::IsAddressText(c.text), c.result) << c.text;
}

TEST_F(WebTest, ListAddressOpensInTheFirstListFileAddressInTheOtherOne) {
    const std::string a = makeFile("a.txt", "first");
    // Starts on side 2 to show that "%1" forces the first list whatever side is active. The frame
    // numbers its lists from 0, so side 1 appears as 0 in frame.activated.
    doc.active_side = 2;
    doc.OpenAddress("%1" + a);
    EXPECT_EQ(doc.cur_path_1, a);
    EXPECT_EQ(doc.active_side, 1);
    EXPECT_EQ(frame.activated, std::vector<int>{0});
    EXPECT_EQ(doc.doc_kind, convert::kKindText);

    ::mkdir((files / "b").c_str(), 0755);
    makeFile("b/b.txt", "second");
    const std::string b = dir + "\\b\\b.txt";
    std::string slashed = b;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // A file address carries forward slashes, and cur_path_2 must come out with backslashes again.
    // Side 1 is active at this point, so the file goes to side 2.
    doc.OpenAddress("file:///" + slashed);
    EXPECT_EQ(doc.cur_path_2, b);
    EXPECT_EQ(doc.active_side, 2);
    EXPECT_EQ(frame.activated, (std::vector<int>{0, 1}));
    EXPECT_EQ(doc.update_mode, doc::kUpdateAfterLoad);
}

TEST_F(WebTest, ExternalBrowserTakesWebAddressesAndOtherTargetsAfterAQuestion) {
    test::writeHostFile(site / "list.m3u", "a.mp3\r\n");
    test::HttpServer server(site.path());
    doc.text_browser = 0;
    // No answer is queued for this one: a real web address goes to the external browser without a
    // question.
    doc.OpenAddress("http://example.invalid/page");
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(starter.requests[0].file, "http://example.invalid/page");

    // "http-evil.sh" begins like a web address but is not one, and a file address names a local
    // program, so both must raise the same question as a plain path. Cancel leaves the request
    // count at 1.
    for (const char* target : {"C:\\evil.sh", "http-evil.sh", "file:///C:/evil.sh"}) {
        ui.answerNext(platform::IDCANCEL);
        doc.OpenAddress(target);
        EXPECT_EQ(starter.requests.size(), 1u) << "a refused target is not started: " << target;
    }
    ui.answerNext(platform::IDOK);
    doc.OpenAddress("C:\\tool.sh");
    ASSERT_EQ(starter.requests.size(), 2u);
    EXPECT_EQ(starter.requests[1].file, "C:\\tool.sh");

    // The page lands in a history page although text_browser is 0, which proves that the address
    // was fetched here and not handed on.
    doc.OpenAddress(address(server, "/list.m3u"));  // a playlist stays with the built-in browser
    EXPECT_EQ(starter.requests.size(), 2u);
    EXPECT_EQ(test::readHostFile(workHost("Pelkad100.htm")), "a.mp3\r\n");
}

TEST_F(WebTest, PageIsFetchedIntoTheWorkFileAndShownAsItsHistoryPage) {
    test::writeHostFile(site / "page.html", "<html><body>hello</body></html>");
    ::mkdir((site / "dir").c_str(), 0755);
    test::writeHostFile(site / "dir/index.html", "inside");
    test::HttpServer server(site.path());
    // The history page is numbered 100 plus the position, so 5 gives Pelkad105.htm. The fetch
    // first fills Pelkadtmp.htm, and the history page has the same content.
    doc.web_hist_pos = 5;
    doc.OpenAddress(address(server, "/page.html"));
    EXPECT_EQ(test::readHostFile(workHost("Pelkadtmp.htm")), "<html><body>hello</body></html>");
    EXPECT_EQ(test::readHostFile(workHost("Pelkad105.htm")), "<html><body>hello</body></html>");
    EXPECT_EQ(doc.cur_path_2, work("Pelkad105.htm"));
    EXPECT_EQ(doc.active_side, 2);
    EXPECT_EQ(frame.activated, std::vector<int>{1});
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), "127.0.0.1:" + std::to_string(server.port()) + "    file = page.html");

    doc.web_hist_pos = 0;
    // An error status with a body is shown like any other page, under number 100 since the
    // position is back at 0.
    doc.OpenAddress(address(server, "/missing.html"));  // a 404 page is a page
    EXPECT_EQ(doc.cur_path_2, work("Pelkad100.htm"));
    EXPECT_NE(test::readHostFile(workHost("Pelkad100.htm")).find("404"), std::string::npos);

    // A marker that no fetch would produce: if it is still there afterwards, nothing new was
    // shown. The folder does hold an index.html, so following the redirect would have replaced it.
    doc.cur_path_2 = "kept";
    doc.OpenAddress(address(server, "/dir"));  // answered by a 301 to "/dir/"
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), res::LoadString(res::kStrPageUnavailable));
    EXPECT_EQ(doc.cur_path_2, "kept");
}

TEST_F(WebTest, AFetchedPageShowsAsItsText) {
    test::writeHostFile(site / "page.html",
                        "<html><body><h1>Title</h1><p>see <a href=\"http://x.test/\">there</a></body></html>");
    test::HttpServer server(site.path());
    doc.settings_loaded = 0;  // the fetch loads them: the memory limits the conversion works within
    doc.OpenAddress(address(server, "/page.html"));
    // The text is taken by its length, not up to a terminator. A negative length is raised to 0
    // first, since the cast to size_t would turn it into a huge count.
    const std::string shown(doc.text_buf.data(), static_cast<std::size_t>(std::max(doc.text_len, 0)));
    EXPECT_NE(shown.find("$:Title"), std::string::npos) << shown;
    // A link becomes a numbered mark in front of its text, and the address is listed under the
    // same number, so both have to carry 01.
    EXPECT_NE(shown.find("see  @01:there"), std::string::npos) << shown;
    EXPECT_NE(shown.find("@01 http://x.test/"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<p>"), std::string::npos) << shown;
}

TEST_F(WebTest, PageThatBreaksOffOrIsStoppedShowsNothing) {
    test::writeHostFile(site / "page.html", "whole");
    // The second argument lists the paths whose reply the server cuts short.
    test::HttpServer server(site.path(), {"/broken.html"});
    doc.cur_path_2 = "kept";
    ui.answerNext(platform::IDOK);  // libcurl's message
    doc.OpenAddress(address(server, "/broken.html"));
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), res::LoadString(res::kStrReadIncomplete));
    EXPECT_EQ(doc.cur_path_2, "kept");
    EXPECT_FALSE(test::hostFileExists(workHost("Pelkadtmp.htm"))) << "no page that looks complete";

    // The key is queued before the fetch starts, so the fetch finds it while running. This page is
    // served whole, so only the stop can keep it from being shown.
    ui.pushKey(platform::VK_ESCAPE);
    ui.answerNext(platform::IDYES);  // "stop?"
    doc.OpenAddress(address(server, "/page.html"));
    // No answer left over means the question really was asked; without this, a fetch failing for
    // another reason would pass as well.
    EXPECT_EQ(ui.pendingAnswers(), 0u);
    EXPECT_EQ(doc.cur_path_2, "kept");
    EXPECT_FALSE(test::hostFileExists(workHost("Pelkadtmp.htm")));
}

TEST_F(WebTest, PassThatTakesAMinuteEndsTheFetchWithNothingShown) {
    test::writeHostFile(site / "page.html", std::string(100, 'p'));
    test::HttpServer server(site.path());
    std::int64_t ms = 0;
    // Any two readings are at least 60,001 ms apart, just past a minute, so the time limit is
    // reached without real waiting.
    doc.steady_ms = [&ms] { return ms += 60001; };  // each look at the clock: a minute later
    doc.cur_path_2 = "kept";
    doc.OpenAddress(address(server, "/page.html"));
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), res::LoadString(res::kStrTimeOver));
    EXPECT_EQ(doc.cur_path_2, "kept");
    EXPECT_FALSE(test::hostFileExists(workHost("Pelkadtmp.htm")));
}

TEST_F(WebTest, HttpsAddressKeepsItsSchemeAndIsNeverFetchedInTheClear) {
    test::writeHostFile(site / "page.html", "plain");
    test::HttpServer server(site.path());  // speaks plain HTTP only
    doc.cur_path_2 = "kept";
    // The server cannot answer a TLS handshake, so the fetch must fail with one box. Had the
    // address been retried as plain HTTP, the page would have arrived and replaced "kept".
    ui.answerNext(platform::IDOK);  // the TLS failure's box
    doc.OpenAddress("https://127.0.0.1:" + std::to_string(server.port()) + "/page.html");
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), res::LoadString(res::kStrNoReply));
    EXPECT_EQ(doc.cur_path_2, "kept");
}

TEST_F(WebTest, DownloadsByNameAndSizeAreOfferedForSaving) {
    // The sizes sit on both sides of the limit: 1,023 bytes is still a page, 1,024 is a download.
    // The upper-case ZIP shows that the extension is matched regardless of case.
    test::writeHostFile(site / "small.zip", std::string(1023, 'z'));
    test::writeHostFile(site / "exact.ZIP", std::string(1024, 'y'));
    test::writeHostFile(site / "big.exe", std::string(5000, 'x'));
    test::HttpServer server(site.path());

    doc.OpenAddress(address(server, "/small.zip"));  // below 1,024 bytes: a page
    EXPECT_EQ(savePrompt.asked, 0);
    EXPECT_EQ(doc.cur_path_2, work("Pelkad100.htm"));

    savePrompt.answer = dir + "\\saved.zip";
    doc.OpenAddress(address(server, "/exact.ZIP"));  // saved, and shown since it is small
    EXPECT_EQ(savePrompt.asked, 1);
    EXPECT_EQ(test::readHostFile(files / "saved.zip"), std::string(1024, 'y'));
    EXPECT_EQ(doc.cur_path_2, dir + "\\saved.zip");

    // The prompt still answers saved.zip, which the previous download created, so the overwrite
    // question comes up. Cancel must leave the 1,024 bytes in place.
    ui.answerNext(platform::IDCANCEL);  // "exists: overwrite?"
    doc.OpenAddress(address(server, "/big.exe"));
    EXPECT_EQ(test::readHostFile(files / "saved.zip"), std::string(1024, 'y')) << "a refused overwrite keeps it";

    // A new name, so no overwrite question and no queued answer is needed. At 5,000 bytes the file
    // is saved but not opened, and the marker stays.
    savePrompt.answer = dir + "\\big.exe";
    doc.cur_path_2 = "kept";
    doc.OpenAddress(address(server, "/big.exe"));  // saved, not shown
    EXPECT_EQ(test::readHostFile(files / "big.exe"), std::string(5000, 'x'));
    EXPECT_EQ(doc.cur_path_2, "kept");
}

TEST_F(WebTest, FtpFolderListsEscapedNamesAndAFileIsAlwaysOffered) {
    for (const char* name : {"a.txt", "b.txt", "<b>&x.txt", "d.txt"}) test::writeHostFile(site / name, "data");
    ::mkdir((site / "sub").c_str(), 0755);
    test::FtpServer server({.root = site.path()});
    const std::string host = "ftp://127.0.0.1:" + std::to_string(server.port());
    // The login is appended after the path, so for a file it follows the name: "/a.txt;USER=...".
    const std::string login = ";USER=" + server.options().user + ";PWRD=" + server.options().password;

    doc.OpenAddress(host + "/" + login);
    const std::string page = test::readHostFile(workHost("Pelkad100.htm"));
    std::size_t lines = 0;
    for (std::size_t at = page.find("<br>"); at != std::string::npos; at = page.find("<br>", at + 1)) ++lines;
    // Four files and one folder, one line break each. The name holding markup characters must be
    // escaped, or it would be read as a tag in the page.
    EXPECT_EQ(lines, 5u);
    EXPECT_NE(page.find("&lt;b&gt;&amp;x.txt<br>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("sub/<br>"), std::string::npos);

    // Four bytes are far below the 1,024 limit that applies over HTTP, yet the save prompt is
    // asked once. It has no answer set, which counts as Cancel.
    doc.OpenAddress(host + "/a.txt" + login);  // a file, however small: offered, then shown on Cancel
    EXPECT_EQ(savePrompt.asked, 1);
    // The same page number as the folder listing: the position has not moved, so the second fetch
    // replaces the first page.
    EXPECT_EQ(test::readHostFile(workHost("Pelkad100.htm")), "data");
    // After the fetch neither the connection flag nor the session may remain.
    EXPECT_EQ(doc.ftp_connected, 0);
    EXPECT_FALSE(doc.inet_session);
}

// An FTP folder whose listing is one endless line: the fetch reads it only
// up to the document's byte bound, shows no page and says why.
TEST_F(WebTest, FtpFolderWhoseListingIsOneEndlessLineShowsNoPageAndSaysWhy) {
    test::TempDir canned;
    // The block has no line end, so repeating it never completes a line. Reading line by line
    // without a byte limit would not finish.
    test::writeHostFile(canned / "line", std::string(4096, 'x'));
    test::FtpServer server({.root = site.path(), .listing = canned / "line", .endlessListing = true});
    std::vector<std::string> titles;
    doc.show_frame_title = [&](const std::string& t) { titles.push_back(t); };
    doc.OpenAddress("ftp://127.0.0.1:" + std::to_string(server.port()) + "/;USER=" + server.options().user +
                    ";PWRD=" + server.options().password);
    // The callback refers to the local titles, while the document belongs to the fixture and
    // outlives this test body, so it has to be unhooked before titles goes away.
    doc.show_frame_title = nullptr;
    EXPECT_FALSE(test::hostFileExists(workHost("Pelkad100.htm")));
    // Exactly one title is expected: the message that the listing was cut, and nothing before or
    // after it.
    EXPECT_EQ(titles, std::vector<std::string>{res::LoadString(res::kStrFtpListingCut)});
}

}  // namespace
