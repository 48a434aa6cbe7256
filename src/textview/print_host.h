#pragma once
// What the text pane's printing asks of the application: the print layout
// dialog, and the framework's print and print preview of a job whose pages
// the pane paints (platform/print_dc.h). The application implements it
// over CPrintLayoutDlg and Qt's print support; while none is set the pane
// prints nothing and its print commands are disabled. Texts are Shift-JIS.

#include "platform/print_dc.h"

#include <string>

namespace textview {

// The print layout dialog's fields: margins and band heights in mm, the
// font size in points, the six header and footer texts, the start pages
// (from 1) and the origin shifts in dots.
struct PrintLayoutFields {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    int headerHeight = 0;
    int footerHeight = 0;
    int point = 0;
    std::string headLeft, headCentre, headRight;
    std::string footLeft, footCentre, footRight;
    int pageX = 1;
    int pageY = 1;
    int shiftX = 0;
    int shiftY = 0;
};

class PrintHost {
public:
    virtual ~PrintHost() = default;
    // Shows the dialog with the fields; true (and the fields as the user
    // left them) after OK.
    virtual bool AskPrintLayout(PrintLayoutFields& fields) = 0;
    virtual void Print(platform::PrintClient& client) = 0;
    virtual void PrintPreview(platform::PrintClient& client) = 0;
};

}  // namespace textview
