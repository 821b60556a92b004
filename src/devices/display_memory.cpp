/*
 * Pages swapped by index, with a flip count that starts again at each SetMode; Open must come
 * first.
 */
#include "devices/display_memory.h"

namespace vokarin {

OpenResult MemoryDisplay::Open() {
    open_ = true;
    return OpenResult::Ok;
}

SetModeResult MemoryDisplay::SetMode(int width, int height, int bits) {
    if (!open_) {
        return SetModeResult::NotOpen;
    }
    // The old pages go before the depth is checked, so a refused mode leaves none to draw into.
    dropPages();
    flips_ = 0;
    if (!isSupportedDepth(bits)) {
        return SetModeResult::ModeRefused;
    }
    return makePages(width, height);
}

void MemoryDisplay::Close() {
    dropPages();
    open_ = false;
}

CanFlipResult MemoryDisplay::CanFlip() {
    return hasPages() ? CanFlipResult::Yes : CanFlipResult::NoPage;
}

FlipResult MemoryDisplay::Flip() {
    if (!hasPages()) {
        return FlipResult::Refused;
    }
    visible_ = 1 - visible_;
    ++flips_;
    return FlipResult::Ok;
}

} // namespace vokarin
