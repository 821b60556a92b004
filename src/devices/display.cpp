/*
 * Sets a run's mode on any Display and reads two tables by index, where a bad index still yields
 * an entry.
 */
#include "devices/display.h"

#include "protocol/vocabulary.h"

#include <algorithm>

namespace vokarin {

SetModeResult setRunMode(Display& display, int width, int height, int bits) {
    SetModeResult result = display.SetMode(width, height, bits);
    // Any failure leads here, NotOpen included, and the second result replaces the first.
    if (result != SetModeResult::Ok && bits == 24) {
        result = display.SetMode(width, height, 32);
    }
    return result;
}

SetModeResult setRunVideoMode(Display& display, int videoMode) {
    const VideoModeInfo& mode =
        kVideoModes[videoMode >= 0 && videoMode < kVideoModeCount ? videoMode : 0];
    return setRunMode(display, mode.width, mode.height, mode.bitsPerPixel);
}

Colour borderColour(int index) {
    const PaletteColour& colour = kBorderPalette[std::clamp(index, 0, kPaletteSize - 1)];
    return Colour{colour.red, colour.green, colour.blue};
}

} // namespace vokarin
