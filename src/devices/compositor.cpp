/*
 * Draws fills, copies and scaled pictures into a page bitmap, cutting each to the page so that no
 * row access leaves the pixel memory. Copies of whole pictures and placements end in copyRect,
 * except scaling to another size, which stretchAll does pixel by pixel. Nothing is blended: drawn
 * pixels replace those of the page.
 */
#include "devices/compositor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vokarin {

namespace {

// `rect` cut to 0, 0, width × height; empty (width or height <= 0) when
// nothing is left.
Rect clipped(const Rect& rect, int width, int height) {
    // A rectangle at x = -10 of width 30 becomes x = 0 of width 20. One wholly outside gives a
    // width or height of 0 or less, which callers must test for.
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, width);
    const int bottom = std::min(rect.y + rect.height, height);
    return Rect{left, top, right - left, bottom - top};
}

} // namespace

void fillRect(Bitmap& page, const Rect& rect, Colour colour) {
    const Rect area = clipped(rect, page.width(), page.height());
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    const uint32_t pixel = colour.pixel();
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::fill_n(page.row(y) + area.x, area.width, pixel);
    }
}

void fillAll(Bitmap& page, Colour colour) {
    // Rows have no padding, so the page is one run of pixels.
    std::fill_n(page.data(), static_cast<size_t>(page.width()) * page.height(), colour.pixel());
}

void copyRect(Bitmap& page, int x, int y, const Bitmap& source, const Rect& from) {
    // Cut the source part to the source, then the target to the page, moving
    // the source origin along with every cut.
    Rect part = clipped(from, source.width(), source.height());
    // Cutting 5 columns off the left of the source part moves the target 5 to the right, so the
    // remaining pixels keep their place.
    x += part.x - from.x;
    y += part.y - from.y;
    const Rect target = clipped(Rect{x, y, part.width, part.height}, page.width(), page.height());
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    // With x = -8 the target starts at 0, and the source therefore 8 columns further in.
    const int sourceX = part.x + (target.x - x);
    const int sourceY = part.y + (target.y - y);
    for (int row = 0; row < target.height; ++row) {
        // memcpy needs separate memory, so the source area must not overlap the target area in the
        // same bitmap.
        std::memcpy(page.row(target.y + row) + target.x, source.row(sourceY + row) + sourceX,
                    static_cast<size_t>(target.width) * 4);
    }
}

void copyAll(Bitmap& page, int x, int y, const Bitmap& source) {
    copyRect(page, x, y, source, Rect{0, 0, source.width(), source.height()});
}

void stretchAll(Bitmap& page, const Bitmap& source) {
    if (page.empty() || source.empty()) {
        return;
    }
    if (page.width() == source.width() && page.height() == source.height()) {
        copyAll(page, 0, 0, source);
        return;
    }
    // Target pixel i takes the source pixel under its centre.
    const auto sourceIndex = [](int i, int target, int sourceSize) {
        // From 2 source pixels to 4 target pixels the indexes are 0, 0, 1, 1. As 2i + 1 is less
        // than twice the target size, the index stays below sourceSize.
        return static_cast<int>((2 * int64_t{i} + 1) * sourceSize / (2 * int64_t{target}));
    };
    // The column choice is the same for each row, so it is worked out once.
    std::vector<int> columns(page.width());
    for (int x = 0; x < page.width(); ++x) {
        columns[x] = sourceIndex(x, page.width(), source.width());
    }
    int previousSourceY = -1;
    for (int y = 0; y < page.height(); ++y) {
        const int sourceY = sourceIndex(y, page.height(), source.height());
        uint32_t* out = page.row(y);
        // When enlarging, neighbouring rows often share a source row; the finished row above is
        // then copied.
        if (sourceY == previousSourceY) {
            std::memcpy(out, page.row(y - 1), static_cast<size_t>(page.pitch()));
            continue;
        }
        const uint32_t* in = source.row(sourceY);
        for (int x = 0; x < page.width(); ++x) {
            out[x] = in[columns[x]];
        }
        previousSourceY = sourceY;
    }
}

void placeOnPage(Bitmap& page, const Bitmap& picture, ImagePlacement placement,
                 std::optional<Colour> fill) {
    const int pageWidth = page.width();
    const int pageHeight = page.height();
    const int width = picture.width();
    const int height = picture.height();
    if (placement == ImagePlacement::FitToPage) {
        // A stretched picture covers the whole page, so `fill` is not used.
        stretchAll(page, picture);
        return;
    }
    // Filling is needed only where the picture leaves part of the page uncovered; without a colour
    // the old content stays there.
    if (fill && (width < pageWidth || height < pageHeight)) {
        fillAll(page, *fill);
    }
    int x = 0;
    int y = 0;
    if (placement == ImagePlacement::Center) {
        // A picture 600 wide on a page of 800 starts at 100. One wider than the page starts at 0
        // and loses its right side, not both sides.
        x = width < pageWidth ? (pageWidth - width) / 2 : 0;
        y = height < pageHeight ? (pageHeight - height) / 2 : 0;
    }
    copyRect(page, x, y, picture,
             Rect{0, 0, std::min(width, pageWidth), std::min(height, pageHeight)});
}

} // namespace vokarin
