// The image loader: any picture file that SDL2_image recognises by its
// content (BMP, JPEG, GIF, PNG, ...), whatever its name ends with.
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
