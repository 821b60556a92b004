// The image loader: any picture file that SDL2_image recognises by its
// content (BMP, JPEG, GIF, PNG, ...), whatever its name ends with.
#pragma once

#include "devices/bitmap.h"

#include <filesystem>
#include <optional>

namespace vokarin {

// The picture at its own size in the display's pixel format, independent of
// the file afterwards. Nothing, without a message, for a missing or
// unreadable file, an empty file, a file that is not a picture, a damaged
// picture, or one whose header claims a side above Bitmap::kMaxSide.
std::optional<Bitmap> loadImageFile(const std::filesystem::path& path);

} // namespace vokarin
