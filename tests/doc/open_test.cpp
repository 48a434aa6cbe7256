// The file-open dispatcher over real files in a temporary folder: the busy
// guard, the name tags, the read limits of rich and plain text, the exact
// text of the collecting and screen-text modes, the PDF input limit and
// hex strings, and what the panes are told.
#include "doc/doc_fixture.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A pane that records what the document tells it on each view update.
struct RecordingView : doc::DocView {
    // Values are copied during the update because the zoom a name tag sets is taken back before
    // OpenFileByType returns; reading the document afterwards would miss it.
    struct Seen {
        int update_mode, img_turn, img_zoom, img_zoom_fine, wrap, rtf_in_buf;
        std::string text;
    };
    // Must be set before the first update, which reads through it without a check; SetUp does so
    // before AddView.
    CPkdDoc* doc = nullptr;
    std::vector<Seen> seen;
    // An optional step run inside the update, after the values are recorded, that is, while the
    // dispatcher is still at work.
    std::function<void()> during;
    void OnUpdate() override {
        seen.push_back({doc->update_mode, doc->img_turn, doc->img_zoom, doc->img_zoom_fine, doc->wrap,
                        doc->rtf_in_buf, std::string(doc->text_buf.data(), std::max(doc->text_len, 0))});
        // Calling an empty std::function throws, and most tests set none.
        if (during) during();
    }
};

class OpenTest : public test::DocFixture {
protected:
    test::TempDir files;
    CPkdDoc doc{&ui, ""};
    RecordingView view;
    const std::string dir = platform::toSystemPath(files.path());

    void SetUp() override {
        DocFixture::SetUp();
        doc.EnsureSettingsLoaded(1);
        // Both limits are set after the settings are loaded, so the sizes expected below do not
        // depend on the loaded values.
        doc.indata = 512000;
        doc.outdata = 1048576;
        view.doc = &doc;
        doc.AddView(&view);
    }
    std::string makeFile(const std::string& name, const std::string& data) {
        test::writeHostFile(files / name, data);
        return dir + "\\" + name;
    }
    std::string text() const { return std::string(doc.text_buf.data(), std::max(doc.text_len, 0)); }
};

TEST_F(OpenTest, ACallWhileOneRunsReturnsZeroAndChangesNothing) {
    const std::string first = makeFile("first.txt", "first");
    const std::string second = makeFile("second.txt", "second");
    // Starts at a value the dispatcher's refusal does not give, so the 0 below proves that the
    // inner call was made.
    int inner = -1;
    // Without the guard the inner open would update the view too, run this step again and never
    // come to an end.
    view.during = [&] { inner = doc.OpenFileByType(second, 0); };
    EXPECT_EQ(doc.OpenFileByType(first, 0), 1);
    EXPECT_EQ(inner, 0) << "the view update re-entered the dispatcher";
    EXPECT_EQ(text(), "first");
    EXPECT_EQ(doc.cur_path_1, first);
    // The guard must be released at the end, or every later open would be refused.
    EXPECT_EQ(doc.open_busy, 0);
}

TEST_F(OpenTest, NameTagsHoldForTheirDisplayOnly) {
    struct Case {
        // Only the name matters here; each file holds a single "x". In "photo%R3" the letter gives
        // the turn 1 and the digit the zoom 3, while "#12" in "tens%B2#12" raises the turn of B
        // from 2 to 122.
        const char* name;
        int turn, zoom, fine, wrap;
        // The characters after "&" go to indices 1, 3, 0 and 2 in that order, so "1234" becomes
        // {3, 1, 4, 2}. Letters continue after 9, with A as 10 and B as 11, and "AB" fills only
        // indices 1 and 3.
        int vals[4];
    } cases[] = {
        {"photo%R3.jpg", 1, 3, 0, 0, {0, 0, 0, 0}},
        {"scan%x+7.bmp", 9, 7, 7, 0, {0, 0, 0, 0}},
        {"note%0.txt", 0, 5, 0, 1, {0, 0, 0, 0}},
        {"turn%L#.jpg", 403, 5, 0, 0, {0, 0, 0, 0}},
        {"tens%B2#12.jpg", 122, 2, 0, 0, {0, 0, 0, 0}},
        {"fine%V_2.jpg", 5, 5, 7, 0, {0, 0, 0, 0}},
        {"marks%_&1234.jpg", 0, 5, 0, 0, {3, 1, 4, 2}},
        {"short%_&AB.jpg", 0, 5, 0, 0, {0, 10, 0, 11}},
        {"range%_$LA.jpg", 0, 5, 0, 0, {0, 0, 0, 0}},   // 'L' is past 'K': no value
        {"far%R3aaaaaaaaaaaa.jpg", 0, 5, 0, 0, {0, 0, 0, 0}},  // '%' 15 before the dot
        {"none%.jpg", 0, 5, 0, 0, {0, 0, 0, 0}},       // nothing between '%' and dot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zoom 5 is a value of the test's own: a case that expects 5 shows that its tag left the
        // zoom alone, and the check after the call shows that it came back.
        doc.img_zoom = 5;
        doc.img_zoom_fine = 0;
        doc.wrap = 0;
        view.seen.clear();
        ASSERT_EQ(doc.OpenFileByType(makeFile(c.name, "x"), 0), 1);
        ASSERT_EQ(view.seen.size(), 1u);
        EXPECT_EQ(view.seen[0].img_turn, c.turn);
        EXPECT_EQ(view.seen[0].img_zoom, c.zoom);
        EXPECT_EQ(view.seen[0].img_zoom_fine, c.fine);
        EXPECT_EQ(view.seen[0].wrap, c.wrap);
        // Read from the document after the call: unlike the zoom, the marks are not taken back.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(doc.macro_vals[i], c.vals[i]) << "mark " << i;
        EXPECT_EQ(doc.img_zoom, 5) << "the zoom comes back after the display";
        EXPECT_EQ(doc.img_zoom_fine, 0);
    }
}

TEST_F(OpenTest, RichTextIsReadToTheLimitAndMarkedCut) {
    // The opening is 7 bytes long, so the file has exactly 4,000,000, well over both limits.
    const std::string rtf = makeFile("big.rtf", "{\\rtf1 " + std::string(4000000 - 7, 'a'));
    // A full read stops at indata and sets the cut flag. A head-only read stops at 50,000 and
    // leaves the flag at 0, although most of the file is missing there too.
    struct Case { bool headOnly; int length; BOOL cut; } cases[] = {{false, 512000, 1}, {true, 50000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headOnly);
        doc.head_only = c.headOnly;
        view.seen.clear();
        ASSERT_EQ(doc.OpenFileByType(rtf, 0), 1);
        EXPECT_EQ(doc.text_len, c.length);
        EXPECT_EQ(doc.read_size, c.length);
        EXPECT_EQ(doc.text_cut, c.cut);
        // The closing zero lies just past text_len, so the buffer must hold at least one byte more
        // than the text.
        EXPECT_EQ(doc.text_buf[static_cast<std::size_t>(c.length)], 0);
        EXPECT_EQ(text().substr(0, 7), "{\\rtf1 ");
        ASSERT_EQ(view.seen.size(), 1u);
        EXPECT_EQ(view.seen[0].update_mode, doc::kUpdateText);
        EXPECT_EQ(view.seen[0].rtf_in_buf, 1);
        EXPECT_TRUE(doc.aux_buf.empty()) << "rich text needs no conversion buffer";
    }
}

TEST_F(OpenTest, CollectingAndScreenTextModesGiveTheirExactBytes) {
    const std::string file = makeFile("b.txt", "hello");
    // The literal is split because a hex escape takes every hex digit that follows, and the "b" of
    // the name is one.
    std::string title = "\x81\xA1" "b.txt";
    while (title.size() < 80) title += "\x81\xA1";
    // Modes 9 and 10 end in a zero byte that belongs to the text, so the lengths 15 and 10 are
    // given; a plain literal would end before it.
    struct Case { int mode; std::string text; } cases[] = {
        {9, std::string("hello\r\n\\b.txt \0", 15)},
        {10, std::string("\r\n\\b.txt \0", 10)},
        {12, title + "\r\nhello\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        view.seen.clear();
        // A path that none of the calls opens, so that any change to it is noticed.
        doc.cur_path_1 = "C:\\shown.txt";
        ASSERT_EQ(doc.OpenFileByType(file, c.mode), 1);
        EXPECT_EQ(text(), c.text);
        EXPECT_TRUE(view.seen.empty()) << "these modes update no view";
        EXPECT_EQ(doc.cur_path_1, "C:\\shown.txt") << "nor change the shown path";
    }
}

TEST_F(OpenTest, APdfGivesTheInputLimitBack) {
    const std::string pdf = makeFile("a.pdf", "%PDF-1.4\n");
    // One limit equal to 512,000, one below and one above: whichever the conversion works with,
    // the caller's own must come back, and n_tbl with it.
    for (int before : {512000, 204800, 1048576}) {
        SCOPED_TRACE(before);
        doc.indata = before;
        doc.n_tbl = 9000;
        ASSERT_EQ(doc.OpenFileByType(pdf, 0), 1);
        EXPECT_EQ(doc.indata, before);
        EXPECT_EQ(doc.n_tbl, 9000);
    }
}

TEST_F(OpenTest, APdfIsConvertedWithTheRaisedLimit) {
    // 300,000 bytes: over the default 204,800, within the raised 512,000.
    doc.indata = 204800;
    ASSERT_EQ(doc.OpenFileByType(makeFile("mid.pdf", "%PDF-1.4\n" + std::string(300000, 'p')), 0), 1);
    // This shows only that the size was accepted; what the conversion makes of a file with no real
    // content is left open.
    EXPECT_NE(text(), platform::utf8ToSjis("ファイル容量オーバーです(>500KB)"));
    EXPECT_EQ(doc.indata, 204800);
}

TEST_F(OpenTest, APdfOverTheLimitIsRefusedWithTheSizeMessage) {
    doc.indata = 512000;
    // The content lacks the "%PDF" mark, so the name alone sends it this way. A refusal still
    // returns 1, and its message becomes the text.
    ASSERT_EQ(doc.OpenFileByType(makeFile("big.pdf", std::string(600000, 'p')), 0), 1);
    EXPECT_EQ(text(), platform::utf8ToSjis("ファイル容量オーバーです(>500KB)"));
}

TEST_F(OpenTest, PdfHexStringsBecomeCharacters) {
    // CIDs 34 and 35 are "A" and "B", 1219 (0x04C3) the first kanji of
    // lead byte 0x89; a line break inside a string stays.
    const std::string in = "<</F 1>> <00220023> <0\r\n4c3>x<>";
    // Input and result share aux_buf, with text_len as the length of both; text_buf has no part in
    // it.
    test::holdText(doc.aux_buf, in);
    doc.text_len = static_cast<int>(in.size());
    doc.shift_down = 1;
    doc.ConvertPdfHexStrings();
    // "<<" is no hex string and stays as it is, and the empty "<>" disappears. The digits 0 and
    // 4c3 form one number across the line break, and the break comes out ahead of the character.
    EXPECT_EQ(std::string(doc.aux_buf.data(), doc.text_len), "<</F 1>> AB \r\n\x89\x40x");
    EXPECT_EQ(doc.aux_buf[static_cast<std::size_t>(doc.text_len)], 0);
    EXPECT_EQ(doc.shift_down, 0);
}

TEST_F(OpenTest, PlainTextLongerThanTheLimitIsCutAndSaysSo) {
    const std::string file = makeFile("long.txt", std::string(600000, 'a'));
    const std::string omitted = res::LoadString(res::kStrDataOmitted);
    const std::string over = platform::utf8ToSjis("ファイル容量オーバーです(>500KB)");
    struct Case { bool headOnly; std::string text; } cases[] = {
        {false, std::string(512000, 'a') + omitted + over},
        {true, std::string(200000, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headOnly);
        doc.head_only = c.headOnly;
        ASSERT_EQ(doc.OpenFileByType(file, 0), 1);
        EXPECT_EQ(text(), c.text);
    }
}

TEST_F(OpenTest, AFileThatCannotBeReadNeverShowsTheLastText) {
    // A text is loaded first so that a failed read which left the buffer untouched would show it.
    ASSERT_EQ(doc.OpenFileByType(makeFile("first.txt", "first"), 0), 1);
    const std::string cannotOpen = res::LoadString(res::kStrCannotOpen);
    ASSERT_EQ(doc.OpenFileByType(dir + "\\gone.txt", 0), 1);
    EXPECT_EQ(text(), cannotOpen);
    // Rich text has its own read limits, so its failure is tried apart from that of plain text.
    ASSERT_EQ(doc.OpenFileByType(dir + "\\gone.rtf", 0), 1);
    EXPECT_EQ(text(), cannotOpen);
    if (geteuid() != 0) {  // root reads any file
        const std::string locked = makeFile("locked.txt", "secret");
        ASSERT_EQ(chmod((files / "locked.txt").c_str(), 0), 0);
        ASSERT_EQ(doc.OpenFileByType(locked, 0), 1);
        EXPECT_EQ(text(), cannotOpen);
    }
}

TEST_F(OpenTest, TextFormsDecodeTheFile) {
    // "日本" in each form the menu offers, and in Shift-JIS as it stands.
    struct Case { const char* name; std::string bytes; int form; } cases[] = {
        {"sjis.txt", "\x93\xFA\x96\x7B", 0},
        {"euc.txt", "\xC6\xFC\xCB\xDC", 3},
        {"jis.txt", "\x1B$BF|K\\\x1B(B", 4},
        {"utf8.txt", "\xE6\x97\xA5\xE6\x9C\xAC", 1},
        {"utf16.txt", std::string("\xE5\x65\x2C\x67", 4), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.text_form = c.form;
        ASSERT_EQ(doc.OpenFileByType(makeFile(c.name, c.bytes), 0), 1);
        // Two characters of two bytes each in Shift-JIS; whatever follows them is not compared.
        // The EUC bytes are the JIS ones with the top bit set (C6 FC for "F|"), and the UTF-16
        // ones have the low byte first.
        EXPECT_EQ(text().substr(0, 4), platform::utf8ToSjis("日本"));
    }
}

TEST_F(OpenTest, WhatThePanesAreTold) {
    const std::string file = makeFile("a.txt", "a");
    struct Case { int mode, listImages, listSplit; std::vector<int> modesSeen; int after; } cases[] = {
        {0, 0, doc::kLayoutTextOnly, {doc::kUpdateText}, doc::kUpdateText},
        {2, 0, doc::kLayoutTextOnly, {doc::kUpdateAfterLoad}, doc::kUpdateText},
        {0, 1, doc::kLayoutTextOnly, {doc::kUpdateAfterLoad}, doc::kUpdateNone},
        {1, 0, doc::kLayoutTextOnly, {}, doc::kUpdateNone},  // loaded only: the caller updates the views
        {0, 0, doc::kLayoutListsOnly, {}, doc::kUpdateAfterLoad},  // the lists alone: no text to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.listImages * 10 + c.listSplit);
        view.seen.clear();
        // Reset so that the value checked afterwards was set by this call and not by the case
        // before.
        doc.update_mode = doc::kUpdateNone;
        doc.list_img_state = c.listImages;
        doc.list_split = c.listSplit;
        ASSERT_EQ(doc.OpenFileByType(file, c.mode), 1);
        std::vector<int> modes;
        for (const RecordingView::Seen& s : view.seen) modes.push_back(s.update_mode);
        EXPECT_EQ(modes, c.modesSeen);
        EXPECT_EQ(doc.update_mode, c.after);
        // A completed display uses up the request for the lists; mode 1 leaves it for the caller,
        // who still has to update the views.
        EXPECT_EQ(doc.list_img_state, c.mode == 1 ? c.listImages : 0);
    }
}

TEST_F(OpenTest, ACommaSeparatedTableKeepsItsConversionBufferUntilTheNextCall) {
    ASSERT_EQ(doc.OpenFileByType(makeFile("t.csv", "a,b\r\n"), 0), 1);
    EXPECT_FALSE(doc.aux_buf.empty());
    EXPECT_EQ(doc.aux_buf_own, 1);
    ASSERT_EQ(doc.OpenFileByType(makeFile("n.txt", "n"), 0), 1);
    // The next open releases the buffer, so nothing may keep a pointer into aux_buf from one call
    // to the next.
    EXPECT_TRUE(doc.aux_buf.empty());
    EXPECT_EQ(doc.aux_buf_own, 0);
}

TEST_F(OpenTest, AnFtpFileThatCannotBeFetchedClosesTheConnectionAndReturnsZero) {
    doc.sys_val[kSysFtp1] = "X:~0server~/127.0.0.1;BASE=/;USER=u;PWRD=p";
    // Marked as connected beforehand, so the 0 below shows that the failure path cleared it.
    doc.ftp_connected = 1;
    ASSERT_EQ(doc.OpenFileByType(makeFile("shown.txt", "shown"), 0), 1);
    view.seen.clear();
    ui.answerNext(platform::IDOK);  // the connection's error box: no server listens there
    // 0 is also the answer to a call made while another runs, whereas an unreadable local file
    // returns 1 with a message as its text.
    EXPECT_EQ(doc.OpenFileByType("X:\\dir\\a.txt", 0), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(doc.ftp_connected, 0);
    ASSERT_EQ(view.seen.size(), 1u);
    EXPECT_EQ(view.seen[0].update_mode, doc::kUpdateTextAndLists) << "the lists redisplay";
    EXPECT_EQ(text(), "shown") << "the text stays";
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), res::LoadString(res::kStrCannotConnect));
    EXPECT_EQ(doc.open_busy, 0);
}

TEST_F(OpenTest, PagesAndSheetPartsShowAsTextWithTheirTablesInColumns) {
    // With vrule at 1 a bar closes each cell; with 0, as for the sheet below, blanks alone keep
    // the columns apart.
    doc.vrule = 1;
    ASSERT_EQ(doc.OpenFileByType(makeFile("a.html", "<html><body><table><tr><td>a</td><td>bb</td></tr></table>"), 0), 1);
    EXPECT_NE(text().find("a|bb|"), std::string::npos) << text();
    EXPECT_EQ(text().find("<td>"), std::string::npos) << text();
    doc.vrule = 0;
    ASSERT_EQ(doc.OpenFileByType(makeFile("s.xml", "<sheetData><row><c><v>7</v></c><c><v>88</v></c></row></sheetData>"), 0), 1);
    EXPECT_NE(text().find("7 88"), std::string::npos) << text();
}

TEST_F(OpenTest, AMidiFileShowsItsKindLineAndItsTextEvents) {
    // The length is given because of the zero byte after "MThd". FF 03 is the track-name event and
    // 04 the length of "Solo", so 4 + 1 + 3 + 4 makes 12.
    ASSERT_EQ(doc.OpenFileByType(makeFile("a.mid", std::string("MThd\0\xFF\x03\x04Solo", 12)), 0), 1);
    EXPECT_TRUE(text().starts_with(" MIDI  file")) << text();
    EXPECT_TRUE(text().ends_with(" Solo\r\n")) << text();
}

}  // namespace
