// Writes a bitmap as a 24-bit uncompressed BMP file (bottom-up rows, each
// padded to 4 bytes), the form every image viewer reads.
#pragma once

#include "devices/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vokarin {

std::vector<uint8_t> encodeBmp24(const Bitmap& bitmap);
// False, leaving no file behind, when it cannot be written whole.
bool writeBmp24(const Bitmap& bitmap, const std::filesystem::path& path);

} // namespace vokarin
