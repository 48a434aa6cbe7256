#pragma once
// A word-processing body laid out as text on a character page, so that
// what stands side by side on the printed page (frames, text boxes,
// pictures, table cells) stands side by side in the text: the page
// geometry from the body's last section properties, the picture names
// from the body's relationship list, one walk over the body, then the
// used part of the page row by row, each row CR LF.
//
// The page grows with the rows written, up to 8 MB or three bytes per
// byte of the body, whichever is more; a body that fills it ends the walk
// with the text gathered so far.

#include <string>
#include <string_view>

namespace convert::ooxml {

// The text of `body` (a loaded part) with the pictures named by `rels`
// (empty when the package has no media); tables get rules with `vrule`.
// Throws std::bad_alloc when there is no memory for the page.
std::string layOutWordBody(std::string_view body, std::string_view rels, bool vrule);

}  // namespace convert::ooxml
