#pragma once
// The search-in-files dialog as the list model asks it: the text and the
// options, filled with the previous search's and read back after OK. The
// application implements it over its dialog and hands it to the lists.

#include <string>

namespace filelist {

struct FindRequest {
    std::string text;  // Shift-JIS, as typed
    int matchCase = 0;
    int acrossLines = 0;
    int wholeWords = 0;
    int noConfirm = 0;
    int searchNames = 0;  // shown, not used by the search
};

class FindInFilesPrompt {
public:
    virtual ~FindInFilesPrompt() = default;
    // False when the user cancelled (the request is left as it was).
    virtual bool AskFindInFiles(FindRequest& request) = 0;
};

}  // namespace filelist
