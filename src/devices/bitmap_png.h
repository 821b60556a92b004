// Writes a bitmap as a PNG file (8-bit RGBA, every pixel opaque), through
// SDL2_image.
#pragma once

#include "devices/bitmap.h"

#include <filesystem>

namespace vokarin {

// False, leaving no file behind, when it cannot be written whole.
bool writePng(const Bitmap& bitmap, const std::filesystem::path& path);

} // namespace vokarin
