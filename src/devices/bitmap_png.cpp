#include "devices/bitmap_png.h"

#include "platform/partial_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace vokarin {

bool writePng(const Bitmap& bitmap, const std::filesystem::path& path) {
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
    const bool written = IMG_SavePNG(surface, partialPathOf(path).c_str()) == 0;
    SDL_FreeSurface(surface);
    return finishPartialFile(path, written);
}

} // namespace vokarin
