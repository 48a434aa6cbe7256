// The desktop's mount points of shares, found in a runtime folder of the
// test's own.
#include "platform/share_mount.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

}  // namespace
