#pragma once
// The view requests (view_req) the text pane reads before its update by
// update_mode, and resets to kViewReqNone when it has acted on them.

namespace doc {

// The picture formats of a save, as the save requests carry them and the
// picture writer takes them. Codes 0 to 2 write a BMP as 3 does.
enum PictureFormat : int {
    kPictureByName = 1,       // the shown picture's save: the target's type chooses
    kPictureBmp = 3,
    kPictureBmz = 4,          // the BMP as the one entry of a ZIP archive
    kPicturePng = 5,          // 24 bits
    kPictureJpegSmall = 6,    // high compression
    kPictureJpeg = 7,         // standard quality
    kPictureJpegFine = 8,     // high quality
    kPicturePng1Bit = 9,      // 9, 10, 11: PNG reduced to 1, 4 and 8 bits
    kPicturePng4Bit = 10,
    kPicturePng8Bit = 11,
};

// Where the pane's save of the shown picture writes, and whether the active
// list then shows the new file.
enum ShownPictureTarget : int {
    kShownToChosenName = 0,    // a save dialog asks; the list shows the file
    kShownToDisplayPath = 1,   // the pane's display path; the list shows the file
    kShownToSourcePath = 2,    // the document's src_path; the list shows the file
    kShownOverSourcePath = 4,  // the document's src_path; nothing more
};

enum ViewRequest : int {
    kViewReqNone = 0,
    kViewReqSaveFormFirst = 3,    // 3 to 10: save the picture, asking for the name;
    kViewReqSaveFormLast = 10,    // the request is the format
    kViewReqSaveByNameBase = 10,  // 11 to 19: save under src_path, format = request - 10
    kViewReqSaveByNameFirst = 11,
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

// The request that saves the shown picture under src_path in `format`.
constexpr int saveByNameRequest(PictureFormat format) { return int{kViewReqSaveByNameBase} + format; }

}  // namespace doc
