// The desktop's mount points of shares, found in a runtime folder of the
// test's own, and what gio is handed to mount one.
#include "platform/share_mount.h"

#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DesktopShareMount, TheMountFolderOfTheShareIsFound) {
    test::TempDir runtime;
    test::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
    const std::string gvfs = runtime / "gvfs";
    ::mkdir(gvfs.c_str(), 0700);
    for (const char* folder : {"smb-share:server=srv,share=docs,user=bob", "smb-share:server=srv,share=docs2",
                               "smb-server:server=srv", "smb-share:server=other,share=pub"})
        ::mkdir((gvfs + "/" + folder).c_str(), 0700);
    test::writeHostFile(gvfs + "/smb-share:server=srv,share=notes", "a file, no mount");
    const struct {
        const char* unc;
        const char* mount;  // below the gvfs folder; "" none
    } cases[] = {
        {"\\\\srv\\docs", "smb-share:server=srv,share=docs,user=bob"},
        {"\\\\SRV\\Docs", "smb-share:server=srv,share=docs,user=bob"},
        {"\\\\srv\\docs2", "smb-share:server=srv,share=docs2"},
        {"\\\\other\\pub", "smb-share:server=other,share=pub"},
        {"\\\\srv\\pub", ""},
        {"\\\\srv\\notes", ""},
        {"\\\\srv\\doc", ""},
        {"\\\\srv", ""},
        {"\\\\srv\\docs\\sub", ""},
        {"C:\\docs", ""},
    };
    for (const auto& c : cases) {
        const std::string expected = *c.mount ? gvfs + "/" + c.mount : "";
        EXPECT_EQ(platform::desktopShareMount(c.unc), expected) << c.unc;
    }
}

// What gio is given: an argument vector with the share's address (and
// --anonymous for a guest), the user and the password on its standard
// input only, never in its arguments or its environment. A gio that fails
// mounts nothing.
TEST(DesktopShareMount, GioGetsThePasswordOnItsInputOnly) {
    test::TempDir runtime, bin, out;
    ASSERT_EQ(::symlink(test::helperProgram("platform_gio_recorder").c_str(), (bin / "gio").c_str()), 0);
    test::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
    test::ScopedEnv pathEnv("PATH", bin.path());
    test::ScopedEnv recordEnv("GIO_RECORD", out / "record");
    const struct {
        platform::SmbLogin login;
        const char* arguments;
        const char* input;
    } cases[] = {
        {{"bob", "s3cret pass"}, "mount\nsmb://srv/my%20docs\n", "bob\n\ns3cret pass\n"},
        {{}, "mount\n--anonymous\nsmb://srv/my%20docs\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(platform::mountShareOnDesktop("\\\\srv\\my docs", c.login), "");
        const std::string record = test::readHostFile(out / "record");
        const std::size_t envAt = record.find("--\n"), inputAt = record.find("--\n", envAt + 3);
        ASSERT_NE(inputAt, std::string::npos) << record;
        EXPECT_EQ(record.substr(0, envAt), c.arguments);
        EXPECT_EQ(record.substr(inputAt + 3), c.input);
        EXPECT_EQ(record.substr(0, inputAt).find("s3cret"), std::string::npos) << "not in arguments or environment";
    }
}

}  // namespace
