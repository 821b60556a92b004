// The text stimuli editor's preview of one item: the page the subject would
// see, W x H of the protocol's video mode filled with its border colour, the
// item's lines in its font and colour, drawn by the stimulus compositor.
#pragma once

#include "devices/bitmap.h"
#include "protocol/protocol.h"

#include <optional>

namespace vokarin {

class FontCache;

// Nothing when the page cannot be made or the item's font is not open.
std::optional<Bitmap> textItemPage(const Protocol& protocol, const TextItem& item,
                                   const FontCache& fonts);

} // namespace vokarin
