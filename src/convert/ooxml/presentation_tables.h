#pragma once
// What the presentation converter keeps from part to part: the shape
// records (a shape's box in scaled units and its alignment letter) and the
// image names of the slide's relationships. Entries 0 to 149 belong to a
// slide's shapes by their number; entries 151 to 170 hold the placeholder
// boxes of the master and the layout (152 the title, 153 the body, 154 the
// subtitle, 155 the centred title).

#include <array>
#include <string>
#include <string_view>

namespace convert::ooxml {

struct ShapeRecord {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

inline constexpr int kShapeEntries = 171;
inline constexpr int kSlideShapes = 150;
inline constexpr int kPlaceholderBase = 151;
inline constexpr int kImageNames = 52;
inline constexpr std::size_t kSlideImageNames = 50;  // a slide's pictures are rId1..rId49

struct PresentationTables {
    std::array<ShapeRecord, kShapeEntries> records{};
    std::array<char, kShapeEntries> letters{};
    std::array<std::string, kImageNames> imageNames;  // by relationship number, 1 to 49
    // English Metric Units per scaled unit across and down: 900 and 2,200
    // with vertical rules, else 1,000 and 4,000.
    int columnUnit = 1000;
    int rowUnit = 4000;
};

// Whether the text at `i` begins with `opening`.
inline bool opensAt(std::string_view text, std::size_t i, std::string_view opening) {
    return text.compare(i, opening.size(), opening) == 0;
}

// The four numbers of the frame whose opening tag holds the offset `pos`
// (the x, y, cx and cy of the elements after it), read as the token
// scanner reads attributes of the element after a tag.
ShapeRecord frameAt(std::string_view scanText, int pos);

// Stores the frame `r` (English Metric Units) in entry `entry`, scaled.
void storeFrame(PresentationTables& t, int entry, const ShapeRecord& r);

// The master's placeholder boxes (entries 151 to 169).
void readMasterPlaceholders(std::string_view text, std::string_view scanText, PresentationTables& t);
// A layout's subtitle and centred-title boxes (entries 151 to 170).
void readLayoutPlaceholders(std::string_view text, std::string_view scanText, PresentationTables& t);
// The media names of a slide's relationship list.
void readImageNames(std::string_view text, std::string_view scanText, PresentationTables& t);

}  // namespace convert::ooxml
