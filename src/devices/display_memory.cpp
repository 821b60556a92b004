#include "devices/display_memory.h"

#include "devices/compositor.h"

#include <utility>

namespace vokarin {

OpenResult MemoryDisplay::Open() {
    open_ = true;
    return OpenResult::Ok;
}

SetModeResult MemoryDisplay::SetMode(int width, int height, int bits) {
    if (!open_) {
        return SetModeResult::NotOpen;
    }
    visible_ = Bitmap();
    hidden_ = Bitmap();
    if (!isSupportedDepth(bits)) {
        return SetModeResult::ModeRefused;
    }
    auto visible = Bitmap::make(width, height, kBlack);
    if (!visible) {
        return SetModeResult::PagesNotCreated;
    }
    auto hidden = Bitmap::make(width, height, kBlack);
    if (!hidden) {
        return SetModeResult::HiddenPageUnavailable;
    }
    visible_ = std::move(*visible);
    hidden_ = std::move(*hidden);
    flips_ = 0;
    return SetModeResult::Ok;
}

void MemoryDisplay::Close() {
    visible_ = Bitmap();
    hidden_ = Bitmap();
    open_ = false;
}

DrawResult MemoryDisplay::FillVisible(const Rect& rect, Colour colour) {
    if (visible_.empty()) {
        return DrawResult::NoPage;
    }
    fillRect(visible_, rect, colour);
    return DrawResult::Ok;
}

DrawResult MemoryDisplay::FillHidden(const Rect& rect, Colour colour) {
    if (hidden_.empty()) {
        return DrawResult::NoPage;
    }
    fillRect(hidden_, rect, colour);
    return DrawResult::Ok;
}

DrawResult MemoryDisplay::DrawToHidden(const Bitmap& bitmap, ImagePlacement placement,
                                       Colour fill) {
    if (hidden_.empty()) {
        return DrawResult::NoPage;
    }
    placeOnPage(hidden_, bitmap, placement, fill);
    return DrawResult::Ok;
}

DrawResult MemoryDisplay::DrawToVisible(const Bitmap& bitmap, ImagePlacement placement) {
    if (visible_.empty()) {
        return DrawResult::NoPage;
    }
    placeOnPage(visible_, bitmap, placement, std::nullopt);
    return DrawResult::Ok;
}

DrawResult MemoryDisplay::BlitToHidden(const Bitmap& bitmap, int x, int y) {
    if (hidden_.empty()) {
        return DrawResult::NoPage;
    }
    copyAll(hidden_, x, y, bitmap);
    return DrawResult::Ok;
}

CanFlipResult MemoryDisplay::CanFlip() {
    return hidden_.empty() ? CanFlipResult::NoPage : CanFlipResult::Yes;
}

FlipResult MemoryDisplay::Flip() {
    if (hidden_.empty()) {
        return FlipResult::Refused;
    }
    std::swap(visible_, hidden_);
    ++flips_;
    return FlipResult::Ok;
}

DrawResult MemoryDisplay::WriteVisible(int x, int y, std::string_view text) {
    if (visible_.empty()) {
        return DrawResult::NoPage;
    }
    return messages_.write(visible_, x, y, text) ? DrawResult::Ok : DrawResult::ContextUnavailable;
}

} // namespace vokarin
