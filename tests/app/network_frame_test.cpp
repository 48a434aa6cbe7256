// The network walk inside the real frame against a real Samba server on
// 127.0.0.1 in a network namespace of the test's own: the drive list by the
// router, a network slot and a share entered by keys through the window
// layer, and a change on the share refused in the real message box.
#include "app/frame_fixture.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/net_resources.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "support/smb_server.h"

#include <QTest>

#include <sys/stat.h>

namespace {

class NetworkFrame : public test::FrameFixture {
protected:
    void SetUp() override {
        // smbd forks a worker for each connection: on a busy machine that
        // takes seconds, so replies get a generous wait.
        if (const std::string why = test::enterSmbTest(20000); !why.empty()) GTEST_SKIP() << why;
        ::mkdir((data / "sub").c_str(), 0755);
        test::writeHostFile(data / "sub/b.bin", "bbbb");
        ::chmod(data.path().c_str(), 0755);
        server = std::make_unique<test::SmbServer>(std::vector<test::SmbShare>{{"docs", data.path(), "Documents"}},
                                                   "secret");
    }
    void TearDown() override {
        if (server) platform::WNetCancelConnection2("\\\\127.0.0.1", 0, true);
        FrameFixture::TearDown();
    }

    FlistModel& list() { return frame->ListPane(1)->model(); }
    std::string cursorName() { return FlistModel::GetNameSlot(list().name_slots_1, list().cursor_index); }
    // Moves the cursor of list 1 with Down keys onto the row named.
    bool moveTo(const std::string& name) {
        for (int moves = 0; cursorName() != name; ++moves) {
            if (moves > list().entry_count) return false;
            QTest::keyClick(frame->ListPane(1), Qt::Key_Down);
        }
        return true;
    }
    // Then opens it with Return, as a user does.
    bool openByKeys(const std::string& name) {
        if (!moveTo(name)) return false;
        QTest::keyClick(frame->ListPane(1), Qt::Key_Return);
        return true;
    }

    test::TempDir data;
    std::unique_ptr<test::SmbServer> server;
};

TEST_F(NetworkFrame, ASlotsShareIsEnteredByKeysAndAChangeOnItAsksForTheMount) {
    Start();
    doc->sys_val[40] = "R:~srv~/127.0.0.1;USER=" + server->user() + ";PWRD=secret";
    frame->ActivateListPane(0, 0);
    ASSERT_TRUE(frame->router().route(res::kCmdDriveList));
    ASSERT_TRUE(openByKeys("R:+srv"));
    EXPECT_EQ(FlistModel::GetNameSlot(list().name_slots_1, 1), "docs");
    ASSERT_TRUE(openByKeys("docs")) << "slot R's login opens the share, no dialog";
    ASSERT_TRUE(openByKeys("sub"));
    ASSERT_TRUE(moveTo("b.bin"));
    EXPECT_EQ(list().cur_dir, "\\\\127.0.0.1\\docs\\sub");

    test::BoxAnswerer answerer(QMessageBox::Ok);
    ASSERT_TRUE(frame->router().route(res::kCmdDelete));
    ASSERT_TRUE(answerer.answered());
    EXPECT_TRUE(answerer.text().contains(QString::fromUtf8("マウント"))) << answerer.text().toStdString();
    EXPECT_EQ(test::readHostFile(data / "sub/b.bin"), "bbbb");
}

}  // namespace
