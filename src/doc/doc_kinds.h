#pragma once
// The file-type codes (doc_kind) that the document treats by name, and
// the groups of them that several commands act on.

namespace doc {

enum FileKind : int {
    kKindRichText = 4,
    kKindArchive = 5,
    kKindPdf = 11,
    kKindBmp = 12,
    kKindJpeg = 13,
    kKindPng = 14,
    kKindGif = 15,
    kKindBmz = 22,
    kKindWmf = 27,
    kKindEmf = 28,
    kKindCsv = 33,
    kKindXml = 34,
    kKindAudioSummary = 56,
};

// Tables: spreadsheets, comma-separated text, workbook packages.
constexpr bool isTableKind(int kind) { return kind == 3 || kind == 33 || kind == 36; }
// Pictures: the kinds the image readers fill the document picture from.
constexpr bool isImageKind(int kind) { return kind >= 12 && kind <= 28; }
// Media: MIDI, wave, video and audio files.
constexpr bool isMediaKind(int kind) { return kind > 50 && kind < 60; }

}  // namespace doc
