// The layout of a text stimulus on a page of the screen's size.
//
// The area is a percentage of the page: left = W × left% / 100, top =
// H × top% / 100, width and height likewise (integer multiply-then-divide).
// n = the lines before the first empty one, h = the font's cell height; the
// first line's top is the area top (vertical alignment 0), area bottom − n × h
// (1) or area top + (area height − n × h) / 2 (2). Line boxes follow each
// other by h, the first from y to y + h, each further one ending at
// min(previous bottom + h, area bottom); in its box a line is aligned left
// (0), right (1) or centred (2) and cut to the box.
#pragma once

#include "devices/bitmap.h"
#include "protocol/protocol.h"

#include <vector>

namespace vokarin {

class Font;

struct TextLine {
    int index; // 0-based line of the item
    Rect box;
};

// The boxes of the lines drawn, for a cell height of `lineHeight`.
std::vector<TextLine> layoutTextItem(const TextItem& item, int lineHeight, int pageWidth,
                                     int pageHeight);

// Fills the page with the border colour and draws the item's lines in its
// colour, each on a cell of the border colour.
void drawTextItem(Bitmap& page, const TextItem& item, const Font& font, Colour border);

} // namespace vokarin
