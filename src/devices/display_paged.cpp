/*
 * Draws into two bitmaps of one size: visible_ is the index of the one on show, 1 - visible_ that
 * of the hidden one. Visible drawing goes through drawVisible, which wraps it in the derived
 * class's hooks, while hidden drawing touches its page directly. Without pages, each drawing
 * operation returns NoPage.
 */
#include "devices/display_paged.h"

#include "devices/compositor.h"

namespace vokarin {

template <typename Draw> DrawResult PagedDisplay::drawVisible(Draw draw) {
    if (!hasPages()) {
        return DrawResult::NoPage;
    }
    beginVisibleDrawing();
    // The end hook runs even when draw returns false, so whatever the begin hook took is given
    // back.
    const bool drawn = draw(pages_[visible_]);
    endVisibleDrawing();
    return drawn ? DrawResult::Ok : DrawResult::ContextUnavailable;
}

SetModeResult PagedDisplay::makePages(int width, int height) {
    dropPages();
    auto visible = Bitmap::make(width, height, kBlack);
    if (!visible) {
        return SetModeResult::PagesNotCreated;
    }
    // Both bitmaps are made before either is stored, so a failure here leaves the display without
    // pages, as dropPages left it.
    auto hidden = Bitmap::make(width, height, kBlack);
    if (!hidden) {
        return SetModeResult::HiddenPageUnavailable;
    }
    pages_[0] = std::move(*visible);
    pages_[1] = std::move(*hidden);
    return SetModeResult::Ok;
}

void PagedDisplay::dropPages() {
    pages_[0] = Bitmap();
    pages_[1] = Bitmap();
    visible_ = 0;
}

DrawResult PagedDisplay::FillVisible(const Rect& rect, Colour colour) {
    return drawVisible([&](Bitmap& page) {
        fillRect(page, rect, colour);
        return true;
    });
}

DrawResult PagedDisplay::DrawToVisible(const Bitmap& bitmap, ImagePlacement placement) {
    return drawVisible([&](Bitmap& page) {
        placeOnPage(page, bitmap, placement, std::nullopt);
        return true;
    });
}

DrawResult PagedDisplay::WriteVisible(int x, int y, std::string_view text) {
    // A write that finds no font comes back as ContextUnavailable; the fills and placements above
    // report true once a page exists.
    return drawVisible([&](Bitmap& page) { return messages_.write(page, x, y, text); });
}

DrawResult PagedDisplay::FillHidden(const Rect& rect, Colour colour) {
    if (!hasPages()) {
        return DrawResult::NoPage;
    }
    fillRect(pages_[1 - visible_], rect, colour);
    return DrawResult::Ok;
}

DrawResult PagedDisplay::DrawToHidden(const Bitmap& bitmap, ImagePlacement placement, Colour fill) {
    if (!hasPages()) {
        return DrawResult::NoPage;
    }
    placeOnPage(pages_[1 - visible_], bitmap, placement, fill);
    return DrawResult::Ok;
}

DrawResult PagedDisplay::BlitToHidden(const Bitmap& bitmap, int x, int y) {
    if (!hasPages()) {
        return DrawResult::NoPage;
    }
    copyAll(pages_[1 - visible_], x, y, bitmap);
    return DrawResult::Ok;
}

} // namespace vokarin
