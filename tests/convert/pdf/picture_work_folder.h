#pragma once
// The PDF picture tests' work folder: the conversion's program folder is
// a test folder with its "TMP", and its picture loader notes the work
// file and the colour flag it is handed instead of loading.

#include "convert/conversion.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"

#include <string>

namespace test {

struct LoadedPicture {
    std::string path;
    int flag = -9;
};

inline void useWorkFolder(convert::Conversion& c, const std::string& hostFolder, LoadedPicture& loaded) {
    c.settings.prog_dir = platform::toSystemPath(hostFolder);
    platform::createFolder(c.settings.prog_dir + "\\TMP");
    c.loadImageFile = [&loaded](const std::string& path, int flag) {
        loaded = {path, flag};
        return 0;
    };
}

}  // namespace test
