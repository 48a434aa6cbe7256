// The search command over a fixture tree: the marked entries are searched,
// folders with all their sub-folders, and the results file
// "TMP\PelkadFd.txt" holds the entries, or "# Not Found #".
#include "filelist/doc_dispatcher.h"
#include "filelist/flist_fixture.h"
#include "platform/encoding.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/shown_name.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "res/command_ids.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using test::ListFixture;

std::string sj(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The dialog as the user fills it.
struct ScriptedFindPrompt : filelist::FindInFilesPrompt {
    bool AskFindInFiles(filelist::FindRequest& request) override {
        shown.push_back(request);
        request = answer;
        return true;
    }
    filelist::FindRequest answer;
    std::vector<filelist::FindRequest> shown;
};

class FindFixture : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        ::mkdir((prog / "TMP").c_str(), 0755);
        dispatcher = std::make_unique<test::DocDispatcher>(*doc);
        doc->services = dispatcher.get();
    }
    void TearDown() override {
        doc->services = nullptr;
        ListFixture::TearDown();
    }
    // Searches every entry of C:\tree for `typed`.
    void search(const std::string& typed, int noConfirm = 1) {
        start("C:\\tree", "C:\\");
        pane1->find_prompt = &prompt;
        if (windowBytes) pane1->find_window_bytes = windowBytes;
        pane1->OnSelectAllEntries();
        prompt.answer.text = typed;
        prompt.answer.noConfirm = noConfirm;
        pane1->commands().dispatch(res::kCmdSearch);
    }
    std::string results() {
        std::string out;
        EXPECT_EQ(platform::readWholeHostFile(prog / "TMP/PelkadFd.txt", out), 0);
        return out;
    }

    std::unique_ptr<test::DocDispatcher> dispatcher;
    ScriptedFindPrompt prompt;
    std::size_t windowBytes = 0;  // the list's own when 0
};

TEST_F(FindFixture, HitsOfFilesAndSubFoldersBecomeResultEntries) {
    file("tree/a.txt", "line one\r\nfind ab here\r\n");
    file("tree/short.txt", "ab");
    file("tree/sub/b.txt", "xx ab yy");
    search("AB");
    // In list order: the folder first.
    EXPECT_EQ(results(), sj("\n> \"C:\\tree\\sub\\b.txt::1&-1\" 1 行 4 文字 \nxx ab■ yy\n"
                            "\n> \"C:\\tree\\a.txt::2&-1\" 2 行 7 文字 \n\nfind ab■ here\n"));
    EXPECT_EQ(pane1->find_hits, 2);
    EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).back(), " hit : 2 ");
    // The first file searched shows as the progress; the pane is cleared
    // at the end.
    const std::vector<std::string>& progress = ui.statusTexts(platform::kPaneMessage);
    EXPECT_NE(std::find(progress.begin(), progress.end(), "C:\\tree\\sub\\b.txt"), progress.end());
    EXPECT_EQ(progress.back(), "");
    ASSERT_FALSE(dispatcher->opens.empty());
    EXPECT_EQ(dispatcher->opens.back(), doc->prog_dir + "\\TMP\\PelkadFd.txt|0");
    EXPECT_EQ(prompt.shown.size(), 1u);
    // The next search opens the dialog with this one's text.
    pane1->commands().dispatch(res::kCmdSearch);
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].text, "AB");
}

TEST_F(FindFixture, NothingFoundWritesTheNotFoundLine) {
    file("tree/a.txt", "nothing to see\r\n");
    search("ab");
    EXPECT_EQ(results(), "# Not Found #\r\n");
    EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).back(), " hit : 0 ");
}

// No count of sub-folders or entries cuts the search short.
TEST_F(FindFixture, AFolderWithManySubFoldersIsSearchedWhole) {
    for (int i = 0; i < 120; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tree/all/d%03d/f.txt", i);
        file(name, i == 119 ? "the needle\r\n" : "hay\r\n");
    }
    search("needle");
    EXPECT_EQ(pane1->find_hits, 1);
    EXPECT_NE(results().find("d119\\f.txt::1&"), std::string::npos);
}

// The whole file is searched, beyond what the text pane would show of it.
TEST_F(FindFixture, AHitAtTheEndOfALargeTextIsFound) {
    file("tree/big.txt", std::string(3u << 20, 'x') + "needle\r\n");
    search("needle");
    EXPECT_EQ(pane1->find_hits, 1);
}

// A file longer than the window is searched a window at a time: the
// results are those of the whole file, every hit once, with its line,
// column and excerpt, whatever falls on a window's edge (a double-byte
// character, a gap, a line end, an excerpt, a line that began windows
// before). The text mixes the patterns' pieces at random places among
// double-byte characters, line ends of every kind and long lines.
TEST_F(FindFixture, AFileLongerThanTheWindowGivesTheResultsOfTheWholeFile) {
    const std::vector<std::string> pieces = {
        "needle", "NEEDLE", "ab", "cd", "abc", "axc", "de", sj("設定"), sj("あ"), sj("ﾊﾟ"), " ", sj("　"),
        "\r\n", "\r", "\n", std::string(120, 'x'), std::string(700, 'y'), sj("ファイル"), "a", "c", sj("瑞"),
        // Read from its second byte, this run gives 瑞 (0x90 0x90) again and again.
        repeated(sj("艶翠"), 100)};
    std::mt19937 random(20);
    std::string text;
    while (text.size() < 200000) text += pieces[random() % pieces.size()];
    const struct Case {
        const char* typed;  // UTF-8
        int matchCase, acrossLines, wholeWords;
    } cases[] = {
        {"needle", 1, 0, 0}, {"NEEDLE", 0, 0, 0}, {"設定", 1, 0, 0}, {"定あ", 1, 0, 0},
        {"ab*cd", 0, 0, 0},  {"ab*cd", 0, 1, 0},  {"ab*cd", 0, 0, 1}, {"ab*cd*de", 0, 1, 0},
        {"a%c", 0, 0, 0},    {"a#c!b", 0, 0, 0},  {"abc!de", 0, 0, 0}, {"%定", 1, 0, 0},
        {"瑞", 1, 0, 0},
    };
    doc->outdata = 1 << 26;
    // With zero bytes at its head a text file is searched only over its
    // first 2000 bytes, in a window as a whole.
    for (const std::string& head : {std::string(), std::string(5, '\0') + " a binary head "}) {
        file("tree/long.txt", head + text);
        for (const Case& c : cases) {
            prompt.answer.matchCase = c.matchCase;
            prompt.answer.acrossLines = c.acrossLines;
            prompt.answer.wholeWords = c.wholeWords;
            windowBytes = std::size_t{1} << 24;
            search(sj(c.typed));
            const std::string whole = results();
            const int wholeHits = pane1->find_hits;
            windowBytes = 1;
            search(sj(c.typed));
            if (head.empty()) {
                EXPECT_GT(wholeHits, 10) << c.typed;
            }
            EXPECT_EQ(pane1->find_hits, wholeHits) << c.typed << " after " << head.size();
            EXPECT_EQ(results(), whole) << c.typed << " after " << head.size();
        }
    }
}

// A file the dispatcher cannot convert gives its message as text; that is
// no text of the file and never a hit.
TEST_F(FindFixture, TheMessageOfAFileThatCannotBeConvertedIsNotSearched) {
    file("tree/a.doc", sj("フォーマット") + std::string(100, ' '));
    search(sj("フォーマット"));
    EXPECT_EQ(results(), "# Not Found #\r\n");
    EXPECT_EQ(doc->html_mode, 0);
}

TEST_F(FindFixture, NoAtAHitQuestionStopsTheSearchAndShowsThatFile) {
    file("tree/a.txt", "ab one\r\nab two\r\n");
    ui.answerNext(platform::IDYES);
    ui.answerNext(platform::IDNO);
    search("ab", 0);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].caption, res::LoadString(res::kStrSearchInFilesItem));
    EXPECT_NE(ui.boxes()[1].text.find(sj("C:\\tree\\a.txt::2&-1\" 2 行")), std::string::npos);
    EXPECT_EQ(pane1->find_hits, 1);
    EXPECT_EQ(dispatcher->opens.back(), "C:\\tree\\a.txt|0") << "the results file is not shown";
    EXPECT_EQ(doc->scroll_req, -2);
    EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).back(), " hit : 1 ");
}

// Past the results file's limit the hits are counted and a closing line
// says how many were not written.
TEST_F(FindFixture, HitsBeyondTheResultsLimitAreReportedNotDropped) {
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "ab\r\n";
    file("tree/a.txt", many);
    doc->outdata = 1000;
    search("ab");
    const std::string text = results();
    int written = 0;
    for (std::size_t at = text.find("\n> \""); at != std::string::npos; at = text.find("\n> \"", at + 1)) ++written;
    int unwritten = 0;
    const std::string head = sj("# 結果が出力の上限を超えたため、これ以降の ");
    const std::size_t note = text.find(head);
    ASSERT_NE(note, std::string::npos);
    unwritten = std::atoi(text.c_str() + note + head.size());
    EXPECT_GT(written, 0);
    EXPECT_EQ(written + unwritten, 2000);
    EXPECT_EQ(text.find("# Not Found #"), std::string::npos);
}

// A folder's entries of every kind: each file is opened by its host name,
// whatever it is shown by; a linked file is searched, a linked folder is
// not entered (it leads round to the tree again), and a FIFO, which has no
// text and no writer, neither stops the search nor waits.
TEST_F(FindFixture, EntriesOfEveryKindAreSearchedByTheirHostNames) {
    enum Kind { kFile, kLinkToOutside, kLinkToTree, kDangling, kFifo };
    const struct Case {
        const char* hostName;
        Kind kind;
        bool hit;
    } cases[] = {
        {"plain.txt", kFile, true},
        {"\xE8\xA8\xAD\xE5\xAE\x9A.txt", kFile, true},  // 設定: UTF-8 on the host, CP932 shown
        {"caf\xC3\xA9.txt", kFile, true},                // no CP932 form: a replacement shown
        {"linked.txt", kLinkToOutside, true},
        {"loop", kLinkToTree, false},
        {"dangling.txt", kDangling, false},
        {"pipe", kFifo, false},
    };
    file("outside.txt", "the needle outside\r\n");
    folder("base");
    folder("base/tree");
    for (const Case& c : cases) {
        const std::string host = home / (std::string("base/tree/") + c.hostName);
        switch (c.kind) {
        case kFile: file(std::string("base/tree/") + c.hostName, "a needle here\r\n"); break;
        case kLinkToOutside: ASSERT_EQ(::symlink((home / "outside.txt").c_str(), host.c_str()), 0); break;
        case kLinkToTree: ASSERT_EQ(::symlink((home / "base/tree").c_str(), host.c_str()), 0); break;
        case kDangling: ASSERT_EQ(::symlink((home / "gone.txt").c_str(), host.c_str()), 0); break;
        case kFifo: ASSERT_EQ(::mkfifo(host.c_str(), 0644), 0); break;
        }
    }
    start("C:\\base", "C:\\");
    int row = 1;
    while (row < pane1->entry_count - 1 && FlistModel::GetNameSlot(pane1->name_slots_1, row) != "tree") ++row;
    ASSERT_LT(row, pane1->entry_count - 1);
    pane1->entry_marked[static_cast<std::size_t>(row)] = 1;
    pane1->cursor_index = row;
    pane1->find_prompt = &prompt;
    prompt.answer.text = "needle";
    prompt.answer.noConfirm = 1;
    pane1->commands().dispatch(res::kCmdSearch);

    const std::string text = results();
    int hits = 0;
    for (const Case& c : cases) {
        const std::string entry = "\n> \"C:\\base\\tree\\" + platform::shownName(c.hostName) + "::1&";
        EXPECT_EQ(text.find(entry) != std::string::npos, c.hit) << c.hostName;
        hits += c.hit;
    }
    EXPECT_EQ(pane1->find_hits, hits) << text;
}

TEST_F(FindFixture, EscStopsTheSearchBeforeTheNextFile) {
    file("tree/a.txt", "ab\r\n-----\r\n");
    ui.pushKey(platform::VK_ESCAPE);
    ui.answerNext(platform::IDYES);
    search("ab");
    EXPECT_EQ(pane1->copy_aborted, 1);
    EXPECT_EQ(pane1->find_hits, 0);
}

TEST_F(FindFixture, TheFindCommandsAreOffInTheDriveList) {
    start("C:\\", "C:\\");
    pane1->find_prompt = &prompt;
    const auto enabled = [this](int id) {
        platform::CmdUI state{id};
        EXPECT_TRUE(pane1->commands().update(state));
        return state.enabled;
    };
    EXPECT_TRUE(enabled(res::kCmdSearch));
    pane1->OnDriveList();
    for (int id : {res::kCmdSearch, res::kCmdSearchInFiles, res::kCmdEditFind}) EXPECT_FALSE(enabled(id)) << id;
}

}  // namespace
