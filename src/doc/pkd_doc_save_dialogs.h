#pragma once
// What the save and open commands need of the window layer: the file
// dialogs and the one-line input dialog. The application implements it
// and sets the document's save_dialogs. Texts and paths are Shift-JIS
// system paths; filters keep the Windows form ("text|*.tx*|All|*.*||").

#include <string>

namespace doc {

class SaveDialogs {
public:
    virtual ~SaveDialogs() = default;

    // `path` gives the start folder and name and receives the choice; true
    // on OK.
    virtual bool AskOpenFileName(std::string& path, const std::string& filter) = 0;
    virtual bool AskSaveFileName(std::string& path, const std::string& filter) = 0;
    // The one-line input under a prompt, preset with `text`; true on OK.
    virtual bool AskLine(const std::string& prompt, std::string& text) = 0;
};

}  // namespace doc
