// Registry answers from a small tree of desktop files: a user and a system
// data folder, a user and a system configuration folder.
#include "platform/registry.h"

#include "file_services_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

// Builds a small desktop set-up in temporary folders and points the XDG variables at it, so the
// answers do not depend on the machine. The folders are declared before the variables that take
// their paths.
class RegistryTest : public test::DriveC {
protected:
    test::TempDir data, config, sysconfig;
    test::ScopedEnv dataHome{"XDG_DATA_HOME", ""};  // the default: $HOME/.local/share
    test::ScopedEnv dataDirs{"XDG_DATA_DIRS", data.path()};
    test::ScopedEnv configHome{"XDG_CONFIG_HOME", config.path()};
    test::ScopedEnv configDirs{"XDG_CONFIG_DIRS", sysconfig.path()};
    // Emptied so that a browser set on the machine cannot hide the http handler.
    test::ScopedEnv browser{"BROWSER", ""};

    void put(const std::string& path, const std::string& text) {
        // The parent folders must exist before the file can be written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        test::writeHostFile(path, text);
    }

    void SetUp() override {
        DriveC::SetUp();
        // A line holds weight, type, pattern and optional flags. Two types claim *.pdf, and the
        // one with weight 50 must win: the weaker one has no application and would give an empty
        // command.
        put(data / "mime/globs2",
            "# comment\n"
            "50:application/pdf:*.pdf\n"
            "40:text/x-weaker:*.pdf\n"
            "50:text/plain:*.txt\n"
            "50:text/x-cs:*.CS:cs\n"
            "50:image/x-range:*.[ch]\n");
        put(home / ".local/share/mime/globs2", "80:application/x-mine:*.mine\n");
        // For PDF the default section goes before the added association, and missing.desktop,
        // which has no file, is passed over for viewer.desktop.
        put(config / "mimeapps.list",
            "[Added Associations]\napplication/pdf=added.desktop;\n"
            "[Default Applications]\napplication/pdf=missing.desktop;viewer.desktop;\n");
        // The user's list comes first, so system.desktop is not used for PDF, but the http handler
        // is found only here.
        put(sysconfig / "mimeapps.list",
            "[Default Applications]\napplication/pdf=system.desktop\nx-scheme-handler/http=web.desktop\n");
        put(data / "applications/defaults.list", "[Default Applications]\ntext/plain=editor.desktop\n");
        put(data / "applications/mimeinfo.cache", "[MIME Cache]\napplication/x-mine=mine.desktop;\n");
        // Only the Exec line of the main section counts, not that of the action below it.
        put(data / "applications/viewer.desktop",
            "[Desktop Entry]\nName=Viewer\nExec=/usr/bin/pdfview --page=1 %U\n"
            "[Desktop Action new]\nExec=/usr/bin/other %f\n");
        put(data / "applications/system.desktop", "[Desktop Entry]\nExec=sysview %f\n");
        put(data / "applications/editor.desktop", "[Desktop Entry]\nExec=\"/opt/my editor/ed\" -n %F\n");
        // "%%" stands for one percent sign and "%f" is removed, which leaves "--file=" with
        // nothing after it. The cache naming this entry lies in the system folder, the entry
        // itself in the user's.
        put(home / ".local/share/applications/mine.desktop",
            "[Desktop Entry]\nExec=mine --rate=100%% --file=%f\n");
        put(data / "applications/web.desktop", "[Desktop Entry]\nExec=webby %u\n");
    }
};

TEST_F(RegistryTest, OpenCommandOfAnExtensionFromTheDesktopAssociations) {
    struct Case {
        const char* extension;
        const char* command;
    } cases[] = {
        {".pdf", "\"D:\\usr\\bin\\pdfview\" --page=1"},  // user default, past a missing desktop file
        {"PDF", "\"D:\\usr\\bin\\pdfview\" --page=1"},
        {".txt", "\"D:\\opt\\my editor\\ed\" -n"},       // defaults.list
        {".mine", "\"mine\" --rate=100% --file="},        // user globs2 and mimeinfo.cache
        {".CS", ""},                                      // a type without an application
        {".cs", ""},                                      // case-sensitive glob: no type
        {".c", ""},                                       // only literal "*.ext" globs count
        {".none", ""},
        {"", ""},
    };
    // The dot is optional, and "PDF" finds the lower-case pattern. A host path comes back as a
    // quoted D: path, while a bare program name stays bare.
    for (const Case& c : cases)
        EXPECT_EQ(platform::openCommandOfExtension(c.extension), c.command) << c.extension;
}

TEST_F(RegistryTest, BrowserFromTheEnvironmentElseTheHttpHandler) {
    EXPECT_EQ(platform::browserProgram(), "webby");
    // BROWSER is a colon-separated list; the first entry is taken, without its arguments.
    test::ScopedEnv chosen{"BROWSER", "/usr/bin/firefox %s:chromium"};
    EXPECT_EQ(platform::browserProgram(), "D:\\usr\\bin\\firefox");
}

TEST_F(RegistryTest, SystemVersionFromOsRelease) {
    // PRETTY_NAME is preferred to NAME, and double as well as single quotes are removed.
    put(home / "os-release",
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
        "VERSION_ID='12'\nID=debian\n");
    platform::SystemVersion v = platform::systemVersion(home / "os-release");
    EXPECT_EQ(v.name, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(v.version, "12");
    // The file says nothing of these two, so they come from the running system and can only be
    // checked for being filled.
    EXPECT_FALSE(v.release.empty());
    EXPECT_FALSE(v.machine.empty());
    platform::SystemVersion none = platform::systemVersion(home / "missing");
    EXPECT_TRUE(none.name.empty() && none.version.empty());
}

}  // namespace
