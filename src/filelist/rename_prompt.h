#pragma once
// The rename dialog as the list sees it: the name text, the attribute
// checks, the six date fields and the keep-attributes check. The
// application implements it over its dialog and sets the list's
// rename_prompt; tests script it. Texts are Shift-JIS.

#include <string>

namespace filelist {

struct RenameFields {
    std::string name;
    int read_only = 0, hidden = 0, archive = 0, system = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int keep_attributes = 0;
};

class RenamePrompt {
public:
    virtual ~RenamePrompt() = default;
    // Shows the dialog with the fields; true on OK (the fields then hold
    // what was entered).
    virtual bool AskRename(RenameFields& fields) = 0;
};

}  // namespace filelist
