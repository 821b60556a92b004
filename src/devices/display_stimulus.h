// Drawing of the visual stimuli of a run into the hidden page (the runner's
// PrepareVisual) and of full-screen pictures.
#pragma once

#include "devices/bitmap.h"
#include "devices/display.h"
#include "protocol/protocol.h"

#include <optional>

namespace vokarin {

class FontCache;

constexpr int kPrepareVisualFailed = 5;

// An Image stimulus in a trial: when both sides differ from the screen's, the
// picture is first placed by `placement` on a border-coloured page of the
// screen's size; otherwise (one side equal) it is stretched to the screen
// whatever the placement. Returns 0, or 5 when the copy into the hidden page
// fails.
int prepareImageVisual(Display& display, const Bitmap& image, ImagePlacement placement,
                       Colour border);

// The page of a Text stimulus: the item's lines up to the first empty one, in
// its font and colour, in its area and alignments, on a width × height page
// of the border colour. Nothing when `fonts` is null or has no font at the
// item's index, or when the page cannot be made.
std::optional<Bitmap> renderTextPage(const TextItem& item, const FontCache* fonts, Colour border,
                                     int width, int height);

// A Text stimulus drawn into the hidden page: its page of the screen's size,
// copied. Draws nothing and returns 0 when there is no page (see
// renderTextPage). Returns 5 when the copy into the hidden page fails.
int prepareTextVisual(Display& display, const TextItem& item, const FontCache* fonts,
                      Colour border);

} // namespace vokarin
