// The list cipher inside the real program: the save-source commands and
// the two batch commands routed by id (and the toolbar's two buttons
// clicked) on files marked with the list keys, the message boxes and the
// key settings dialog answered as a user answers them, the results read
// back from the real files.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "app/shown_text_fixture.h"
#include "app/remote_setup_dlg.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/tool_bar.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "TOMBALUXqW3e1234";
constexpr const char* kOtherKey = "TOMBALUXzR7k5678";
constexpr std::int64_t kSourceTime = 1600000000;

std::string utf8(const std::string& sjis) { return platform::sjisToUtf8(sjis); }

// Every entry below a host folder (links as links, never followed) with
// its bytes ("-> target" for a link).
std::map<std::string, std::string> treeOf(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = e.path().lexically_relative(root).string();
        if (e.is_symlink()) out[rel] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) out[rel] = test::readHostFile(e.path().string());
    }
    return out;
}

// The system path of a path below C:\work given with "/".
std::string inWork(std::string rel) {
    for (char& c : rel)
        if (c == '/') c = '\\';
    return "C:\\work\\" + rel;
}

std::int64_t mtimeOf(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 ? st.st_mtime : -1;
}

class ListCipherInTheProgram : public test::ShownTextFixture {
protected:
    // The program with list 1 active on C:\work, in name order, the key set.
    void start() {
        ASSERT_TRUE(app.InitInstance());
        frame = app.frame();
        app.document()->sys_val[kSysCipherKey] = kKey;
        frame->ActivateListPane(0, 0);
        show();
    }
    // List 1 reads C:\work again, in name order.
    void show() {
        list().EnterFolder("C:\\work", 1);
        for (int i = 0; i < 3 && list().sort_mode != 5; ++i) frame->router().route(res::kCmdSortByName);
        ASSERT_EQ(list().sort_mode, 5);
    }
    FlistModel& list() { return frame->ListPane(1)->model(); }
    std::string rowName(int row) { return FlistModel::GetNameSlot(list().name_slots_1, row); }
    // The cursor (and the mark) onto row 1 with Down, Shift+Down marks more.
    void markFromTheTop(int count) {
        list().cursor_index = 0;
        QTest::keyClick(frame->ListPane(1), Qt::Key_Down);
        for (int i = 1; i < count; ++i) QTest::keyClick(frame->ListPane(1), Qt::Key_Down, Qt::ShiftModifier);
    }
    void markAll() { ASSERT_TRUE(frame->router().route(res::kCmdSelectAllEntries)); }
    // The next message box gets this button; its text is kept in `boxes`.
    void answer(QMessageBox::StandardButton button) {
        dialogs.then<QMessageBox>([this, button](QMessageBox& box) {
            boxes.push_back(box.text().toStdString());
            box.button(button)->click();
        });
    }
    // A batch command: the question whether the sources go answered,
    // then the boxes of `more` with OK.
    void runBatch(int id, bool deleteSources, int more = 0) {
        answer(deleteSources ? QMessageBox::Yes : QMessageBox::No);
        for (int i = 0; i < more; ++i) answer(QMessageBox::Ok);
        ASSERT_TRUE(frame->router().route(id));
        ASSERT_TRUE(dialogs.done()) << "a box that was to come did not";
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), utf8(res::LoadString(res::kStrDeleteSources)));
    }
    // The plain bytes a marked file holds, deciphered by the document.
    std::string plainOf(const std::string& systemPath) {
        CPkdDoc& doc = *app.document();
        if (doc.CipherFileContents(0, systemPath, "") < 0) return "(not deciphered)";
        return test::readHostFile(platform::toHostPath(doc.src_path).path);
    }

    CMainFrame* frame = nullptr;
    test::ModalDriver dialogs;
    std::vector<std::string> boxes;
};

// Each save-source command writes every marked file once more beside it in
// its form, the sources kept; the two toolbar buttons shown for a list do
// the same as their commands. Nothing marked: they are off.
TEST_F(ListCipherInTheProgram, TheSaveSourceCommandsWriteEachMarkedFileInTheirForm) {
    test::writeHostFile(home / "work/a.txt", "alpha text");
    test::writeHostFile(home / "work/b.txt", "beta text");
    test::writeHostFile(home / "work/c.txt", "not marked");
    start();
    EXPECT_FALSE(frame->router().update(res::kCmdSaveSourceCiphered).enabled) << "nothing is marked";
    markFromTheTop(2);
    const struct {
        int id;
        const char* mark;
        bool button;
    } cases[] = {
        {res::kCmdSaveSourceCiphered, "+", false},
        {res::kCmdSaveSourceCompressedCiphered, "-", false},
        {res::kCmdSaveSourceCompressed, "=", false},
        {res::kCmdSaveSourceCompressedCiphered, "-", true},
        {res::kCmdSaveSourceCompressed, "=", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.button ? " button" : " by id"));
        for (const auto& [name, bytes] : treeOf(home / "work"))
            if (name.find(".txt") == std::string::npos) fs::remove(home / ("work/" + name));
        show();
        markFromTheTop(2);
        EXPECT_TRUE(frame->router().update(c.id).enabled);
        if (c.button) {
            frame->tool_bar->refresh();
            QAction* action = nullptr;
            for (QAction* a : frame->tool_bar->actions())
                if (a->data().toInt() == c.id) action = a;
            ASSERT_TRUE(action && action->isVisible() && action->isEnabled()) << "the button is shown and live";
            QTest::mouseClick(frame->tool_bar->widgetForAction(action), Qt::LeftButton);
        } else {
            ASSERT_TRUE(frame->router().route(c.id));
        }
        for (const char* name : {"a", "b"}) {
            const std::string made = std::string(name) + "." + c.mark + "txt";
            const std::string source = test::readHostFile(home / ("work/" + std::string(name) + ".txt"));
            ASSERT_TRUE(test::hostFileExists(home / ("work/" + made))) << made;
            EXPECT_NE(test::readHostFile(home / ("work/" + made)), source);
            EXPECT_EQ(plainOf(inWork(made)), source);
        }
        EXPECT_FALSE(test::hostFileExists(home / ("work/c." + std::string(c.mark) + "txt")));
    }
    EXPECT_TRUE(test::hostFileExists(home / "work/a.txt")) << "the sources stay";
}

// Without a key the enciphering commands say so and open the key settings,
// making nothing; the compress-only save needs none, and a key-macro file
// takes the fixed parameter set instead.
TEST_F(ListCipherInTheProgram, AMissingKeyShowsItsMessageAndTheKeySettings) {
    test::writeHostFile(home / "work/a.rmcx", "macro keys");
    test::writeHostFile(home / "work/b.txt", "beta");
    start();
    markFromTheTop(2);
    for (const char* entry : {"", "TOMBALUXqW3e    "}) {
        SCOPED_TRACE(entry);
        app.document()->sys_val[kSysCipherKey] = entry;
        for (int id : {res::kCmdSaveSourceCompressedCiphered, res::kCmdCipherAll, res::kCmdDecipherAll}) {
            boxes.clear();
            answer(QMessageBox::Ok);
            dialogs.then<CRemoteSetupDlg>([](CRemoteSetupDlg& dlg) { dlg.reject(); });
            ASSERT_TRUE(frame->router().route(id));
            ASSERT_TRUE(dialogs.done());
            EXPECT_EQ(boxes, std::vector<std::string>{utf8(res::LoadString(res::kStrNoCipherKey))});
        }
        EXPECT_EQ(treeOf(home / "work").size(), 2u) << "nothing was made";
    }
    ASSERT_TRUE(frame->router().route(res::kCmdSaveSourceCompressed));
    EXPECT_EQ(plainOf("C:\\work\\b.=txt"), "beta");
    // The macro file, first, is enciphered with the fixed set; b.txt then
    // needs the key, and the command ends there.
    boxes.clear();
    fs::remove(home / "work/a.=rmcx");
    fs::remove(home / "work/b.=txt");
    show();
    markFromTheTop(2);
    ASSERT_EQ(rowName(1), "a.rmcx");
    answer(QMessageBox::Ok);
    dialogs.then<CRemoteSetupDlg>([](CRemoteSetupDlg& dlg) { dlg.reject(); });
    ASSERT_TRUE(frame->router().route(res::kCmdSaveSourceCiphered));
    ASSERT_TRUE(dialogs.done());
    EXPECT_FALSE(test::hostFileExists(home / "work/b.+txt"));
    ASSERT_TRUE(test::hostFileExists(home / "work/a.+rmcx"));
    CPkdDoc& doc = *app.document();
    ASSERT_EQ(doc.CipherFileContents(6, "C:\\work\\a.+rmcx", ""), 0);
    EXPECT_EQ(test::readHostFile(platform::toHostPath(doc.src_path).path), "macro keys");
}

// A tree with a program, a library, a picture, files two folders down and
// a link out of the tree: enciphering it all turns every file but the
// program and the library into its form (the picture enciphered only),
// keeps the sources' times, never goes through the link; deciphering gives
// every byte back. With Yes the sources go, with No they stay.
TEST_F(ListCipherInTheProgram, TheBatchEnciphersATreeAndDeciphersItBackByteForByte) {
    start();
    for (const bool deleteSources : {true, false}) {
        SCOPED_TRACE(deleteSources ? "sources deleted" : "sources kept");
        fs::remove_all(home / "work");
        fs::remove_all(home / "outside");
        fs::create_directories(home / "work/tree/sub/deep");
        fs::create_directories(home / "outside");
        const std::map<std::string, std::string> plain = {
            {"top.txt", "top text"},
            {"tree/a.txt", std::string("a text\0with a zero", 18)},
            {"tree/photo.jpg", "\xFF\xD8\xFF\xE0 jpeg bytes"},
            {"tree/setup.exe", "MZ program"},
            {"tree/library.dll", "MZ library"},
            {"tree/sub/deep/b.txt", std::string(70000, 'b')},
        };
        for (const auto& [rel, bytes] : plain) test::writeHostFile(home / ("work/" + rel), bytes);
        test::writeHostFile(home / "outside/secret.txt", "outside the tree");
        fs::create_directory_symlink("../../outside", home / "work/tree/link");
        struct timeval times[2] = {{kSourceTime, 0}, {kSourceTime, 0}};
        ASSERT_EQ(::utimes((home / "work/top.txt").c_str(), times), 0);
        const auto before = treeOf(home / "work");
        const auto outside = treeOf(home / "outside");
        boxes.clear();
        show();
        markAll();
        ASSERT_NO_FATAL_FAILURE(runBatch(res::kCmdCipherAll, deleteSources));

        std::map<std::string, std::string> enciphered = treeOf(home / "work");
        for (const std::string made : {"top.-txt", "tree/a.-txt", "tree/photo.+jpg", "tree/sub/deep/b.-txt"}) {
            ASSERT_TRUE(enciphered.count(made)) << made;
            const std::size_t mark = made.rfind('.') + 1;
            const std::string source = made.substr(0, mark) + made.substr(mark + 1);
            EXPECT_EQ(plainOf(inWork(made)), plain.at(source)) << made;
            EXPECT_EQ(enciphered.count(source), deleteSources ? 0u : 1u) << source;
            enciphered.erase(made);
            enciphered.erase(source);
        }
        EXPECT_EQ(mtimeOf(home / "work/top.-txt"), kSourceTime);
        EXPECT_EQ(enciphered, (std::map<std::string, std::string>{{"tree/setup.exe", "MZ program"},
                                                                  {"tree/library.dll", "MZ library"},
                                                                  {"tree/link", "-> ../../outside"}}));
        EXPECT_EQ(treeOf(home / "outside"), outside) << "nothing was made through the link";
        if (!deleteSources) continue;

        // Deciphering the tree with its sources deleted gives the first tree back.
        boxes.clear();
        show();
        markAll();
        ASSERT_NO_FATAL_FAILURE(runBatch(res::kCmdDecipherAll, true));
        EXPECT_EQ(treeOf(home / "work"), before);
        EXPECT_EQ(mtimeOf(home / "work/top.txt"), kSourceTime);
        EXPECT_EQ(treeOf(home / "outside"), outside);
    }
}

// Deciphering with another key than the one the files were enciphered
// with deletes nothing and makes nothing: the compressed stage's checksum
// tells it of a '-' file, the picture's signature of a '+' one, each with
// its message.
TEST_F(ListCipherInTheProgram, AWrongKeyLeavesBothFilesAsTheyWere) {
    test::writeHostFile(home / "work/a.txt", "alpha text");
    test::writeHostFile(home / "work/photo.png", "\x89PNG\r\n\x1A\n png bytes");
    start();
    markAll();
    ASSERT_NO_FATAL_FAILURE(runBatch(res::kCmdCipherAll, true));
    const auto enciphered = treeOf(home / "work");
    ASSERT_EQ(enciphered.size(), 2u);
    ASSERT_TRUE(enciphered.count("a.-txt") && enciphered.count("photo.+png"));

    app.document()->sys_val[kSysCipherKey] = kOtherKey;
    boxes.clear();
    markAll();
    ASSERT_NO_FATAL_FAILURE(runBatch(res::kCmdDecipherAll, true, 2));
    EXPECT_EQ(treeOf(home / "work"), enciphered);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], utf8(res::LoadStringWith(res::kStrWrongCipherKey, "C:\\work\\photo.+png")));
}

// A '+' file of a kind without a signature cannot show a wrong key: it is
// deciphered, but its source stays, and the user is told once.
TEST_F(ListCipherInTheProgram, ADecipherThatCannotBeConfirmedKeepsItsSource) {
    test::writeHostFile(home / "work/note.txt", "a note");
    start();
    markFromTheTop(1);
    ASSERT_TRUE(frame->router().route(res::kCmdSaveSourceCiphered));
    fs::rename(home / "work/note.txt", home / "work/plain.bak");
    ASSERT_TRUE(frame->router().route(res::kCmdReload));
    list().cursor_index = 0;
    markFromTheTop(1);
    ASSERT_EQ(rowName(1), "note.+txt");
    ASSERT_NO_FATAL_FAILURE(runBatch(res::kCmdDecipherAll, true, 1));
    EXPECT_EQ(test::readHostFile(home / "work/note.txt"), "a note");
    EXPECT_TRUE(test::hostFileExists(home / "work/note.+txt"));
    EXPECT_EQ(boxes.back(), utf8(res::LoadStringWith(res::kStrSourcesKeptUnconfirmed, "1")));
}

// A deciphered file whose name is taken gets the first free lettered name;
// when all 26 are taken the batch ends there, leaving what follows.
TEST_F(ListCipherInTheProgram, ATakenNameGivesLetteredNamesAndTwentySixTakenEndTheBatch) {
    test::writeHostFile(home / "work/report.txt", "the report");
    test::writeHostFile(home / "work/zeta.txt", "zeta");
    start();
    markAll();
    ASSERT_NO_FATAL_FAILURE(runBatch(res::kCmdCipherAll, false));
    test::writeHostFile(home / "work/report.txt", "taken");
    fs::remove(home / "work/zeta.txt");
    for (const char* expected : {"report_A.txt", "report_B.txt"}) {
        SCOPED_TRACE(expected);
        boxes.clear();
        ASSERT_TRUE(frame->router().route(res::kCmdReload));
        list().cursor_index = 0;
        markFromTheTop(1);
        ASSERT_EQ(rowName(1), "report.-txt");
        ASSERT_NO_FATAL_FAILURE(runBatch(res::kCmdDecipherAll, false));
        EXPECT_EQ(test::readHostFile(home / ("work/" + std::string(expected))), "the report");
    }
    for (char letter = 'C'; letter <= 'Z'; ++letter)
        test::writeHostFile(home / ("work/report_" + std::string(1, letter) + ".txt"), "taken");
    boxes.clear();
    ASSERT_TRUE(frame->router().route(res::kCmdReload));
    markAll();
    ASSERT_NO_FATAL_FAILURE(runBatch(res::kCmdDecipherAll, true));
    EXPECT_TRUE(test::hostFileExists(home / "work/report.-txt")) << "nothing to delete it for";
    EXPECT_TRUE(test::hostFileExists(home / "work/zeta.-txt"));
    EXPECT_FALSE(test::hostFileExists(home / "work/zeta.txt")) << "the batch ended at the report";
}

// Esc during a batch, and Yes to the question that follows, stops it
// after the file being converted.
TEST_F(ListCipherInTheProgram, EscStopsTheBatchAfterTheCurrentFile) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) test::writeHostFile(home / ("work/" + std::string(name)), name);
    start();
    markAll();
    dialogs.then<QMessageBox>([this](QMessageBox& box) {
        boxes.push_back(box.text().toStdString());
        test::postKey(frame->ListPane(1), Qt::Key_Escape);
        box.button(QMessageBox::Yes)->click();
    });
    answer(QMessageBox::Yes);
    ASSERT_TRUE(frame->router().route(res::kCmdCipherAll));
    ASSERT_TRUE(dialogs.done());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], utf8(res::LoadString(res::kStrAbortQuestion)));
    const auto tree = treeOf(home / "work");
    EXPECT_EQ(tree.size(), 3u);
    EXPECT_TRUE(tree.count("a.-txt") && tree.count("b.txt") && tree.count("c.txt"));
}

}  // namespace
