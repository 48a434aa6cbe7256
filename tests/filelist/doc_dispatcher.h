#pragma once
// The file-open dispatcher itself as the document's neighbour, as the
// application hands it over, with each request recorded ("path|mode").

#include "doc/doc_services.h"
#include "doc/pkd_doc.h"

#include <string>
#include <vector>

namespace test {

struct DocDispatcher : doc::DocServices {
    explicit DocDispatcher(CPkdDoc& d) : doc(d) {}
    void OpenFileByType(const std::string& path, int mode) override {
        opens.push_back(path + "|" + std::to_string(mode));
        doc.OpenFileByType(path, mode);
    }
    void OpenAddress(const std::string&) override {}
    CPkdDoc& doc;
    std::vector<std::string> opens;
};

}  // namespace test
