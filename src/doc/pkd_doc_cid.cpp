// The document's entries into the character helpers of convert/: the
// Adobe-Japan1 tables it holds for PDF text, and the one-character
// conversion under the user's Shift-JIS-fixed switch.
#include "doc/pkd_doc.h"

#include <algorithm>

void CPkdDoc::BuildCidToSjisTable() {
    std::fill(std::begin(cid_start), std::end(cid_start), 0);
    std::fill(std::begin(cid_sjis), std::end(cid_sjis), 0);
    convert::BuildCidToSjisTable(cid_start, cid_sjis, cid_sym);
}

void CPkdDoc::CidToSjis(unsigned char* high, unsigned char* low) const {
    convert::CidToSjis(high, low, cid_start, cid_sjis, cid_sym);
}

int CPkdDoc::ConvertCharToSjis(unsigned char c1, unsigned char c2, unsigned char c3, int code, int guard) {
    return convert::ConvertCharToSjis(c1, c2, c3, code, guard, sjis_fixed != 0, mb_buf);
}
