/*
 * Looks up the page size and fill colour the protocol names and passes them with the item to
 * renderTextPage, whose result is returned as it is.
 */
#include "authoring/text_item_preview.h"

#include "devices/display_stimulus.h"
#include "protocol/vocabulary.h"

namespace vokarin {

std::optional<Bitmap> textItemPage(const Protocol& protocol, const TextItem& item,
                                   const FontCache& fonts) {
    // A mode or colour outside its table falls back to entry 0, which keeps both lookups in
    // bounds.
    const int mode =
        protocol.videoMode >= 0 && protocol.videoMode < kVideoModeCount ? protocol.videoMode : 0;
    const int paletteIndex = protocol.borderColour >= 0 && protocol.borderColour < kPaletteSize
                                 ? protocol.borderColour
                                 : 0;
    const PaletteColour& p = kBorderPalette[static_cast<size_t>(paletteIndex)];
    const VideoModeInfo& size = kVideoModes[static_cast<size_t>(mode)];
    return renderTextPage(item, &fonts, Colour{p.red, p.green, p.blue}, size.width, size.height);
}

} // namespace vokarin
