// The compositor: fills, copies and stretches between 32-bit bitmaps, and the
// placement of a picture on a page. The display's pages, the runner's
// composed stimuli and the editors' previews all go through it, so a preview
// is what the subject sees.
#pragma once

#include "devices/bitmap.h"
#include "protocol/protocol.h"

#include <optional>

namespace vokarin {

// Fills the part of `rect` that lies on the page.
void fillRect(Bitmap& page, const Rect& rect, Colour colour);
void fillAll(Bitmap& page, Colour colour);

// Copies `source` (the part `from`) unscaled to x, y of the page; whatever
// falls outside either bitmap is left out.
void copyRect(Bitmap& page, int x, int y, const Bitmap& source, const Rect& from);
void copyAll(Bitmap& page, int x, int y, const Bitmap& source);

// Stretches the whole of `source` over the whole page (nearest pixel).
void stretchAll(Bitmap& page, const Bitmap& source);

// A picture on a page (page W × H, picture w × h):
//   LeftTop: top left min(w, W) × min(h, H) of the picture to 0, 0;
//   Center:  the same part to ((W − w) / 2, (H − h) / 2), each half only
//            where the picture is smaller (a larger picture shows its top
//            left part);
//   FitToPage: stretched to W × H, or copied when the sizes are equal.
// With a `fill`, LeftTop and Center first fill the whole page when the
// picture is narrower or lower than the page; without one, the rest of the
// page stays as it was.
void placeOnPage(Bitmap& page, const Bitmap& picture, ImagePlacement placement,
                 std::optional<Colour> fill);

} // namespace vokarin
