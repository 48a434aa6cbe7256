#pragma once
// Groups of the file-type codes (doc_kind) that several commands act on.

namespace doc {

// Tables: spreadsheets, comma-separated text, workbook packages.
constexpr bool isTableKind(int kind) { return kind == 3 || kind == 33 || kind == 36; }
// Pictures: the kinds the image readers fill the document picture from.
constexpr bool isImageKind(int kind) { return kind >= 12 && kind <= 28; }
// Media: MIDI, wave, video and audio files.
constexpr bool isMediaKind(int kind) { return kind > 50 && kind < 60; }

}  // namespace doc
