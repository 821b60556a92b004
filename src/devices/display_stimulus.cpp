#include "devices/display_stimulus.h"

#include "devices/compositor.h"
#include "devices/font_cache.h"
#include "devices/text_layout.h"

namespace vokarin {

int prepareImageVisual(Display& display, const Bitmap& image, ImagePlacement placement,
                       Colour border) {
    const int width = display.width();
    const int height = display.height();
    const Bitmap* shown = &image;
    std::optional<Bitmap> composed;
    if (image.width() != width && image.height() != height) {
        composed = Bitmap::make(width, height, border);
        if (!composed) {
            return 0;
        }
        placeOnPage(*composed, image, placement, border);
        shown = &*composed;
    }
    return display.DrawToHidden(*shown, ImagePlacement::FitToPage, border) == DrawResult::Ok
               ? 0
               : kPrepareVisualFailed;
}

int prepareTextVisual(Display& display, const TextItem& item, const FontCache* fonts,
                      Colour border) {
    const Font* font =
        fonts != nullptr && item.font >= 0 ? fonts->font(static_cast<size_t>(item.font)) : nullptr;
    if (font == nullptr) {
        return 0;
    }
    auto page = Bitmap::make(display.width(), display.height(), border);
    if (!page) {
        return 0;
    }
    drawTextItem(*page, item, *font, border);
    return display.DrawToHidden(*page, ImagePlacement::FitToPage, border) == DrawResult::Ok
               ? 0
               : kPrepareVisualFailed;
}

} // namespace vokarin
