/*
 * Places the lines of a text item on a page and draws them. layoutTextItem turns the item's
 * percentages into pixels and gives each line a box, without touching a bitmap; drawTextItem fills
 * the page and hands each box with its text to the font.
 */
#include "devices/text_layout.h"

#include "devices/compositor.h"
#include "devices/font.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vokarin {

namespace {

// The length is bounded by the array, so a line that fills it needs no terminating zero.
std::string_view lineText(const TextItem& item, int index) {
    return std::string_view(item.lines[index], strnlen(item.lines[index], sizeof item.lines[0]));
}

// The product is formed in 64 bits and the quotient is cut: 33 % of 1366 is 450.
int percentOf(int size, int32_t percent) {
    return static_cast<int>(int64_t{size} * percent / 100);
}

} // namespace

std::vector<TextLine> layoutTextItem(const TextItem& item, int lineHeight, int pageWidth,
                                     int pageHeight) {
    const int left = percentOf(pageWidth, item.left);
    const int top = percentOf(pageHeight, item.top);
    const int width = percentOf(pageWidth, item.width);
    const int height = percentOf(pageHeight, item.height);
    const int right = left + width;
    const int bottom = top + height;

    int count = 0;
    while (count < kTextLines && !lineText(item, count).empty()) {
        ++count;
    }
    // For an area from 100 to 400 and three lines of 40, the first line starts at 100, 280 or 190
    // for alignment 0, 1 or 2.
    int y = top;
    if (item.vAlign == 1) {
        y = bottom - count * lineHeight;
    } else if (item.vAlign == 2) {
        y = top + (height - count * lineHeight) / 2;
    }

    std::vector<TextLine> lines;
    // With y = 0, a line height of 40 and an area bottom of 100, three boxes end at 40, 80 and
    // 100.
    int lineBottom = y + lineHeight;
    for (int index = 0; index < count; ++index) {
        if (index > 0) {
            y += lineHeight;
            lineBottom = std::min(lineBottom + lineHeight, bottom);
        }
        lines.push_back(TextLine{index, Rect{left, y, right - left, lineBottom - y}});
    }
    return lines;
}

void drawTextItem(Bitmap& page, const TextItem& item, const Font& font, Colour border) {
    fillAll(page, border);
    const Colour colour = Colour::fromBgr(item.colour);
    const LineAlign align = item.hAlign == 1   ? LineAlign::Right
                            : item.hAlign == 2 ? LineAlign::Centre
                                               : LineAlign::Left;
    for (const TextLine& line : layoutTextItem(item, font.height(), page.width(), page.height())) {
        font.drawLine(page, line.box, align, lineText(item, line.index), colour, border);
    }
}

} // namespace vokarin
