#pragma once
// The file-type codes (doc_kind, view_kind) that the document, the panes
// and the converters exchange, and the groups of them that several places
// act on. The values are the classifier's and stay as they are: settings
// files and the panes store them.

namespace convert {

enum FileKind : int {
    kKindNone = 0,              // an empty name; the pane has shown nothing yet
    kKindPowerPoint = 1,        // ".ppt", ".obd", ".pot"
    kKindWord = 2,              // ".doc"
    kKindExcel = 3,             // ".xls"
    kKindRichText = 4,          // ".rtf", ".rtz", "rtzx"
    kKindArchive = 5,           // ".lzh", ".zip"
    kKindHtml = 6,              // ".htm", "html"
    kKindPlainReserved = 7,     // no extension gives it; taken as plain text
    kKindProgram = 8,           // ".exe", ".dll"
    kKindText = 9,              // plain text
    kKindFormattedText = 10,    // ".txf"
    kKindPdf = 11,
    kKindBmp = 12,
    kKindJpeg = 13,
    kKindPng = 14,
    kKindGif = 15,
    kKindTiff = 16,
    kKindUserPictureFirst = 17, // the five user picture extensions
    kKindUserPictureLast = 21,
    kKindBmz = 22,              // compressed bitmap
    kKindWmf = 27,
    kKindEmf = 28,
    kKindPictureSpare1 = 29,    // no extension gives 29 or 30; some tests of a
    kKindPictureSpare2 = 30,    // shown picture run to one of them
    kKindMail = 32,             // ".msg", ".oft"
    kKindCsv = 33,
    kKindXml = 34,
    kKindTable = 35,            // a table the document made
    kKindXlsx = 36,             // "xlsx", "xlsm"
    kKindDocx = 37,
    kKindPptx = 38,             // "pptx", "potx", "pptm"
    kKindRichTextWord = 42,     // a rich-text name holding a Word file
    kKindMidi = 51,             // ".mid", "midi", ".rmi"
    kKindWave = 52,             // ".wav", ".snd"
    kKindVideo = 53,            // ".avi", ".wmv", ".mov"
    kKindMpeg = 54,             // ".mpg", "mpeg"
    kKindMp4 = 55,
    kKindAudioSummary = 56,     // ".mp3", ".wma"
    kKindNoOfficeSignature = 92, // a Word or Excel name without the signature
    kKindKeyMacro = 98,         // ".rmc", "rmcx", "rmcz"
    kKindUnknown = 99,          // any other extension, playlists
};

// Pictures: the kinds the image readers fill the document picture from.
constexpr bool isImageKind(int kind) { return kind >= kKindBmp && kind <= kKindEmf; }
// The block of codes 12 to 30 set aside for pictures, the two spare codes
// included: the pane draws a shown picture, and saves it under a fixed
// name, for any kind in it.
constexpr bool isPictureBlockKind(int kind) { return kind >= kKindBmp && kind <= kKindPictureSpare2; }
// The block of codes 50 to 59 set aside for media; 50 itself names no
// medium.
constexpr int kMediaBlockFirst = 50;
constexpr int kMediaBlockLast = 59;
// Codes of the media block, 50 included: a font letter stored for any of
// them carries only the wrap flag.
constexpr bool isMediaBlockKind(int kind) { return kind >= kMediaBlockFirst && kind <= kMediaBlockLast; }
// Media: MIDI, wave, video and audio files (codes up to 59 count).
constexpr bool isMediaKind(int kind) { return kind > kMediaBlockFirst && kind <= kMediaBlockLast; }
// The block of codes 31 to 39 of the newer documents: mail,
// comma-separated text, XML, made tables and the Office XML formats. A key
// macro's type test counts them with the older Office documents.
constexpr int kDocumentBlockFirst = 31;
constexpr int kDocumentBlockLast = 39;
constexpr bool isDocumentBlockKind(int kind) { return kind >= kDocumentBlockFirst && kind <= kDocumentBlockLast; }
// The media kinds whose file information the conversion reads.
constexpr int kMediaInfoKindsLast = 58;
// Kinds shown in the table font size: spreadsheets and comma-separated
// text.
constexpr bool isTableFontKind(int kind) { return kind == kKindExcel || kind == kKindCsv || kind == kKindXlsx; }
// Kinds the text pane lays out as a table page from its own copy.
constexpr bool isTablePageKind(int kind) { return kind == kKindCsv || kind == kKindTable; }
// The codes above 90: Office names without a signature, key macros and
// unknown extensions, all shown as their own bytes.
constexpr int kOtherTextKindsFirst = 91;
constexpr bool isOtherTextKind(int kind) { return kind >= kOtherTextKindsFirst; }
// Kinds whose text is the file's own bytes (archives aside, which are
// listed).
constexpr bool isPlainTextKind(int kind) {
    return (kind >= kKindPlainReserved && kind <= kKindFormattedText) || isOtherTextKind(kind);
}
// Plain kinds that a file's first bytes may show to be binary.
constexpr bool takesBinaryTest(int kind) {
    return kind == kKindPlainReserved || kind == kKindProgram || isOtherTextKind(kind);
}

}  // namespace convert
