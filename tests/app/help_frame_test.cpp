// F1's help through the real frame: the command writes the help document
// that the program carries into the program folder and starts a second
// copy on it; that copy, started as the request says while the first one
// still runs, opens the Japanese help and leaves the first copy's work
// files in the shared work folder alone.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/process.h"
#include "platform/program_folder.h"
#include "platform/ui/command_router.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/command_ids.h"
#include "res/help_document.h"
#include "support/other_copy.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class HelpFrameTest : public ::testing::Test {
protected:
    test::TempDir home;
    test::ScopedEnv env{"DUOPAN_HOME", home.path()};
};

TEST_F(HelpFrameTest, F1StartsASecondCopyOnTheShippedHelpThatKeepsTheFirstCopysWorkFiles) {
    platform::RecordingProcessStarter starter;
    {
        CPkdApp first({}, "");
        ASSERT_TRUE(first.InitInstance());
        first.document()->process_starter = &starter;
        ASSERT_TRUE(first.frame()->router().route(res::kCmdHelp));
        first.ExitInstance();
    }
    ASSERT_EQ(starter.requests.size(), 1u);
    const std::string document = platform::programFolder() + "\\DUOPAN.rtz";
    EXPECT_EQ(starter.requests[0].parameters, document + "##");
    EXPECT_TRUE(test::hostFileExists(home / "DUOPAN.rtz"));

    test::OtherCopy running;  // the first copy, still running
    ASSERT_GT(running.pid(), 0);
    test::writeHostFile(home / "TMP/PelkadE1.txt", "the first copy's work file");
    {
        CPkdApp second({starter.requests[0].parameters}, "");
        ASSERT_TRUE(second.InitInstance());
        // The second copy unpacked the help's rich text whole and shows it.
        const CPkdDoc& doc = *second.document();
        std::string unpacked;
        ASSERT_EQ(platform::readWholeFile(doc.src_path, unpacked), 0) << doc.src_path;
        EXPECT_EQ(unpacked, res::helpDocumentRtf());
        EXPECT_EQ(doc.doc_kind, convert::kKindRichText);
        EXPECT_FALSE(second.frame()->TextPane()->control().GetWindowText().empty());
        second.ExitInstance();
    }
    EXPECT_EQ(test::readHostFile(home / "TMP/PelkadE1.txt"), "the first copy's work file");
}

}  // namespace
