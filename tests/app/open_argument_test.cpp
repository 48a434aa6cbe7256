// The real program started offscreen on a file: the host path becomes the
// system's form, the document opens it at start-up through its services,
// and the EUC decoding chosen in the menu shows the file's Japanese text.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "doc/pkd_doc.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/ui/command_router.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/command_ids.h"
#include "textview/ui/pkd_view.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

// UTF-8 text in EUC-JP, by glibc's own table (an oracle apart from the
// program's decoder).
std::string toEucJp(const std::string& utf8) {
    iconv_t cd = iconv_open("EUC-JP", "UTF-8");
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* put = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &put, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

class OpenArgumentTest : public ::testing::Test {
protected:
    test::TempDir home;
    test::ScopedEnv env{"DUOPAN_HOME", home.path()};
    test::TempDir files;
    // The program is started on the first, the second is opened later.
    const std::string later = files / "later.txt";

    void SetUp() override {
        test::writeHostFile(files / "first.txt", "first");
        test::writeHostFile(later, "later");
    }
};

TEST_F(OpenArgumentTest, AnEucFileGivenByItsHostPathShowsDecoded) {
    const std::string text = "日本語のテキスト\r\n二行目\r\n";
    const std::string euc = toEucJp(text);
    const std::string host = files / "euc.txt";
    test::writeHostFile(host, euc);

    CPkdApp app({host}, "");
    ASSERT_TRUE(app.InitInstance());
    CPkdDoc& doc = *app.document();
    const std::string shown = platform::toSystemPath(host);
    EXPECT_EQ(doc.cur_path_1, shown) << "the argument was opened at start-up, in the system's form";
    EXPECT_EQ(app.frame()->windowTitle().toStdString(), platform::sjisToUtf8(shown));
    EXPECT_EQ(std::string(doc.text_buf.data(), doc.text_len), euc) << "no text form chosen: the bytes as they are";

    ASSERT_TRUE(app.frame()->router().route(res::kCmdTextEuc));
    doc.ReloadDocument();
    EXPECT_EQ(std::string(doc.text_buf.data(), doc.text_len), platform::utf8ToSjis(text));
    // The text pane shows it: the control holds lines ending in CR.
    EXPECT_EQ(app.frame()->TextPane()->control().GetWindowText(), platform::utf8ToSjis("日本語のテキスト\r二行目\r"));
    app.ExitInstance();
}

TEST_F(OpenArgumentTest, TimerTwoOpensTheFirstListsFileOnce) {
    CPkdApp app({files / "first.txt"}, "");
    ASSERT_TRUE(app.InitInstance());
    CPkdDoc& doc = *app.document();
    doc.cur_path_1 = platform::toSystemPath(later);
    app.frame()->StartFtpStartTimer();
    app.frame()->StartFrameTimer(2);
    EXPECT_FALSE(app.frame()->IsTimerRunning(2)) << "a one-shot";
    EXPECT_EQ(std::string(doc.text_buf.data(), doc.text_len), "later");
    app.ExitInstance();
}

TEST_F(OpenArgumentTest, ARecentFileEntryOpensThroughTheDocument) {
    CPkdApp app({files / "first.txt"}, "");
    ASSERT_TRUE(app.InitInstance());
    app.AddToRecentFileList(platform::toSystemPath(later));
    ASSERT_TRUE(app.frame()->router().route(res::kCmdRecentFileFirst));
    CPkdDoc& doc = *app.document();
    EXPECT_EQ(doc.cur_path_1, platform::toSystemPath(later));
    EXPECT_EQ(std::string(doc.text_buf.data(), doc.text_len), "later");
    EXPECT_EQ(app.recentFiles().entries().front(), platform::toSystemPath(later));
    app.ExitInstance();
}

TEST_F(OpenArgumentTest, AStartWithoutArgumentLeavesTheHintFileToTheFirstList) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(test::readHostFile(home / "DUdumy.txt"), "Please double click the address, or click the file name");
    app.ExitInstance();
}

}  // namespace
