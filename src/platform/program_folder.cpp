/*
 * Picks the folder from the environment or the home folder, creates it on the host and offers it
 * in system form.
 */
#include "platform/program_folder.h"

#include "platform/drive_table.h"
#include "platform/host_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// mkdir -p: every missing folder of the path.
void makeFolders(const std::string& path) {
    // Starting at 1 skips the root slash: "/a/b" tries "/a", then "/a/b". An existing folder just
    // makes mkdir fail, which is ignored.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

}  // namespace

std::string programFolderHost() {
    std::string dir;
    if (const char* env = std::getenv("DUOPAN_HOME"); env && *env) dir = env;
    else dir = homeFolder() + "/.duopan";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    makeFolders(dir);
    return dir;
}

std::string programFolder() {
    std::string sys = toSystemPath(programFolderHost());
    // "C:\" has three characters and keeps its backslash.
    if (sys.size() > 3 && sys.back() == '\\') sys.pop_back();
    return sys;
}

}  // namespace platform
