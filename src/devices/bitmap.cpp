/*
 * Builds a filled bitmap or returns nothing, so a failed allocation reaches the caller as an empty
 * result, not an exception.
 */
#include "devices/bitmap.h"

#include <new>

namespace vokarin {

std::optional<Bitmap> Bitmap::make(int width, int height, Colour fill) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    Bitmap bitmap;
    try {
        // At the largest sides this takes 1 GiB.
        bitmap.pixels_.assign(static_cast<size_t>(width) * height, fill.pixel());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    bitmap.width_ = width;
    bitmap.height_ = height;
    return bitmap;
}

} // namespace vokarin
