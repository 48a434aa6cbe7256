#pragma once
// The document's neighbours in the running program: the file-open
// dispatcher, the address opener, the recent-file list and the save
// dialog of a download. The application builds it with the frame and sets
// it as the document's `services` and `web_save_prompt`.

#include "doc/doc_services.h"
#include "doc/web_save_prompt.h"

#include <functional>
#include <string>
#include <utility>

class CPkdDoc;
class CMainFrame;

namespace app {

class DocServicesImpl : public doc::DocServices, public doc::WebSavePrompt {
public:
    DocServicesImpl(CPkdDoc& doc, CMainFrame& frame, std::function<void(const std::string&)> addRecent)
        : m_doc(doc), m_frame(frame), m_addRecent(std::move(addRecent)) {}

    void OpenFileByType(const std::string& path, int mode) override;
    // The document's own opener: a list, the browser or the built-in one.
    void OpenAddress(const std::string& address) override;
    // The save-file dialog over the frame, the filter's "|" pairs as Qt's
    // name filters.
    bool AskSavePath(const std::string& filter, std::string& path) override;
    void AddToRecentFileList(const std::string& path) override { m_addRecent(path); }

private:
    CPkdDoc& m_doc;
    CMainFrame& m_frame;
    std::function<void(const std::string&)> m_addRecent;
};

// A filter of "|"-separated description and pattern pairs ("Text|*.txt;
// *.log||") as Qt name filters ("Text (*.txt *.log);;...").
std::string qtNameFilter(const std::string& pairs);

}  // namespace app
