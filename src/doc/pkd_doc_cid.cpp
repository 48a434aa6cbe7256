// The character-identifier tables of PDF text: Adobe-Japan1 identifiers to
// Shift-JIS. Short entries until the PDF fonts are built: the tables stay
// empty, so every identifier is one the tables do not hold.
#include "doc/pkd_doc.h"

void CPkdDoc::BuildCidToSjisTable() {}

void CPkdDoc::CidToSjis(unsigned char* high, unsigned char* low) const {
    *high = 0x81;
    *low = 0xA1;
}
