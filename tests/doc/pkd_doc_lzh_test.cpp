// The document's LZH entry without the LZH library: the own decoder
// extracts, the current folder and mb_buf end at the last file's folder,
// codec codes are shown in a box (the library message for a method it
// cannot decode), and Esc stops between members.
#include "codecs/archive/lzh_output.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/frame_probe.h"
#include "support/run_process.h"

#include "codecs/archive/lzh_fixture.h"

#include <filesystem>

#include <unistd.h>

namespace {

using test::storedLzhMember;

// Runs the document's extract and add command on real files under the test folder. `dir` and
// `files` lead to the same folder, `dir` as the backslashed path handed to the document and
// `files` as the host path used to look at the result.
class DocLzhTest : public test::DocFilesFixture {
protected:
    CPkdDoc doc{&ui, ""};
    test::FrameProbe frame;

    void SetUp() override {
        DocFilesFixture::SetUp();
        frame.ui = &ui;
    }
    // The runs change the current folder to one inside the test's own. The process is moved to the
    // root before the base class tears down, so neither the cleanup nor the next test starts from
    // there.
    void TearDown() override {
        EXPECT_EQ(::chdir("/"), 0);
        DocFilesFixture::TearDown();
    }
    std::string mbBuf() const { return reinterpret_cast<const char*>(doc.mb_buf); }
    // The scripted UI keeps its boxes for the whole test, so in a loop over cases only the last
    // text belongs to the current case.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : ui.boxes()) out.push_back(b.text);
        return out;
    }
};

TEST_F(DocLzhTest, TheCurrentFolderEndsWhereTheLastFileWasWritten) {
    // `folder` is appended to `dir` and backslashed; `mbBuf` is relative to the output folder,
    // with forward slashes and a closing slash. The order matters: both rows use one document, so
    // the second also shows that "sub/deep/" from the first is replaced by an empty text.
    const struct {
        const char* archive;
        std::string folder, mbBuf;
    } cases[] = {
        {"level2.lzh", "\\out\\sub\\deep", "sub/deep/"},  // its last file is sub/deep/inner.txt
        {"level0.lzh", "\\out", ""},                      // its last file lies at the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        const std::string archive = makeFile(c.archive, test::lzhFixture(c.archive));
        EXPECT_EQ(doc.RunLzhCommand(archive, dir + "\\out\\", 0), 0);
        EXPECT_EQ(platform::currentDirectory(), dir + c.folder);
        EXPECT_EQ(mbBuf(), c.mbBuf);
        EXPECT_EQ(test::readHostFile(files / "out/text.txt"), test::lzhSourceTree().at("text.txt"));
    }
    EXPECT_TRUE(ui.boxes().empty());
}

// A member that fails gives a box, yet the command still returns 0, so callers cannot tell a
// failed member from the return value. a.txt comes first in the archive and must survive the
// failure of b.txt.
TEST_F(DocLzhTest, CodecCodesAreShownAndTheFilesBeforeStay) {
    test::LzhMember lh7 = storedLzhMember(0, "b.txt", "x");
    lh7.method = "-lh7-";
    test::LzhMember damaged = storedLzhMember(0, "b.txt", "x");
    // Flipping the lowest bit makes the stored checksum differ from the right one whatever its
    // value was.
    damaged.crc ^= 1;
    const struct {
        const char* what;
        test::LzhMember member;
        std::string box;
    } cases[] = {
        {"a method of the library", lh7, res::LoadString(res::kStrLzhNeedsLibrary)},
        {"a damaged member", damaged, "054"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a.txt from the first case would still be there and would hide a second run
        // that wrote nothing.
        std::filesystem::remove_all(files / "out");
        ui.answerNext(platform::IDOK);
        const std::string archive = makeFile("a.lzh", test::lzhArchive({storedLzhMember(0, "a.txt", "a"), c.member}));
        EXPECT_EQ(doc.RunLzhCommand(archive, dir + "\\out\\", 0), 0);
        EXPECT_EQ(boxTexts().back(), c.box);
        EXPECT_EQ(test::readHostFile(files / "out/a.txt"), "a");
        EXPECT_FALSE(std::filesystem::exists(files / "out/b.txt"));
    }
    // Pins the resource text itself: the literal is UTF-8 here and is converted, because the
    // string table hands out Shift-JIS bytes.
    EXPECT_EQ(res::LoadString(res::kStrLzhNeedsLibrary),
              platform::utf8ToSjis("このファイルの解凍は UNLHA32.DLL が必要です。 \n"
                                   "操作説明の「セットアップ」の項を参照してください。"));
}

// Unlike a bad member, these two give -1 and no box. The last argument chooses the job: 0
// extracts, 1 adds.
TEST_F(DocLzhTest, AMissingArchiveAndAnAddWithoutTheLibraryFail) {
    EXPECT_EQ(doc.RunLzhCommand(dir + "\\none.lzh", dir + "\\out\\", 0), -1);
    const std::string archive = makeFile("a.lzh", test::lzhArchive({storedLzhMember(0, "a.txt", "a")}));
    EXPECT_EQ(doc.RunLzhCommand(archive, "folder", 1), -1);
    EXPECT_FALSE(std::filesystem::exists(files / "folder"));
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(DocLzhTest, EscStopsBetweenMembersAndShowsTheirNames) {
    const std::string archive = makeFile("a.lzh", test::lzhArchive({storedLzhMember(0, "a.txt", "a"),
                                                                    storedLzhMember(0, "b.txt", "b"),
                                                                    storedLzhMember(0, "c.txt", "c")}));
    // The first key, 0, stands for no key pressed and lets a.txt through; Esc then takes effect at
    // b.txt.
    ui.pushKey(0);
    ui.pushKey(platform::VK_ESCAPE);
    ui.answerNext(platform::IDYES);  // stop
    EXPECT_EQ(doc.RunLzhCommand(archive, dir + "\\out\\", 0), 0);
    EXPECT_TRUE(std::filesystem::exists(files / "out/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(files / "out/b.txt"));
    // b.txt is named although it is not written, c.txt is never reached, and the closing empty
    // text clears the pane.
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage), (std::vector<std::string>{"a.txt", "b.txt", ""}));
    EXPECT_EQ(platform::currentDirectory(), dir + "\\out");
}

// With the library in the program folder, both jobs go to it as command
// lines, its result comes back unchanged, and the current folder becomes
// the folder argument.
TEST_F(DocLzhTest, TheLibraryGetsTheCommandLines) {
    // The recorder takes the library's file name in the program folder. It logs each command line
    // and returns 7, a value that stands out from the 0 and -1 of the other tests.
    std::filesystem::copy_file(test::helperProgram("unlha_recorder.so"), prog / "libunlha32.so");
    const test::ScopedEnv log("DUOPAN_UNLHA_LOG", files / "unlha.log");
    // The recorder extracts nothing, so the folder that is to become current has to exist
    // beforehand. The archive itself is not created, and the command line is still sent.
    std::filesystem::create_directories(files / "out");
    EXPECT_EQ(doc.RunLzhCommand(dir + "\\a.lzh", dir + "\\out", 0), 7);
    EXPECT_EQ(platform::currentDirectory(), dir + "\\out");
    EXPECT_EQ(doc.RunLzhCommand("C:\\x\\b.lzh", "sub", 1), 7);
    EXPECT_EQ(test::readHostFile(files / "unlha.log"),
              "x \"" + dir + "\\a.lzh\" -a1 \"" + dir + "\\out\" *.*|32767\n"
              "a -x -r1 \"C:\\x\\b.lzh\" \"sub\"|32767\n");
    EXPECT_FALSE(std::filesystem::exists(files / "out/a.txt"));
}

}  // namespace
