#pragma once
// One slide part drawn on its page: the walk goes from tag to tag,
// collecting each shape's text with its line lengths (presentation_canvas.h)
// and its box from the shape's own frame, or from the master's and the
// layout's placeholder of its kind, and draws it when the shape ends; a
// table's cells are collected with their column starts and drawn at its
// end; a picture is drawn as its media name in square brackets. The walk
// stops at the part's end or when the pages are full.

#include "convert/ooxml/presentation_canvas.h"
#include "convert/ooxml/presentation_tables.h"

#include <string_view>

namespace convert::ooxml {

// `text` is the part's text, `scanText` the same with the loader's slack.
void walkSlide(std::string_view text, std::string_view scanText, PresentationTables& tables, SlideCanvas& canvas);

}  // namespace convert::ooxml
