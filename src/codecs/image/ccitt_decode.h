#pragma once
// Fax coding as TIFF strips store it: modified Huffman (compression 2,
// every row starting at a byte), T.4 (compression 3: rows behind optional
// end-of-line codes, one- or two-dimensional by the bit after each when
// the file's T.4 options say so), T.6 (compression 4: every row coded
// against the row above, the first against a white row) and T.6 with each
// row starting at a byte and no end-of-line codes (compression 14). Bits are read
// most significant first, or least significant first for fill order 2.
//
// The result is packed rows of (width + 7) / 8 bytes, most significant
// bit first, 1 for a black run. Damaged data or data that end early stop
// the decoding; the rows not reached are left out.

#include <cstddef>
#include <string_view>
#include <vector>

namespace codecs::image {

enum class CcittForm { modifiedHuffman, t4, t6, t6ByteRows };

struct CcittOptions {
    CcittForm form = CcittForm::t6;
    bool leastSignificantFirst = false;  // fill order 2
    bool twoDimensional = false;         // T.4 option bit 0: a tag bit after each end of line
};

std::vector<unsigned char> CcittDecode(std::string_view data, std::size_t width, std::size_t rows,
                                       const CcittOptions& options);

}  // namespace codecs::image
