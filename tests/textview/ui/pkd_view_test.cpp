// The text pane over the real rich-edit control, offscreen: what the
// document's view update shows, the streaming of long rich text, the save
// question before edited content is replaced, the read-back, and the
// commands the pane takes over while it is the active view.
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_request.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/scripted_ui_services.h"
#include "platform/status_pane.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/vk_codes.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/frame_probe.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"
#include "textview/ui/text_pane_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Puts a text, a rich text or a picture into the document, runs its view update and checks what
// reaches the control, the pane's model, the document and the scripted user interface. Show()
// fills the document's fields directly, while OpenFile() writes a real file and goes through the
// dispatcher. Settings have to be in place before either runs, because the update happens inside
// the call; for the same reason answers and keys are queued before the step that asks for them.
// Deferred work is run by calling OnTimer() by hand, so a test can look at the pane before and
// after it.
std::string sjis(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

// The control's text has one CR per paragraph end where the text had CR LF.
std::string asControlText(std::string text) {
    // After the erase the search goes on behind the CR, so an empty line survives: "a", CR LF, CR
    // LF, "b" becomes "a", CR, CR, "b". An LF without a CR before it is left alone.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) text.erase(at + 1, 1);
    return text;
}

// Leaves the outer RTF group open; whoever appends to it must add the closing brace.
const std::string kRtfHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Courier;}{\\f1 Arial;}}";

// A rich text of exactly `size` bytes: numbered paragraphs, padded.
std::string rtfOfSize(std::size_t size) {
    std::string text = kRtfHeader;
    // The running number lets a test tell which parts of the text have reached the control.
    for (int n = 1; text.size() + 40 < size; ++n) text += "\\pard\\f1\\fs20 paragraph " + std::to_string(n) + "\\par\r\n";
    text += "\\pard end";
    // One byte is kept back for the closing brace. The filler continues the word "end", so
    // searching for "end" still finds the tail of the text.
    text.append(size - 1 - text.size(), 'e');
    text += '}';
    return text;
}

class PkdViewTest : public test::TextPaneFixture {
protected:

    // The document holds `text` as a file of the given kind just opened,
    // and runs its view update, as the file-open dispatcher does.
    void Show(const std::string& text, int kind, const std::string& path = "C:\\docs\\a.txt") {
        // The spare 1000 bytes take the terminator and what a load may add, such as the line feed
        // after a lone carriage return at the end. A failed assertion here leaves this helper, not
        // the calling test.
        ASSERT_TRUE(doc.GrowTextBuf(static_cast<int>(text.size()) + 1000));
        std::memcpy(doc.text_buf.data(), text.data(), text.size());
        doc.text_buf[text.size()] = 0;
        // The length leaves out the terminating zero; the read-back tests hold the pane to the
        // same rule.
        doc.text_len = static_cast<int>(text.size());
        doc.read_size = doc.text_len;
        doc.doc_kind = kind;
        doc.cur_path_1 = path;
        doc.active_side = 1;
        doc.doc_state = doc::kDocFileShown;
        // Tells the update what to do, so it has to be set before UpdateAllViews(). The save
        // question for the previous content comes up inside that call, when the document already
        // holds the new text and path.
        doc.update_mode = doc::kUpdateText;
        doc.UpdateAllViews();
    }

    // A file opened through the document, as a list opens it: the
    // file-open dispatcher reads a rich text whole and marks it for the pane.
    void OpenFile(const std::string& name, const std::string& bytes) {
        // The file really exists in the test's folder, so a save of the pane can write it and the
        // test can read it back.
        test::writeHostFile(home / name, bytes);
        doc.doc_state = doc::kDocFileShown;
        ASSERT_EQ(doc.OpenFileByType(PathOf(name), 0), 1);
    }
    void OpenRichText(const std::string& rtf) { OpenFile("a.rtf", rtf); }
    std::string PathOf(const std::string& name) const { return platform::toSystemPath(home / name); }

    std::string ControlText() { return view.control().GetWindowText(); }
    std::string LinePane() {
        // The texts are kept in the order they were set. An empty result means that none has been
        // put into this pane so far.
        const std::vector<std::string>& texts = ui.statusTexts(platform::kPaneLine);
        return texts.empty() ? std::string() : texts.back();
    }
};

TEST_F(PkdViewTest, ShiftJisTextWithCrLfAndTabsShowsWithItsLines) {
    doc.outdata = 5000000;
    // The lead byte of 表 is followed by 0x5C, the code of a backslash, and a real backslash comes
    // next; neither may be taken for the other. Three line ends give the four lines expected
    // below.
    const std::string text = sjis("一行目\tタブの後\r\nline 2\r\n\r\n\t表\\示\tlast");
    Show(text, convert::kKindText);
    EXPECT_EQ(ControlText(), asControlText(text));
    EXPECT_EQ(view.control().GetLineCount(), 4);
    EXPECT_FALSE(view.control().GetModify());
    EXPECT_EQ(doc.doc_state, doc::kDocFileShown + 1) << "each text load counts";
}

TEST_F(PkdViewTest, ALoneCarriageReturnAtTheEndGetsALineFeed) {
    Show("abcdefgh\r", convert::kKindText);
    // The line feed goes into the document's own buffer: nine bytes become ten, and text_len
    // counts the added one.
    EXPECT_EQ(std::string(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len)), "abcdefgh\r\n");
}

TEST_F(PkdViewTest, HeadOnlyShowsTheFirst8000Bytes) {
    // Far above the 9000 bytes shown, so the cut at 8000 comes from head_only.
    doc.outdata = 5000000;
    doc.head_only = 1;
    Show(std::string(9000, 'a'), convert::kKindText);
    EXPECT_EQ(view.control().GetTextLength(), 8000);
}

TEST_F(PkdViewTest, ReadBackRoundTripsCrLfTextByteForByte) {
    const std::string texts[] = {
        sjis("一\r\n二\r\n"),             // ends in a line end
        sjis("a\r\n\r\nb"),               // an empty line, no final line end
        sjis("表示\\\r\n\tx\r\n\r\n"),    // a trail byte 0x5C and a TAB
        "single",
    };
    for (const std::string& text : texts) {
        Show(text, convert::kKindText);
        // Overwrites what Show() put there; otherwise a read-back that wrote nothing would still
        // compare equal.
        std::fill(doc.text_buf.begin(), doc.text_buf.end(), 'Z');
        ASSERT_EQ(view.model().SyncControlToDocument(9, 0), 0);
        EXPECT_EQ(std::string(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len)), text);
        EXPECT_EQ(doc.text_buf[static_cast<std::size_t>(doc.text_len)], 0);
    }
}

TEST_F(PkdViewTest, ReadBackGrowsTheBufferForTextLongerThanItsCapacity) {
    doc.outdata = 5000000;  // no paging
    const std::string text = sjis("全角の行\r\n");
    std::string whole;
    while (whole.size() < 300000) whole += text;
    Show(whole, convert::kKindText);
    view.control().SetSel(0, 0);
    // With an empty selection at 0 this inserts. The text is 30,000 lines of 10 bytes and Show()
    // asked for 301,000 bytes of buffer, while the control now gives back 600,000.
    view.control().ReplaceSel(whole);  // the control now holds twice what the buffer held
    ASSERT_EQ(view.model().SyncControlToDocument(9, 0), 0);
    EXPECT_EQ(std::string(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len)), whole + whole);
    // One more than the length, for the terminating zero.
    EXPECT_GE(doc.text_cap, doc.text_len + 1);
}

TEST_F(PkdViewTest, ReadBackRefusesLongLinesWhileNotWrapping) {
    Show(std::string(1001, 'x') + "\r\n", convert::kKindText);
    // Queued first, because the message box is answered while the read-back is still running.
    ui.answerNext(platform::IDOK);
    EXPECT_EQ(view.model().SyncControlToDocument(9, 0), -1);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadStr(res::kStrLineTooLong));
}

TEST_F(PkdViewTest, ReadBackOfAWrappedTextAsksAndKeepsTheBreaksOnYes) {
    doc.wrap = 1;
    Show(std::string(300, 'w') + "\r\nend", convert::kKindText);
    ASSERT_GT(view.control().GetLineCount(), 2) << "the long line wraps";
    ui.answerNext(platform::IDYES);
    ASSERT_EQ(view.model().SyncControlToDocument(9, 1), 0);
    EXPECT_EQ(ui.boxes().back().text, res::LoadStr(res::kStrKeepWrapQuestion));
    const std::string back(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len));
    // The loaded text has a single line feed, so more than two show that the wrapped line ends
    // were written as real ones.
    EXPECT_GT(std::count(back.begin(), back.end(), '\n'), 2);
    // The same control is read a second time without a new load. Getting the loaded text back
    // shows that the Yes before it did not change the control.
    ui.answerNext(platform::IDNO);
    ASSERT_EQ(view.model().SyncControlToDocument(9, 1), 0);
    EXPECT_EQ(std::string(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len)), std::string(300, 'w') + "\r\nend");
}

TEST_F(PkdViewTest, AShortRichTextShowsAtOnceWithItsLineCount) {
    OpenRichText(kRtfHeader + "\\f0 one\\par two\\par three}");
    EXPECT_EQ(ControlText(), "one\rtwo\rthree");
    EXPECT_EQ(LinePane(), "3 line");
    EXPECT_FALSE(view.IsTimerRunning(kTimerLongText));
}

TEST_F(PkdViewTest, ARichTextOf500000BytesStreams205000AtOnceAndTheRestLater) {
    const std::string rtf = rtfOfSize(500000);
    OpenRichText(rtf);
    EXPECT_TRUE(view.IsTimerRunning(kTimerLongText));
    EXPECT_EQ(view.model().first_part_end, 205000);
    EXPECT_EQ(ControlText().find("end"), std::string::npos) << "only the first part is in";
    // The line count is put out when the text is complete; until then the pane stays blank.
    EXPECT_TRUE(LinePane().empty());
    view.OnTimer(kTimerLongText);
    EXPECT_FALSE(view.IsTimerRunning(kTimerLongText));
    // A second control takes the same bytes in one go and serves as the yardstick for the text put
    // together in two steps.
    auto whole = std::make_unique<platform::ui::CRichEditCtrl>();
    whole->SetWindowText("");
    EDITSTREAM es;
    struct Src { const std::string* s; std::size_t pos = 0; } src{&rtf};
    // The callback is a plain function pointer and cannot capture, so the source and its read
    // position travel in the cookie. Both must live until StreamIn() returns.
    es.dwCookie = reinterpret_cast<std::uintptr_t>(&src);
    es.pfnCallback = [](std::uintptr_t cookie, BYTE* buf, long cb, long* pcb) -> DWORD {
        auto* s = reinterpret_cast<Src*>(cookie);
        // At the end of the text this becomes 0, and a count of 0 ends the stream.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(cb), s->s->size() - s->pos);
        std::memcpy(buf, s->s->data() + s->pos, n);
        s->pos += n;
        *pcb = static_cast<long>(n);
        return 0;
    };
    whole->StreamIn(SF_RTF, es);
    EXPECT_EQ(ControlText(), whole->GetWindowText()) << "the completion shows the whole text";
    EXPECT_EQ(LinePane(), std::to_string(view.control().GetLineCount()) + " line");
}

TEST_F(PkdViewTest, ALongerRichTextStreamsToIts60thMarkAndIsInsertedInParts) {
    // One byte more than in the test before, which is enough to take the other road: a first part
    // that ends at a paragraph mark instead of at a fixed byte count.
    const std::string rtf = rtfOfSize(500001);
    OpenRichText(rtf);
    const int end = view.model().first_part_end;
    EXPECT_EQ(rtf.compare(static_cast<std::size_t>(end) - 4, 4, "\\par"), 0);
    EXPECT_EQ(view.control().GetLineCount(), 61) << "60 paragraphs and the line break added after them";
    // Zeros stand for "no key", so the stop checks find nothing and the insertion runs to its end.
    for (int i = 0; i < 10; ++i) ui.pushKey(0);
    view.OnTimer(kTimerLongText);
    EXPECT_GE(ui.keyPolls(), 4) << "one stop check between parts";
    const std::string shown = ControlText();
    EXPECT_EQ(shown.find("paragraph 1\r"), 0u);
    EXPECT_NE(shown.find("paragraph 5000\r"), std::string::npos);
    EXPECT_NE(shown.find("end"), std::string::npos);
    // Paragraph 61 is the first one after the first part, where an overlap would show. The CR in
    // the search keeps "paragraph 610" from matching.
    EXPECT_EQ(shown.find("paragraph 61\r"), shown.rfind("paragraph 61\r")) << "no part twice";
    EXPECT_EQ(shown.find("output canceled"), std::string::npos);
    EXPECT_EQ(view.windowTitle().toStdString(), PathOf("a.rtf")) << "the caption goes back to the path";
}

TEST_F(PkdViewTest, EscDuringTheInsertionLeavesTheBannerBetweenTheParts) {
    const std::string rtf = rtfOfSize(900000);
    OpenRichText(rtf);
    // A single Escape, which the first stop check between two parts picks up.
    ui.pushKey(platform::VK_ESCAPE);
    view.OnTimer(kTimerLongText);
    const std::string shown = ControlText();
    const std::size_t banner = shown.find(std::string(34, '-') + "<< output canceled >>" + std::string(34, '-'));
    ASSERT_NE(banner, std::string::npos);
    EXPECT_LT(shown.find("paragraph 60\r"), banner) << "the first part is back at the top";
    EXPECT_GT(shown.find("end"), banner) << "the inserted end follows the banner";
    EXPECT_EQ(shown.find("paragraph 1000\r"), std::string::npos) << "the middle was never inserted";
}

TEST_F(PkdViewTest, ANewUpdateKillsAPendingCompletion) {
    OpenRichText(rtfOfSize(300000));
    ASSERT_TRUE(view.IsTimerRunning(kTimerLongText));
    // Were the timer left running, its completion would put the rest of the old rich text into the
    // pane that now shows this file.
    OpenFile("plain.txt", "plain");
    EXPECT_FALSE(view.IsTimerRunning(kTimerLongText));
    EXPECT_EQ(ControlText(), "plain");
}

TEST_F(PkdViewTest, EditedContentAsksBeforeItIsReplaced) {
    Show("first", convert::kKindText, "C:\\docs\\first.txt");
    view.control().SetSel(0, 0);
    view.control().SendChars("x");
    ASSERT_TRUE(view.control().GetModify());
    // The question comes up inside the next Show(), so its answer has to be waiting.
    ui.answerNext(platform::IDNO);
    Show("second", convert::kKindText, "C:\\docs\\second.txt");
    ASSERT_EQ(ui.boxes().size(), 1u);
    // By now the document's path is already the second file's. The question names the first, so
    // the pane must remember the path of what it shows.
    EXPECT_NE(ui.boxes()[0].text.find("C:\\docs\\first.txt"), std::string::npos);
    EXPECT_EQ(ui.boxes()[0].text.rfind(sjis("内容が変更されています。テキストファイル\n"), 0), 0u);
    EXPECT_EQ(ui.boxes()[0].caption, res::LoadStr(res::kStrTextUpdateTitle));
    EXPECT_EQ(ui.boxes()[0].flags, static_cast<unsigned>(platform::MB_YESNOCANCEL));
    EXPECT_FALSE(view.control().GetModify()) << "No drops the edits";
}

// A rich text streamed in as RTF is written by the control's own RTF, so
// the edit and its formatting reach the file.
TEST_F(PkdViewTest, YesWritesAFormattedRichTextByTheControlsRtf) {
    OpenFile("memo.rtf", kRtfHeader + "\\f1 one\\par}");
    view.control().SetSel(0, 0);
    view.control().SendChars("X");
    // Two questions follow one another, and the answers are used in the order they are queued. The
    // check of pendingAnswers() below shows that both were asked.
    ui.answerNext(platform::IDYES);  // save the changed rich text
    ui.answerNext(platform::IDYES);  // as rich text
    Show("second", convert::kKindText, doc.prog_dir + "\\second.txt");
    EXPECT_EQ(ui.pendingAnswers(), 0u);
    const std::string saved = test::readHostFile(home / "memo.rtf");
    // The control writes RTF of its own making, so the test looks for the start, the letter, the
    // text and the font and does not compare the whole file.
    EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u) << saved;
    EXPECT_NE(saved.find(" X"), std::string::npos) << "the typed letter: " << saved;
    EXPECT_NE(saved.find(" one\\par"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Arial"), std::string::npos) << "the font goes with the text: " << saved;
}

TEST_F(PkdViewTest, DuringAKeyMacroTheTextQuestionIsAnsweredNoWithoutABox) {
    Show("first", convert::kKindText);
    view.control().SendChars("x");
    doc.macro_state = 1;
    Show("second", convert::kKindText, "C:\\docs\\b.txt");
    // No answer was queued either: the question is settled before a box is opened.
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(view.control().GetModify());
}

TEST_F(PkdViewTest, CancelKeepsTheEditsAndTheirFlag) {
    Show("first", convert::kKindText, "C:\\docs\\first.txt");
    view.control().SendChars("x");
    ui.answerNext(platform::IDCANCEL);
    Show("second", convert::kKindText, "C:\\docs\\second.txt");
    // The document took over the second text before the question was asked, so the edit lives on
    // in the control alone.
    EXPECT_EQ(ControlText(), "xfirst");
    EXPECT_TRUE(view.control().GetModify());
}

TEST_F(PkdViewTest, ClosingAsksAndCancelKeepsTheProgramAndTheEdits) {
    Show("first", convert::kKindText, "C:\\docs\\first.txt");
    view.control().SendChars("x");
    ui.answerNext(platform::IDCANCEL);
    EXPECT_FALSE(doc.SaveModified()) << "Cancel keeps the document open";
    // Back to 0 after a Cancel, so a later view update is not mistaken for the closing question.
    EXPECT_EQ(doc.save_query, 0);
    EXPECT_TRUE(view.control().GetModify());
    EXPECT_EQ(ControlText(), "xfirst");
    ui.answerNext(platform::IDNO);
    // The modify flag survived the Cancel, so the same edit is asked about again.
    EXPECT_TRUE(doc.SaveModified()) << "No lets it close";
}

TEST_F(PkdViewTest, TheClosingQuestionOfAnUneditedTextNeitherAsksNorEmptiesThePane) {
    Show("first", convert::kKindText, "C:\\docs\\first.txt");
    // No answer is queued, and the call returns true for a text whose modify flag is clear.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(ControlText(), "first");
    EXPECT_FALSE(view.control().GetModify());
    Show("second", convert::kKindText, "C:\\docs\\second.txt");  // no save question for the next file
    EXPECT_EQ(ControlText(), "second");
}

TEST_F(PkdViewTest, AnEditedTextWithoutANameIsOfferedAsTempTxtInTheListFolder) {
    doc.cur_dir_1 = "C:\\work";
    Show("first", convert::kKindText, "");
    view.control().SendChars("x");
    ui.answerNext(platform::IDNO);
    Show("second", convert::kKindText, "C:\\work\\b.txt");
    ASSERT_EQ(ui.boxes().size(), 1u);
    // With an empty path the name is built from the list's folder, here cur_dir_1, and temp.txt.
    EXPECT_NE(ui.boxes()[0].text.find("C:\\work\\temp.txt"), std::string::npos);
}

TEST_F(PkdViewTest, TabsBecomeBlanksAfterALoadWhenAsked) {
    doc.tab_to_space = 1;
    doc.n_tab = 4;
    Show("a\tb\r\n\tc", convert::kKindText);
    // Tab stops stand every four columns: after "a" in column 0 the tab fills three, at the start
    // of a line it fills four. The flag checked next must stay clear, or the following load would
    // ask to save an edit nobody made.
    EXPECT_EQ(ControlText(), "a   b\r    c");
    EXPECT_FALSE(view.control().GetModify());
}

TEST_F(PkdViewTest, ExpandingASelectionEndingAtALineStartLeavesThatLine) {
    doc.n_tab = 4;
    Show("a\tb\r\n\tc\r\n\td", convert::kKindText);
    view.control().SetSel(0, 6);  // from the first line to the start of the third
    view.model().ExpandTabsInSelection();
    EXPECT_EQ(ControlText(), "a   b\r    c\r\td");
}

TEST_F(PkdViewTest, WideBlankMarksComeOffAgainButABoxOfTheTextStays) {
    const std::string text = sjis("全角　空白と□の箱　");
    Show(text, convert::kKindText);
    view.control().SetSel(0, 0);
    view.model().ShowWideSpaces(1);
    // The two wide blanks now look like the box that belongs to the text. Taking the marks off
    // turns back just those two, so the character alone cannot decide which box is a mark.
    EXPECT_EQ(ControlText(), sjis("全角□空白と□の箱□"));
    view.control().SetSel(0, 0);
    view.model().ShowWideSpaces(0);
    EXPECT_EQ(ControlText(), text);
}

TEST_F(PkdViewTest, TheFaceTextGivesTheCharacterSet) {
    struct Case {
        std::string font;
        std::string face;
        int charSet;
    };
    const Case cases[] = {
        {"Gothic#", "Gothic", 0x80},            // a trailing "#": Shift-JIS
        {"Arial[pA2]", "Arial", 0},              // the code's character set
        {"Courier New", "Courier New", 1},       // the default set
        {sjis("ＭＳ"), sjis("ＭＳ"), 0x80},     // a double-byte face of four bytes
        {"AB", "AB", 1},                         // shorter than five bytes
        {"", "", 1},
    };
    for (const Case& c : cases) {
        doc.tblfnt = c.font;
        // The font setting is applied while a text is loaded, so each case loads it again. The
        // format is then read from a selection of one character.
        Show("text", convert::kKindText);
        view.control().SetSel(0, 1);
        CHARFORMAT2 cf;
        view.control().GetSelectionCharFormat(cf);
        EXPECT_EQ(std::string(cf.szFaceName), c.face) << c.font;
        EXPECT_EQ(view.model().char_format.charSet, c.charSet) << c.font;
        // In twips, of which 20 make a point: a txtsiz of 4 gives 210, and each step adds one and
        // a half points.
        EXPECT_EQ(cf.yHeight, (doc.txtsiz + 3) * 30) << c.font;
    }
}

TEST_F(PkdViewTest, AJumpRequestSelectsTheLineUpTo90Characters) {
    Show("one\r\ntwo\r\n" + std::string(100, 'x') + "\r\nfour", convert::kKindText);
    // A negative request names the line to jump to, here the third. "one" and "two" take four
    // positions each with their CR, so it starts at 8, and 90 of its 100 characters are selected.
    doc.scroll_req = -3;
    Show("one\r\ntwo\r\n" + std::string(100, 'x') + "\r\nfour", convert::kKindText);
    long a = 0;
    long b = 0;
    view.control().GetSel(a, b);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b - a, 90);
    EXPECT_EQ(doc.scroll_req, 1);
}

TEST_F(PkdViewTest, AnArrowKeyDuringTheInsertionGoesToTheListAfterwards) {
    OpenRichText(rtfOfSize(700000));
    ui.pushKey(platform::VK_DOWN);
    view.OnTimer(kTimerLongText);
    // The key is kept in hit_mark and a second timer hands it over later. Running that timer asks
    // for a rebuild of the lists and clears the mark, so the key acts once.
    EXPECT_EQ(doc.hit_mark, platform::VK_DOWN);
    ASSERT_TRUE(view.IsTimerRunning(kTimerKeyHandOver));
    view.OnTimer(kTimerKeyHandOver);
    EXPECT_FALSE(view.IsTimerRunning(kTimerKeyHandOver));
    EXPECT_EQ(doc.update_mode, doc::kUpdateListRebuild) << "the lists' redisplay acts on the key";
    EXPECT_EQ(doc.hit_mark, 0);
}

TEST_F(PkdViewTest, TheRelayoutOfLongTextsKeepsEveryClipboardFormat) {
    doc.outdata = 5000000;
    doc.line_sp_lead = 1;
    // The clipboard takes ownership of this object, so the test must not delete it.
    auto* held = new QMimeData;
    held->setText(QStringLiteral("kept text"));
    // A private format next to the text: putting back the text alone would lose it.
    held->setData(QStringLiteral("application/x-duopan-probe"), QByteArray("\x01\x02picture"));
    QGuiApplication::clipboard()->setMimeData(held);
    std::string text;
    while (text.size() < 60000) text += "  indented line of the text\r\n";
    Show(text, convert::kKindText);
    EXPECT_EQ(asControlText(text), ControlText());
    // Asked for again, since the object set above may have been replaced in between.
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(), QStringLiteral("kept text"));
    EXPECT_EQ(now->data(QStringLiteral("application/x-duopan-probe")), QByteArray("\x01\x02picture"));
}

TEST_F(PkdViewTest, UpdateMode65CopiesTheTableAndShowsNothingMore) {
    doc.src_path = "C:\\docs\\t.csv";
    Show("a,b\r\nc,d\r\n", convert::kKindCsv);
    // Set after a normal display of the table. The update answers by moving the mode on to
    // kUpdateTableCopied.
    doc.update_mode = doc::kUpdateTableCopyOnly;
    doc.UpdateAllViews();
    EXPECT_EQ(doc.update_mode, doc::kUpdateTableCopied);
    EXPECT_EQ(view.model().view_kind, convert::kKindCsv);
    // The copy of the text buffer stands; measuring it cuts its final line end.
    EXPECT_EQ(std::string(view.model().text_copy.data()), "a,b\r\nc,d");
    // Ten bytes less the final CR LF. The comparison above reads up to the first zero, so the copy
    // is terminated at the cut.
    EXPECT_EQ(view.model().text_copy_len, 8);
    EXPECT_EQ(view.control().GetTextLength(), 0) << "new content empties the control; nothing is shown";
}

TEST_F(PkdViewTest, MacroDisplayRequestMarksAPercentPath) {
    Show("text", convert::kKindText, "C:\\docs\\%macro.txt");
    // The request is picked up by the next view update and reset to none, so it takes effect once.
    doc.view_req = doc::kViewReqMacroDisplay;
    doc.update_mode = doc::kUpdateListRebuild;
    doc.UpdateAllViews();
    EXPECT_EQ(view.model().macro_view, 2);
    EXPECT_EQ(doc.view_req, doc::kViewReqNone);
}

TEST_F(PkdViewTest, APictureLoadTakesThePixelsOverAndReleasesTheDocumentsBlock) {
    // The fill value is looked for at the last index, 2999, to show that the whole block went
    // over.
    doc.img_bits.assign(3000, 0x5A);
    doc.img_bits_size = 3000;
    doc.img_alloc_size = 3000;
    doc.img_bits_owner = 1;
    doc.img_info.bmiHeader.biWidth = 40;
    doc.img_refresh = 1;
    doc.img_turn = 1;
    Show("", convert::kKindBmp, "C:\\docs\\p.bmp");
    const TextPaneModel& pane = view.model();
    EXPECT_EQ(pane.dib_bits_cap, 3000);
    EXPECT_EQ(pane.dib_bits[2999], 0x5A);
    BitmapInfo header;
    // The pane keeps its header as plain bytes; the copy is bounded by the smaller of the two
    // sizes.
    std::memcpy(&header, pane.dib_info.data(), std::min(sizeof header, pane.dib_info.size()));
    EXPECT_EQ(header.bmiHeader.biWidth, 40);
    EXPECT_EQ(doc.img_rotate, 1) << "a turn code of 1 adds a quarter turn";
    // With the owner mark and the allocated size at 0 the document no longer counts the block as
    // its own, and the pane holds the pixels.
    EXPECT_EQ(doc.img_bits_owner, 0);
    EXPECT_EQ(doc.img_alloc_size, 0);
    EXPECT_EQ(doc.img_bits_size, 3000) << "the size stays";
    EXPECT_EQ(doc.img_info.bmiHeader.biWidth, 40) << "the header stays";
}

TEST_F(PkdViewTest, TheRichTextSwitchTakesTheShownTextAsRichText) {
    Show("text", convert::kKindText, "C:\\docs\\notes.txt");
    doc.view_req = doc::kViewReqRichTextToggle;
    doc.UpdateAllViews();
    EXPECT_EQ(view.model().view_kind, convert::kKindRichText);
    // The name carries the new extension and no folder.
    EXPECT_EQ(view.model().shown_path, "notes.rtf");
    EXPECT_EQ(frame.toolbars.back(), convert::kKindRichText * 10000);
    EXPECT_EQ(ControlText(), "text") << "the text itself stays";
}

TEST_F(PkdViewTest, AnHtmlSourceShowsItsCommentsInOrange) {
    doc.src_view = 2;
    doc.vrule = 1;
    Show("<p>a<!-- note -->b", convert::kKindHtml, "C:\\docs\\a.htm");
    ASSERT_EQ(ControlText(), "<p>a<!-- note -->b");
    struct Probe {
        long pos;
        COLORREF colour;
    };
    // Position 5 is the "!" of the comment's opening and 16 its closing ">"; 1 lies in the tag and
    // 17 is the "b" behind the comment. A COLORREF holds red in its lowest byte, so 0x00A0FF is
    // full red with some green.
    for (const Probe& p : {Probe{5, 0x00A0FF}, Probe{16, 0x00A0FF}, Probe{1, doc.txchar}, Probe{17, doc.txchar}}) {
        view.control().SetSel(p.pos, p.pos + 1);
        CHARFORMAT2 cf;
        view.control().GetSelectionCharFormat(cf);
        EXPECT_EQ(cf.crTextColor, p.colour) << "at " << p.pos;
    }
}

TEST_F(PkdViewTest, ListDisplayTakesTheSideRoadsWithShiftAndLeavesThemWithout) {
    struct Case {
        int from;
        BOOL shift;
        int to;
    };
    using enum doc::ListLayout;
    // With Shift, the second list's layout and the text alone both lead to the single list.
    // Without it, the single list leads to the second list with text, so a text-only layout is not
    // restored by the way back. Rows with equal ends are layouts the command leaves as they are.
    const Case cases[] = {
        {kLayoutList2WithText, 1, kLayoutOneListStart},
        {kLayoutTextOnly, 1, kLayoutOneListStart},
        {kLayoutVerticalList2WithText, 1, kLayoutVerticalOneListStart},
        {kLayoutVerticalTextOnly, 1, kLayoutVerticalOneListStart},
        {kLayoutList1WithText, 1, kLayoutList1WithText},
        {kLayoutOneListStart, 1, kLayoutOneListStart},
        {kLayoutOneListStart, 0, kLayoutList2WithText},
        {kLayoutList1WithText, 0, kLayoutList2WithText},
        {kLayoutVerticalOneListStart, 0, kLayoutVerticalList2WithText},
        {kLayoutVerticalList1WithText, 0, kLayoutVerticalList2WithText},
        {kLayoutListsWithText, 0, kLayoutListsWithText},
        {kLayoutVerticalListsWithText, 0, kLayoutVerticalListsWithText},
    };
    for (const Case& c : cases) {
        doc.list_split = c.from;
        doc.shift_down = c.shift;
        ASSERT_TRUE(view.Commands().commands().dispatch(res::kCmdListDisplay));
        EXPECT_EQ(doc.list_split, c.to) << c.from << " shift " << c.shift;
    }
    // Counts the cases that change nothing as well.
    EXPECT_EQ(frame.steps, static_cast<int>(std::size(cases))) << "each command ends in one frame step";
}

TEST_F(PkdViewTest, JumpsGiveTheFocusBackToTheListOfFocusSide) {
    // Forgets activations recorded before the test's own commands.
    frame.activated.clear();
    doc.focus_side = 2;
    ASSERT_TRUE(view.Commands().commands().dispatch(res::kCmdJump1));
    doc.focus_side = 1;
    ASSERT_TRUE(view.Commands().commands().dispatch(res::kCmdJump3));
    // focus_side counts the lists from 1 and the frame from 0: side 2 activates list 1, side 1
    // activates list 0.
    EXPECT_EQ(frame.activated, (std::vector<int>{1, 0}));
}

}  // namespace
