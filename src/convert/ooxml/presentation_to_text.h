#pragma once
// A presentation package as text, one character page per slide: the
// package is unpacked into the work folder (package_unpack.h), the first
// slide master gives the placeholder boxes, and each slide, taken in the
// order of the numbers in its part's name (slide1.xml, slide2.xml, ... up
// to 199, ending at the first number missing), is drawn from its own
// shapes (presentation_slide_walk.h) below a rule with its number, after
// the layout with the slide's number and its relationships gave it more
// placeholder boxes and its pictures' names. A closing rule of 100 '='
// ends the text. The presentation part, the slides' own layout
// relationships and the notes are not read.

#include "convert/conversion.h"

#include <string>

namespace convert::ooxml {

// Writes the text at the start of the conversion buffer, cut to its size,
// with a zero after it, and returns its length: 0 with no text when the
// package cannot be opened or unpacked (what stopped a damaged package
// goes to the status line); the memory message with " 020"
// when the pages cannot be had. A slide that cannot be loaded keeps its
// rule and blank rows, and the loader's message stands at the text's
// start. The unpacked parts are removed before it returns.
int ConvertPptxToText(Conversion& c, const std::string& path);

}  // namespace convert::ooxml
