// The help command's program start and the system information text from
// fixture files standing in for /proc/meminfo and /etc/os-release.
#include "doc/doc_fixture.h"
#include "support/test_paths.h"
#include "doc/pkd_doc.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/encoding.h"
#include "platform/registry.h"
#include "platform/rtf_parser.h"
#include "support/zip_oracle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include "res/command_ids.h"
#include "res/help_document.h"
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
        {false, {}, "DUOPAN.rtz"},  // the program's own document, written first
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
    test::TempDir folder;  // the program's own document, which fails to start
    doc.prog_dir = platform::toSystemPath(folder.path());
    starter.results.push_back(2);
    ui.answerNext(platform::IDOK);
    doc.OnKeyHelp();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(res::kStrCannotStart));
}

// The rich text the program carries, read by the program's own RTF
// parser, is the Japanese text of its source in the repository: one
// paragraph a line, headings bold, every double-byte character whole
// (their second bytes include backslashes and braces).
TEST(HelpDocument, TheShippedRichTextReadsBackAsItsUtf8Source) {
    struct Paragraphs : platform::rtf::Sink {
        std::string read, current;
        bool bold = false;
        void text(std::u16string_view run, const platform::rtf::CharFormat& format) override {
            bold = format.bold;
            current += platform::sjisToUtf8(platform::utf16ToSjis(run));
        }
        void paragraphEnd(const platform::rtf::ParaFormat&, const platform::rtf::CharFormat&) override {
            read += (bold && !current.empty() ? "# " : "") + current + "\n";
            current.clear();
            bold = false;
        }
    } paragraphs;
    platform::rtf::parse(res::helpDocumentRtf(), paragraphs);

    std::string expected;
    std::istringstream source(test::readHostFile(std::string(DUOPAN_SOURCE_DIR) + "/src/res/help/DUOPAN.txt"));
    for (std::string line; std::getline(source, line);)
        if (line.rfind("##", 0) != 0) expected += line + "\n";
    ASSERT_NE(expected.find("表示"), std::string::npos) << "a character whose second byte is a backslash";
    EXPECT_EQ(paragraphs.read, expected);
}

TEST_F(HelpTest, TheShippedDocumentIsWrittenWhenMissingAndAMissingOneIsNamed) {
    test::TempDir folder;
    doc.prog_dir = platform::toSystemPath(folder.path());
    ASSERT_TRUE(doc.commands().dispatch(res::kCmdHelp));
    // The compressed rich text the open dispatcher unpacks: one entry, the
    // rich text under the document's name.
    const auto members = test::readOracleZip(folder / "DUOPAN.rtz");
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 1u);
    EXPECT_EQ((*members)[0].name, "DUOPAN.rtf");
    EXPECT_EQ((*members)[0].data, res::helpDocumentRtf());
    EXPECT_EQ((*members)[0].data.rfind("{\\rtf1\\ansi\\ansicpg932", 0), 0u);

    // A document the user put there is kept as it is.
    test::writeHostFile(folder / "DUOPAN.rtz", "mine");
    ASSERT_TRUE(doc.commands().dispatch(res::kCmdHelp));
    EXPECT_EQ(test::readHostFile(folder / "DUOPAN.rtz"), "mine");
    EXPECT_EQ(starter.requests.size(), 2u);

    // No English document ships, and a folder that cannot be written gets
    // none: the box names the document and no copy starts.
    struct Case {
        bool english;
        bool writable;
        const char* name;
    } cases[] = {{true, true, "DUOPAN_E.rtz"}, {false, false, "DUOPAN.rtz"}};
    for (const Case& c : cases) {
        if (!c.writable && geteuid() == 0) continue;  // root writes into read-only folders
        test::TempDir empty;
        doc.prog_dir = platform::toSystemPath(empty.path());
        doc.english = c.english;
        if (!c.writable) {
            ASSERT_EQ(chmod(empty.path().c_str(), 0555), 0);
        }
        starter.requests.clear();
        ui.answerNext(platform::IDOK);
        ASSERT_TRUE(doc.commands().dispatch(res::kCmdHelp));
        chmod(empty.path().c_str(), 0755);
        EXPECT_TRUE(starter.requests.empty()) << c.name;
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text, res::LoadStringWith(res::kStrNoHelpDocument, doc.prog_dir + "\\" + c.name));
        EXPECT_EQ(test::filesIn(empty.path()), std::vector<std::string>{}) << c.name;
    }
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
