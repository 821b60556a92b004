#include "devices/bitmap_png.h"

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
    // Written beside and renamed into place, so a failure leaves no half file.
    std::filesystem::path partial = path;
    partial += ".partial";
    const bool written = IMG_SavePNG(surface, partial.c_str()) == 0;
    SDL_FreeSurface(surface);
    std::error_code error;
    if (written) {
        std::filesystem::rename(partial, path, error);
        if (!error) {
            return true;
        }
    }
    std::filesystem::remove(partial, error);
    return false;
}

} // namespace vokarin
