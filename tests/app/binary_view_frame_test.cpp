// The binary and source views inside the real program: B in the list shows
// the file's hexadecimal dump, whose offsets and bytes are those od gives
// for the same page; the menu command steps back to the text; paging a
// 1 GB sparse file reaches its last bytes and comes round to its first;
// B steps plain text through the dump alone, HTML and PDF also through
// the source view, where a PDF shows its source dump; the source view of
// a long file pages through the file.
#include "app/control_text.h"
#include "app/file_size_limit.h"
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/ui/command_router.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/command_ids.h"
#include "platform/ui/box_answerer.h"
#include "support/random_bytes.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct DumpRow {
    unsigned long long offset = 0;
    std::string bytes;
    bool operator==(const DumpRow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const DumpRow& row) { return os << std::hex << row.offset << ":" << row.bytes.size(); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A blank-padded hexadecimal field; -1 when it holds anything else.
long long hexField(std::string_view field) {
    long long value = 0;
    bool any = false;
    for (char c : field) {
        if (c == ' ' && !any) continue;
        const int v = hexValue(c);
        if (v < 0) return -1;
        value = value * 16 + v;
        any = true;
    }
    return any ? value : -2;
}

// The rows of the dump the pane shows (lines end in CR there); the digits
// above the six are carried from the line that last showed them.
std::vector<DumpRow> paneRows(const std::string& text) {
    std::vector<DumpRow> rows;
    long long high = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\r', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const long long lineHigh = line.size() > 61 ? hexField(line.substr(0, 4)) : -1;
        const long long low = line.size() > 61 ? hexField(line.substr(4, 6)) : -1;
        if (low < 0 || lineHigh == -1) continue;
        if (lineHigh >= 0) high = lineHigh;
        DumpRow row{static_cast<unsigned long long>(high) << 24 | static_cast<unsigned long long>(low), {}};
        for (int i = 0; i < 16; ++i) {
            const std::size_t pos = 12 + 3 * static_cast<std::size_t>(i) + (i >= 8 ? 1 : 0);
            const int a = hexValue(line[pos]), b = hexValue(line[pos + 1]);
            if (a < 0 || b < 0) break;
            row.bytes.push_back(static_cast<char>(a * 16 + b));
        }
        rows.push_back(row);
    }
    return rows;
}

// What `od -A x -t x1 -v` gives for [start, end) of the host file.
std::vector<DumpRow> odRows(const std::string& hostPath, long start, long end) {
    const test::ProcessResult od =
        test::runProcess({"od", "-A", "x", "-t", "x1", "-v", "-j", std::to_string(start), "-N", std::to_string(end - start), hostPath});
    EXPECT_EQ(od.exitCode, 0);
    std::vector<DumpRow> rows;
    std::size_t at = 0;
    while (at < od.output.size()) {
        std::size_t lineEnd = od.output.find('\n', at);
        if (lineEnd == std::string::npos) lineEnd = od.output.size();
        const std::string line = od.output.substr(at, lineEnd - at);
        at = lineEnd + 1;
        DumpRow row;
        row.offset = std::strtoull(line.c_str(), nullptr, 16);
        for (std::size_t pos = line.find(' '); pos != std::string::npos && pos + 2 < line.size(); pos += 3)
            row.bytes.push_back(static_cast<char>(hexValue(line[pos + 1]) * 16 + hexValue(line[pos + 2])));
        if (!row.bytes.empty()) rows.push_back(row);
    }
    return rows;
}

class BinaryViewFrame : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
    }
    void Start() { ASSERT_TRUE(app.InitInstance()); }
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }
    void route(int id) { ASSERT_TRUE(app.frame()->router().route(id)); }
    // The list's cursor onto C:\work\<name>, which opens it.
    void OpenInList(const std::string& name) {
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        const std::string path = "C:\\work\\" + name;
        QTest::keyClick(frame.ListPane(1), Qt::Key_Home);
        for (int i = 0; i < 6 && app.document()->cur_path_1 != path; ++i) QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(app.document()->cur_path_1, path);
    }
    void PressB() { QTest::keyClick(app.frame()->ListPane(1), Qt::Key_B); }
    std::string shownText() { return app.frame()->TextPane()->control().GetWindowText(); }
    const TextPaneModel& pane() { return app.frame()->TextPane()->model(); }
    // The shown page is what od gives for the page's bytes.
    void ExpectPageAsOd(const std::string& hostPath, const char* step) {
        const std::vector<DumpRow> rows = paneRows(shownText());
        ASSERT_FALSE(rows.empty()) << step;
        EXPECT_EQ(rows, odRows(hostPath, pane().page_start, pane().page_end)) << step;
    }

    CPkdApp app{{}, ""};
};

TEST_F(BinaryViewFrame, BShowsTheHexDumpOfATextAndTheMenuCommandTheTextAgain) {
    std::string text;
    for (int i = 0; text.size() < 300000; ++i) text += platform::utf8ToSjis("表示の行 ") + std::to_string(i) + "\r\n";
    test::writeHostFile(home / "work/a.txt", text);
    Start();
    OpenInList("a.txt");
    ASSERT_EQ(shownText(), test::asShown(text));
    PressB();
    EXPECT_EQ(app.document()->src_view, 1);
    EXPECT_EQ(app.frame()->router().update(res::kCmdBinarySourceView).checked, 1);
    ExpectPageAsOd(home / "work/a.txt", "first page");
    EXPECT_EQ(pane().page_start, 0);
    // The first page of the 300 KB file is cut and says so.
    EXPECT_LT(pane().page_end, static_cast<long>(text.size()));
    EXPECT_NE(shownText().find(test::asShown(platform::utf8ToSjis("以後省略"))), std::string::npos);
    route(res::kCmdBinarySourceView);
    EXPECT_EQ(app.document()->src_view, 0);
    EXPECT_EQ(app.frame()->router().update(res::kCmdBinarySourceView).checked, 0);
    EXPECT_EQ(shownText(), test::asShown(text));
}

TEST_F(BinaryViewFrame, PagingTheDumpOfA1GbSparseFileReachesItsEndAndComesRound) {
    const std::string host = home / "work/huge.bin";
    const long long size = 1LL << 30;
    {
        const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "HEAD", 4, 0), 4);
        ASSERT_EQ(::ftruncate(fd, size - 8), 0);
        ASSERT_EQ(::pwrite(fd, "THE END!", 8, size - 8), 8);
        ::close(fd);
    }
    Start();
    OpenInList("huge.bin");
    PressB();
    ASSERT_EQ(app.document()->src_view, 1);
    ExpectPageAsOd(host, "first page");
    app.frame()->ActivateTextPane(0);
    // Previous from the first page goes to the page that holds the end.
    route(res::kCmdPageUp);
    EXPECT_EQ(pane().page_end, size);
    EXPECT_EQ(pane().page_start % 65536, 0);
    ExpectPageAsOd(host, "last page");
    const std::vector<DumpRow> rows = paneRows(shownText());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().bytes.substr(8), "THE END!");
    EXPECT_NE(shownText().find("THE END!"), std::string::npos) << "the character column";
    route(res::kCmdPageDown);
    if (pane().page_start != 0) route(res::kCmdPageDown);
    EXPECT_EQ(pane().page_start, 0);
    ExpectPageAsOd(host, "round to the start");
    EXPECT_EQ(paneRows(shownText()).front().bytes.substr(0, 4), "HEAD");
}

// A byte of the dump typed over and its line marked "*" as changed, then
// the list moved on: the save question's Yes writes the dump back, and
// the file differs in exactly that byte, on the first page and on a later
// page (the bytes before and after the page copied).
TEST_F(BinaryViewFrame, AByteTypedOverInTheDumpIsWrittenBackIntoTheFile) {
    const std::string data = test::randomBytes(200000, 31);
    test::writeHostFile(home / "work/data.bin", data);
    test::writeHostFile(home / "work/next.txt", "next\r\n");
    Start();
    const struct {
        int pagesDown, line, byte;
    } cases[] = {{0, 0, 0}, {0, 7, 9}, {1, 30, 15}};
    std::string want = data;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pagesDown << " " << c.line << " " << c.byte);
        OpenInList("data.bin");
        if (app.document()->src_view != 1) PressB();
        ASSERT_EQ(app.document()->src_view, 1);
        app.frame()->ActivateTextPane(0);
        for (int i = 0; i < c.pagesDown; ++i) route(res::kCmdPageDown);
        const long at = pane().page_start + c.line * 16 + c.byte;
        platform::ui::CRichEditCtrl& control = app.frame()->TextPane()->control();
        control.setFocus();
        control.SetSel(control.LineIndex(c.line), control.LineIndex(c.line));
        QTest::keyClick(&control, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(&control, "*");
        for (int i = 1; i < 12 + 3 * c.byte + (c.byte >= 8 ? 1 : 0); ++i) QTest::keyClick(&control, Qt::Key_Right);
        QTest::keyClick(&control, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&control, Qt::Key_Right, Qt::ShiftModifier);
        const char typed = static_cast<char>(static_cast<unsigned char>(want[at]) ^ 0x5a);
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(typed));
        QTest::keyClicks(&control, pair);
        ASSERT_TRUE(control.GetModify());
        want[at] = typed;
        test::EveryBoxYes yes;
        OpenInList("next.txt");
        ASSERT_EQ(yes.texts.size(), 1u);
        EXPECT_EQ(test::readHostFile(home / "work/data.bin"), want) << "byte " << at;
        EXPECT_EQ(test::filesIn(home / "work").size(), 2u) << "no temporary is left";
    }
}

// A write-back that cannot be written (writes past 4 KB fail, as on a full
// disk) says so, leaves the file byte for byte and no temporary, and keeps
// the edit on screen.
TEST_F(BinaryViewFrame, ADumpWriteBackThatFailsLeavesTheFileWhole) {
    const std::string data = test::randomBytes(20000, 32);
    test::writeHostFile(home / "work/data.bin", data);
    test::writeHostFile(home / "work/next.txt", "next\r\n");
    Start();
    OpenInList("data.bin");
    PressB();
    app.frame()->ActivateTextPane(0);
    platform::ui::CRichEditCtrl& control = app.frame()->TextPane()->control();
    control.setFocus();
    control.SetSel(0, 0);
    QTest::keyClick(&control, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(&control, "*");
    ASSERT_TRUE(control.GetModify());
    {
        test::EveryBoxYes yes;
        test::FileSizeLimit limit(4096);
        QTest::keyClick(app.frame()->ListPane(1), Qt::Key_Down);
        ASSERT_EQ(yes.texts.size(), 2u) << "the question, then why the write failed";
    }
    EXPECT_EQ(test::readHostFile(home / "work/data.bin"), data);
    EXPECT_EQ(test::filesIn(home / "work").size(), 2u) << "no temporary is left";
    EXPECT_TRUE(control.GetModify());
}

TEST_F(BinaryViewFrame, TheSourceViewOfALongFilePagesThroughIt) {
    std::string data;
    for (int i = 0; data.size() < 3000000; ++i) data += "record " + std::to_string(i) + "\r\n";
    test::writeHostFile(home / "work/long.dat", data);
    Start();
    OpenInList("long.dat");
    PressB();
    PressB();
    ASSERT_EQ(app.document()->src_view, 2);
    const auto expectShownBytes = [&](const char* step) {
        ASSERT_LT(pane().page_start, pane().page_end) << step;
        const std::string_view bytes(data.data() + pane().page_start, static_cast<std::size_t>(pane().page_end - pane().page_start));
        EXPECT_EQ(shownText(), test::asShown(bytes)) << step;
    };
    expectShownBytes("first page");
    EXPECT_EQ(pane().page_start, 0);
    app.frame()->ActivateTextPane(0);
    route(res::kCmdPageDown);
    EXPECT_EQ(pane().page_start, 1048576);
    expectShownBytes("second page");
    route(res::kCmdPageDown);
    EXPECT_EQ(pane().page_end, static_cast<long>(data.size()));
    expectShownBytes("last page");
    route(res::kCmdPageUp);
    EXPECT_EQ(pane().page_start, 1048576);
    expectShownBytes("back a page");
    route(res::kCmdPageDown);
    route(res::kCmdPageDown);
    EXPECT_EQ(pane().page_start, 0);
    expectShownBytes("round to the start");
}

TEST_F(BinaryViewFrame, BStepsThroughTheViewsAKindHas) {
    test::writeHostFile(home / "work/a.txt", "plain text\r\n");
    test::writeHostFile(home / "work/b.htm", "<html><body><p>page</p></body></html>\r\n");
    const std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Length 5 >>\nstream\nhello\nendstream\nendobj\n%%EOF\n";
    test::writeHostFile(home / "work/c.pdf", pdf);
    Start();
    struct Case {
        const char* name;
        std::vector<int> views;  // src_view after each B
        std::string sourceShows;  // in the source view
    } cases[] = {
        {"a.txt", {1, 0}, ""},
        {"b.htm", {1, 2, 0}, "<html><body><p>page</p></body></html>"},
        // The PDF's source dump: the file as text and its stream in hexadecimal.
        {"c.pdf", {1, 2, 0}, "68 65 6c 6c 6f"},
    };
    for (const Case& c : cases) {
        OpenInList(c.name);
        for (int view : c.views) {
            PressB();
            ASSERT_EQ(app.document()->src_view, view) << c.name;
            if (view == 1) ExpectPageAsOd(home / ("work/" + std::string(c.name)), c.name);
            if (view != 2) continue;
            EXPECT_NE(shownText().find(c.sourceShows), std::string::npos) << c.name << ": " << shownText();
        }
    }
    // The PDF shown as its source dump starts with the dump's mark.
    OpenInList("c.pdf");
    PressB();
    PressB();
    ASSERT_EQ(app.document()->src_view, 2);
    EXPECT_EQ(shownText().substr(0, 10), "%P%PDF-1.4");
    EXPECT_NE(shownText().find("stream  adrs = "), std::string::npos);
}

}  // namespace
