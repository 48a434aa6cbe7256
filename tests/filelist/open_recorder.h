#pragma once
// The document's neighbours for the list tests: the open requests the list
// makes of the file-open dispatcher, recorded.

#include "doc/doc_services.h"

#include <string>
#include <vector>

namespace test {

struct OpenRecorder : doc::DocServices {
    struct Open {
        std::string path;
        int mode;
    };
    void OpenFileByType(const std::string& path, int mode) override { opens.push_back({path, mode}); }
    void OpenAddress(const std::string&) override {}
    std::vector<Open> opens;
};

}  // namespace test
