/*
 * Loads a picture into an opaque ARGB bitmap. The whole file is read into memory first, and its
 * header is checked against the size limits before a decoder sees the bytes. GIF data then goes to
 * the project's decoder, the other formats through SDL2_image and a converting blit. The size
 * query shares the same reading and header steps but stops before decoding. Failures come back as
 * an empty optional or false.
 */
#include "devices/image_file.h"

#include "devices/gif_decoder.h"
#include "devices/image_file_header.h"
#include "platform/string_table.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vokarin {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An empty file gives an empty vector, not nullopt, so both callers' paths test for emptiness
// themselves.
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload reports a missing path without throwing, and a directory or pipe is
    // turned away before fopen.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    // fread returns 0 both at the end of the file and on an error, so only ferror tells a short
    // read from a complete one; it must be asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

// The sides are tested before the product: a PNG header can claim 4294967295 for each, and
// multiplying those would overflow int64_t. By pixel count, 10000 x 5000 just passes and 10000 x
// 5001 does not.
bool acceptableSize(const ImageHeader& header) {
    return header.width >= 1 && header.height >= 1 && header.width <= Bitmap::kMaxSide &&
           header.height <= Bitmap::kMaxSide && header.width * header.height <= kMaxImagePixels;
}

// BMP, JPEG and PNG: decoded by SDL2_image, then converted.
std::optional<Bitmap> decodeWithSdl(std::span<const uint8_t> bytes, ImageFormat format) {
    // The stream reads the caller's bytes in place. The cast to int keeps the full size because
    // decodeImageFile refuses more than INT32_MAX bytes.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return std::nullopt;
    }
    const char* const type = format == ImageFormat::Bmp    ? "BMP"
                             : format == ImageFormat::Jpeg ? "JPG"
                                                           : "PNG";
    // The argument 1 makes SDL2_image close the stream, also when decoding fails, so no path here
    // frees it.
    const SurfacePtr decoded(IMG_LoadTyped_RW(stream, 1, type));
    if (!decoded) {
        return std::nullopt;
    }
    auto bitmap = Bitmap::make(decoded->w, decoded->h);
    if (!bitmap) {
        return std::nullopt;
    }
    // Convert straight into the bitmap's memory: no blending, no colour key,
    // every pixel opaque afterwards.
    const SurfacePtr target(
        SDL_CreateRGBSurfaceWithFormatFrom(bitmap->data(), bitmap->width(), bitmap->height(), 32,
                                           bitmap->pitch(), SDL_PIXELFORMAT_ARGB8888));
    if (!target) {
        return std::nullopt;
    }
    // With blending left on, translucent pixels would mix with what the bitmap held before; with a
    // colour key, matching pixels would not be copied at all.
    SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE);
    SDL_SetColorKey(decoded.get(), SDL_FALSE, 0);
    if (SDL_BlitSurface(decoded.get(), nullptr, target.get(), nullptr) != 0) {
        return std::nullopt;
    }
    uint32_t* pixel = bitmap->data();
    // Walks the bitmap as one run of width * height pixels, which relies on rows without padding.
    // The OR sets only the alpha byte: 0x00336699 becomes 0xFF336699.
    for (size_t i = 0, n = size_t(bitmap->width()) * bitmap->height(); i < n; ++i) {
        pixel[i] |= 0xFF000000u;
    }
    return bitmap;
}

} // namespace

std::optional<Bitmap> loadImageFile(const std::filesystem::path& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeImageFile(*bytes);
}

std::string imageTooLargeText() {
    return formatString(translateText("Картинка слишком велика: каждая её сторона может быть не "
                                      "больше %1 точек, а всего в ней не больше %2 точек."),
                        std::to_string(Bitmap::kMaxSide), std::to_string(kMaxImagePixels));
}

// An unreadable file, an unrecognised header or a zero side gives false, so true means that size
// alone is the obstacle.
bool imageFileTooLarge(const std::filesystem::path& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes || bytes->empty())
        return false;
    const auto header = readImageHeader(*bytes);
    return header && header->width >= 1 && header->height >= 1 && !acceptableSize(*header);
}

std::optional<Bitmap> decodeImageFile(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > size_t{INT32_MAX}) {
        return std::nullopt;
    }
    const auto header = readImageHeader(bytes);
    if (!header || !acceptableSize(*header)) {
        return std::nullopt;
    }
    // GIF by our own decoder: the library's frees memory it does not own on
    // some damaged frames.
    if (header->format == ImageFormat::Gif) {
        return decodeGif(bytes);
    }
    return decodeWithSdl(bytes, header->format);
}

} // namespace vokarin
