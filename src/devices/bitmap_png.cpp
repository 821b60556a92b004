/*
 * Wraps the bitmap's own pixels in an SDL surface and saves them through a partial file, committed
 * only after the encoder reports success.
 */
#include "devices/bitmap_png.h"

#include "platform/partial_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace vokarin {

bool writePng(const Bitmap& bitmap, const std::filesystem::path& path) {
    // An empty bitmap has no pixels for a surface to borrow.
    if (bitmap.empty()) {
        return false;
    }
    // The surface only borrows the pixels; SDL2_image does not write them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(bitmap.data()), bitmap.width(), bitmap.height(), 32, bitmap.pitch(),
        SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        return false;
    }
    bool written = false;
    try {
        PartialFile partial(path.string());
        written = IMG_SavePNG(surface, partial.handOver().c_str()) == 0;
        if (written)
            partial.commit();
    } catch (const FileException&) {
        written = false;
    }
    // Reached after a file error too, because the catch does not return. Pixels lent to the
    // surface stay with the bitmap.
    SDL_FreeSurface(surface);
    return written;
}

} // namespace vokarin
