#pragma once
// Positioned content of a word-processing body on the character page:
// paragraph frames (twentieths of a point), DrawingML anchors, extents and
// shape boxes (English Metric Units), VML shape styles (points), and the
// picture labels placed in the middle of their boxes. Each divisor turns
// the document's unit into rows or columns of the page.
//
// Each handler gets the body offset just after the element's opening and
// reads the element's attributes from there.

namespace convert::ooxml {

struct WordPage;

// "<w:framePr": the frame's row and column; the flow moves there.
void paragraphFrame(WordPage& p, int pos);
// "<wp:positionH" / "<wp:positionV": the anchor's reference and offset.
void anchorPosition(WordPage& p, int pos, bool vertical);
// "<wp:extent": the drawing's size.
void objectExtent(WordPage& p, int pos);
// "<wps:spPr": the shape's box inside its anchor; the walk goes on from
// the result.
int shapeBox(WordPage& p, int pos);
// "<v:shape ", "<v:rect ", "<v:round": the VML style's box; the walk goes
// on from the result, after the tag.
int vmlShape(WordPage& p, int pos);
// "<a:blip" (vml false) or "<v:imagedata": the picture's label.
void pictureLabel(WordPage& p, int pos, bool vml);

}  // namespace convert::ooxml
