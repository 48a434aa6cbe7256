#pragma once
// The state one conversion shares between its steps and its converters:
// the document's limits and switches it reads, the input bytes with their
// read cursor, the read limit, the Esc poll and the output, a bounded
// Shift-JIS sink over the caller's conversion buffer. The document fills
// one from its members, hands it to convertFile and copies the results
// back; a converter takes it as its one parameter, so it builds and runs
// without the document.

#include "codecs/text/text_sink.h"
#include "convert/compound/compound_file.h"
#include "convert/file_kind.h"
#include "convert/pdf/pdf_tables.h"
#include "convert/sheet/cell_store.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace convert {

// The document's settings and view switches that a conversion reads.
struct ConversionSettings {
    int indata = 0;          // input limit in bytes
    int outdata = 0;         // output limit in bytes
    bool head_only = false;  // load only the head of a file
    bool no_display = false; // files chosen in the lists are not shown
    bool lists_alone = false; // the lists fill the window: a file is only previewed
    int src_view = 0;        // 0 by kind, 1 hexadecimal, 2 and above text source
    int text_format = 0;     // the forced encoding; 0 automatic
    int rtf_view = 0;        // rich text is shown formatted
    bool vrule = false;      // tables get vertical rules
    bool shift_down = false; // Shift was held when the file was opened
    int html_mode = 0;       // 1: no bold, underline and italic marks, no rules between columns
    int txtsiz = 5;          // the text size index; below 5 a table cell line is wider
    bool ascii_fixed = false; // arrows and quotes of entities stay ASCII
    int n_tbl = 9000;        // grid positions of the table writers
    int n_char = 157;        // characters per cell-store slot (cut to 510)
    int r_tbl = 1600;        // layout positions of one table row
    int col_width = 0;       // sheet column widths: 0 the file's, 1 automatic, 2 maximum; 10-13 the cell export form
    std::string prog_dir;    // the program folder, whose "\TMP\" folder holds the work files
    int bmpdata = 50 << 20;  // picture memory; bounds the PDF stream buffer
    int wrap = 0;            // the pane's line wrap; 1 marks the PDF source dump's lines, a mail message sets it
    int table_mode = 0;      // the table display style; 0 shows PDF stream data in hexadecimal
    // The workbook decimals: 0 by the number formats, 1-5 forced to 0-4.
    int xls_colmode = 0;
};

struct Conversion {
    ConversionSettings settings;
    int kind = kKindNone;      // the name's code, refined by the content
    int doc_kind = kKindNone;  // the document's copy, re-typed where the content says so
    int htmlOpt = 0;           // the table-rule option handed to the table writers
    bool forceHtml = false;    // convert as HTML whatever the name
    int read_seg = -1;         // the source view's 64 KB segment; negative: the last
    // The picture or attachment the text pane asked for (its label's
    // number); a converter that served it raises it.
    int jump_target = 0;
    std::string src_path;      // a file a converter saved for the viewer to open next
    // Loads a picture file as the document's picture: 0 loaded, -1 failed,
    // -3 too large for the picture memory.
    std::function<int(const std::string& path, int cmykFlag)> loadImageFile;
    std::string img_tmp_path;  // the work file a picture was extracted to

    std::string in_path;       // the file being converted (a system path)
    std::string in_buf;        // the file's bytes read for the converters
    int read_pos = 0;          // the read cursor into in_buf
    int read_size = 0;         // the file's length, cut to the read limit
    int read_aux = 0;          // the file's full length
    int read_stop = 0;         // the stop flag of the long loops
    std::int64_t readLimit = 0; // the file bytes that are converted
    bool data_cut = false;     // the file is longer than the read limit
    bool binary = false;       // the head showed a binary file: only its head is copied
    int text_cut = 0;          // the text does not hold the whole file

    CellStore cells;           // the working tables, allocated before the dispatch
    // The bytes the working tables may take together; beyond it their
    // allocation fails as when memory runs out.
    std::size_t tableMemoryLimit = SIZE_MAX;
    PictureRegistry pictures;  // pictures of an Office document by number
    compound::CompoundFile cfb; // a compound file's sector table and the cursor over it
    PdfTables pdf;             // objects and the stream buffer of a PDF

    codecs::text::TextSink out{nullptr, 0, 0};  // the conversion buffer from out_pos on
    // Enlarges the conversion buffer to `bytes`, its text kept, and points
    // `out` at it; false when memory ran out, the buffer as it was.
    std::function<bool(std::size_t bytes)> growOutput = [](std::size_t) { return false; };
    // The Esc poll of long loops: true when the user chose to stop.
    std::function<bool()> escPressed = [] { return false; };
    // The key-down poll of the sheet output: the virtual-key code of one
    // pending key press, taken from the queue; 0 when none is pending.
    std::function<int()> takeKey = [] { return 0; };
    // A progress text for the status bar's message pane.
    std::function<void(std::string_view)> showStatus = [](std::string_view) {};
    // A question with Yes and No; true on Yes.
    std::function<bool(std::string_view)> askYesNo = [](std::string_view) { return false; };
    bool esc_abort = false;    // the user answered Yes to stopping
    // The workbook reader wrote a failure text in place of the sheets.
    bool sheetsRefused = false;

    int out_pos() const { return static_cast<int>(out.pos); }
};

// Appends `text` at the sink's position as far as it fits and keeps the
// zero after it; the bytes that did not fit are dropped.
void appendText(codecs::text::TextSink& out, std::string_view text);

// The memory message with the three-digit code of the site that failed.
std::string memoryText(int site);

// The size-over message: "...(>%dMB)。" with the limit in megabytes, or its
// first 24 bytes and "(>500KB)" for a limit below one megabyte.
std::string fileTooLargeText(int limit);

}  // namespace convert
