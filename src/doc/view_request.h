#pragma once
// The view requests (view_req) the text pane reads before its update by
// update_mode, and resets to kViewReqNone when it has acted on them.

namespace doc {

enum ViewRequest : int {
    kViewReqNone = 0,
    kViewReqSaveFormFirst = 3,    // 3 to 10: save the picture, asking for the name
    kViewReqSaveFormLast = 10,
    kViewReqSaveByNameFirst = 11, // 11 to 19: save under src_path by its extension
    kViewReqSaveByNameLast = 19,
    kViewReqMetafile = 32,        // 32, 33: render the metafile named by src_path
    kViewReqLoadedMetafile = 33,  // set by the picture loader
    kViewReqMacroDisplay = 35,    // note the macro display mode, then redisplay
    kViewReqRichTextToggle = 45,  // reload from the temporary rich text
    kViewReqSaveShownBase = 50,   // 51 to 64: save as shown, format = request - 50
    kViewReqSaveShownFirst = 51,
    kViewReqSaveShownLast = 64,
    kViewReqBusy = 99,            // held while the pane works on a request
};

}  // namespace doc
