#pragma once
// The compound-file step of a conversion: for a file that begins with the
// compound-file signature and is of kind 1, 2, 3, 42, 32 or 99, it
//  - re-types a kind-99 file by the names in its directory (Workbook or
//    Book: 3, WordDocument: 2, PowerPoint Document or Pictures: 1) and
//    grows the cell store it was given small ("メモリーが足りません" with
//    " 006" or " 007" when that fails); a kind-99 file it cannot re-type
//    is left as it was, with its plain copy;
//  - copies the FAT into c.cfb, walks the directory and fills the stream
//    table (compound_file.h);
//  - for every kind but 32 gathers those streams into in_buf from offset
//    512 on, the main stream first, up to the read limit (data_cut when it
//    was reached); a mail message keeps the file image for the cursor;
//  - for a workbook finds the sheet names (sheet_names).
//
// It needs the store's cell_row allocated, c.cfb.sector_count set to the
// file's length div 512 and read_size at the file's full length.
//
// A file it cannot read is refused with "対応していないOffice形式です"
// written as the whole text: a directory or main stream outside the file,
// a sector size other than 512, no root entry, a chain that loops or
// leads to a sector outside the file, a directory tree with a cycle, a
// stream whose size claims more than the file holds.

#include "convert/conversion.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace convert::compound {

// Reads up to n bytes of the file from byte `pos` into `dst`; the number
// read, fewer only at the file's end.
using FileReader = std::function<std::size_t(std::int64_t pos, char* dst, std::size_t n)>;

// False when the conversion ends here: the text then holds the message.
bool readCompoundFile(Conversion& c, const FileReader& read, std::int64_t length);

}  // namespace convert::compound
