// Our own GIF decoder (GIF87a and GIF89a): the first image of the file, the
// one a picture viewer shows for it, on the logical screen.
#pragma once

#include "devices/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vokarin {

// The first image drawn on a canvas of the logical screen's size (each side
// at least the image's own): the image at its offset, clipped to the canvas,
// the rest in the background colour of the global colour table (black
// without one). A transparent index is drawn in its palette colour, as
// pictures of other formats are shown opaque with their stored colours.
//
// Nothing for a file that is cut off or damaged anywhere up to the end of
// the first image's data: no image, a block running past the end, an image
// without a colour table, an LZW code size outside 2..8, a code beyond the
// next free one, a pixel index beyond the colour table, or fewer pixels than
// the image holds. Pixels beyond the image's size are ignored.
std::optional<Bitmap> decodeGif(std::span<const uint8_t> file);

} // namespace vokarin
