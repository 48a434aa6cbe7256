#pragma once
// The text pane's search-and-replace dialog as the Qt-free model sees it:
// the window layer makes a new modeless dialog for each OpenSearchDialog
// with the fields given, and its buttons call the pane back. The
// application implements it over CSearchReplaceDlg and hands it to the
// pane; while none is set the pane opens no dialog. Texts are Shift-JIS.

#include <functional>
#include <string>

namespace textview {

struct SearchDialogFields {
    std::string findText;
    std::string replaceText;
    bool down = true;
    bool wholeWords = false;
    bool matchCase = false;
    bool replacePart = false;  // the replace field and buttons shown
    int flagField = 0;         // the pane's find flags when it opened
    int lastMode = 0;          // the operation the user ran last
};

// What a button of the dialog runs in the pane: the mode (1 find, 2
// replace and find next, 3 replace all), the flags (1 match case, 2 whole
// words, 4 downward), the find text and the replacement.
using FindReplaceCall = std::function<void(int mode, int flags, const std::string& findText,
                                           const std::string& replaceText)>;

class SearchDialogHost {
public:
    virtual ~SearchDialogHost() = default;

    // Makes and shows a new dialog beside the pane with these fields; its
    // buttons call `call`. The dialog made before stays open on its own.
    virtual void OpenSearchDialog(const SearchDialogFields& fields, FindReplaceCall call) = 0;
    // The current fields of the dialog opened last, while it is open.
    virtual bool OpenDialogFields(SearchDialogFields* fields) const = 0;
};

}  // namespace textview
