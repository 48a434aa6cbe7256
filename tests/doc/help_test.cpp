// The help command's program start and the system information text from
// fixture files standing in for /proc/meminfo and /etc/os-release.
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace {

class HelpTest : public test::DocFixture {
protected:
    CPkdDoc doc{&ui, ""};
    platform::RecordingProcessStarter starter;
    void SetUp() override {
        DocFixture::SetUp();
        doc.process_starter = &starter;
        doc.own_program = "D:\\opt\\duopan";
    }
};

TEST_F(HelpTest, HelpStartsASecondCopyOnTheHelpDocumentPreferringPictures) {
    struct Case {
        bool english;
        std::vector<std::string> present;
        std::string opened;
    } cases[] = {
        {false, {"DUOPAN.rtz"}, "DUOPAN.rtz"},
        {false, {"DUOPAN.rtz", "DUOPAN.rtzx"}, "DUOPAN.rtzx"},
        {true, {"DUOPAN.rtzx", "DUOPAN_E.rtz"}, "DUOPAN_E.rtz"},
        {false, {}, "DUOPAN.rtz"},  // the second copy reports a missing document
    };
    for (const Case& c : cases) {
        test::TempDir folder;
        doc.prog_dir = platform::toSystemPath(folder.path());
        for (const std::string& name : c.present) test::writeHostFile(folder / name, "{\\rtf1}");
        doc.english = c.english;
        starter.requests.clear();
        ASSERT_TRUE(doc.commands().dispatch(res::kCmdHelp));
        ASSERT_EQ(starter.requests.size(), 1u);
        EXPECT_EQ(starter.requests[0], (platform::ShellRequest{"runas", "D:\\opt\\duopan",
                                                              doc.prog_dir + "\\" + c.opened + "##", doc.prog_dir,
                                                              0}))
            << c.opened;
    }
    starter.results.push_back(2);
    ui.answerNext(platform::IDOK);
    doc.OnKeyHelp();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(res::kStrCannotStart));
}

TEST_F(HelpTest, SystemInformationFromTheMemoryAndReleaseFiles) {
    test::TempDir fixture;
    test::writeHostFile(fixture / "meminfo",
                        "MemTotal:        3145728 kB\nMemFree:          100000 kB\nMemAvailable:    1572864 kB\n"
                        "SwapTotal:       2097152 kB\nSwapFree:         524288 kB\nCommitLimit:     4194304 kB\n"
                        "Committed_AS:    1048576 kB\n");
    test::writeHostFile(fixture / "os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n");
    const platform::SystemVersion host = platform::systemVersion(fixture / "os-release");
    EXPECT_EQ(CPkdDoc::SystemInfoText(fixture / "meminfo", fixture / "os-release"),
              "Version\t\t12\nDisplay Ver.\tDebian GNU/Linux 12 (bookworm)\nBuild No.\t\t" + host.release +
                  "\nSystem\t\t" + host.machine +
                  "\n\r\n\r\nMemory \t      free   /  total\r\nPhysical\t   1536MB/3072MB\r\n"
                  "Page file\t   0512MB/2048MB\r\nVirtual    \t   3072MB/4096MB\r\nLoad    \t   50%");

    // No release file, and a memory file without numbers (or absent).
    test::writeHostFile(fixture / "broken", "MemTotal: lots\nSwapTotal:\n");
    const std::string zeros = "\r\n\r\nMemory \t      free   /  total\r\nPhysical\t   0000MB/0000MB\r\n"
                              "Page file\t   0000MB/0000MB\r\nVirtual    \t   0000MB/0000MB\r\nLoad    \t    0%";
    EXPECT_EQ(CPkdDoc::SystemInfoText(fixture / "broken", fixture / "none"), "open eror" + zeros);
    EXPECT_EQ(CPkdDoc::SystemInfoText(fixture / "none", fixture / "none"), "open eror" + zeros);

    ui.answerNext(platform::IDOK);
    ASSERT_TRUE(doc.commands().dispatch(res::kCmdSystemInfo));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("Physical\t   "), std::string::npos);
}

}  // namespace
