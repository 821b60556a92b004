// The image loader: any BMP, JPEG, GIF or PNG file, recognised by its
// content whatever its name ends with. GIF is decoded by our own decoder, the
// others by SDL2_image.
#pragma once

#include "devices/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace vokarin {

// The picture at its own size in the display's pixel format, independent of
// the file afterwards. Nothing, without a message, for a missing or
// unreadable file, an empty file, a file that is not a picture, a damaged
// picture, or one whose header claims a side above Bitmap::kMaxSide.
std::optional<Bitmap> loadImageFile(const std::filesystem::path& path);

// The same for the bytes of a whole file in memory.
std::optional<Bitmap> decodeImageFile(std::span<const uint8_t> bytes);

} // namespace vokarin
