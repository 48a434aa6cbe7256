#pragma once
// The walk over a word-processing body: byte by byte, each '<' compared
// with the element openings the layout reacts to (no parser; the first
// opening that matches acts), every other byte skipped. Runs of text go
// into the line buffer, paragraph ends place it on the page, drawings,
// frames, text boxes and pictures move the place, tables go to
// table_page.h.

namespace convert::ooxml {

struct WordPage;

// Walks the body from offset `from` up to `to`, or until the page is full.
void walkBody(WordPage& p, int from, int to);

}  // namespace convert::ooxml
