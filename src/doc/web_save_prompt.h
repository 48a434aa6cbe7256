#pragma once
// What the built-in browser needs of the window layer to save a download:
// the save-file dialog. The application implements it and sets the
// document's web_save_prompt. Texts and paths are Shift-JIS system paths.

#include <string>

namespace doc {

class WebSavePrompt {
public:
    virtual ~WebSavePrompt() = default;
    // Runs the save-file dialog with no default name and the filter text
    // (pairs of a description and patterns, "|"-separated); true on OK
    // with the chosen file in `path`.
    virtual bool AskSavePath(const std::string& filter, std::string& path) = 0;
};

}  // namespace doc
