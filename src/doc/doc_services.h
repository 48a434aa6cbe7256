#pragma once
// What the document core calls of its neighbours: the file-open dispatcher
// the address opener and the recent-file list. The application implements this interface and hands it to the document
// (CPkdDoc::services); while none is set, these calls do nothing.

#include <string>

namespace doc {

class DocServices {
public:
    virtual ~DocServices() = default;

    // The file-open dispatcher: shows (or, by mode, reads) the file.
    virtual void OpenFileByType(const std::string& path, int mode) = 0;
    // Opens an address in the text pane or the browser.
    virtual void OpenAddress(const std::string& address) = 0;
    // Adds a path to the application's recent-file list (nothing without
    // an application).
    virtual void AddToRecentFileList(const std::string& /*path*/) {}
};

}  // namespace doc
