#pragma once
// A mail message (a compound file of property streams) as text: one walk
// over its directory writes the subject, recipients, sender and 8-bit body
// under their labels, shows text attachments between rules and lists every
// attachment by number, size and name; in the text source view every
// property stream appears with its size and name. Strings stored in their
// 16-bit form are shown in Shift-JIS; a 16-bit body is shown (at the end)
// only when the message has no 8-bit one. With jump_target naming
// attachment n, only the labels are written and attachment n is saved in
// the work folder as "TMP_" plus its name, which src_path then names;
// jump_target is raised by 100,000 to say it was served.
//
// It reads the file image in in_buf with the sector cursor, after the
// compound-file step has copied the table and placed the directory.

#include "convert/conversion.h"

namespace convert::mail {

void convertMailMessage(Conversion& c);

}  // namespace convert::mail
