#include "devices/display_stimulus.h"

#include "devices/compositor.h"
#include "devices/font_cache.h"
#include "devices/text_layout.h"

namespace vokarin {

int prepareImageVisual(Display& display, const Bitmap& image, ImagePlacement placement,
                       Colour border) {
    // Placing the picture on a border-coloured page of the screen's size and
    // copying that page gives the same pixels as placing it straight into
    // the hidden page with the border as fill (a picture that leaves part of
    // the page uncovered is narrower or lower than the page), without the
    // page-sized temporary.
    const bool bothSidesDiffer =
        image.width() != display.width() && image.height() != display.height();
    const ImagePlacement shown = bothSidesDiffer ? placement : ImagePlacement::FitToPage;
    return display.DrawToHidden(image, shown, border) == DrawResult::Ok ? 0 : kPrepareVisualFailed;
}

std::optional<Bitmap> renderTextPage(const TextItem& item, const FontCache* fonts, Colour border,
                                     int width, int height) {
    const Font* font =
        fonts != nullptr && item.font >= 0 ? fonts->font(static_cast<size_t>(item.font)) : nullptr;
    if (font == nullptr) {
        return std::nullopt;
    }
    auto page = Bitmap::make(width, height, border);
    if (page) {
        drawTextItem(*page, item, *font, border);
    }
    return page;
}

int prepareTextVisual(Display& display, const TextItem& item, const FontCache* fonts,
                      Colour border) {
    const auto page = renderTextPage(item, fonts, border, display.width(), display.height());
    if (!page) {
        return 0;
    }
    return display.DrawToHidden(*page, ImagePlacement::FitToPage, border) == DrawResult::Ok
               ? 0
               : kPrepareVisualFailed;
}

} // namespace vokarin
