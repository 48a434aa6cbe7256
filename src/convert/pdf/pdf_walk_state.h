#pragma once
// The page walk's state (pdf_walk.h): the object being read, the return
// stack of places to go on from when an object ends, the contents of the
// page being read, the page count and the page's rotation. It lives in
// the conversion's PDF tables, for one text rendering.

#include <vector>

namespace convert {

struct PdfWalkState {
    int current = 0;  // the object whose text is being read
    int depth = 0;    // entries in use on the stack (entries 1..1,999)
    std::vector<int> stackPos, stackObj;  // where to go on, and which object that is
    int pendingJump = 0;                  // a position to go to before the next byte; 0 none
    std::vector<int> contents;            // [0] the count, then the objects the page's /Contents names
    int contentsDepth = 0;                // the depth at which /Contents was met; 0 none
    int pageCount = 0;
    int rotation = 0;         // degrees from /Rotate, kept from page to page
    int imageJumpDepth = 0;   // the depth of the picture the user asked for; 0 none
    int formDraws = 0;        // form objects drawn so far (a form may draw itself)
    bool stopped = false;     // the user chose to stop
};

}  // namespace convert
