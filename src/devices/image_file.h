// The image loader: any BMP, JPEG, GIF or PNG file, recognised by its
// content whatever its name ends with. GIF is decoded by our own decoder, the
// others by SDL2_image.
#pragma once

#include "devices/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vokarin {

// The largest picture that loads: each side at most Bitmap::kMaxSide pixels,
// and at most this many pixels in all (decoders hold the picture in their own
// format while it is converted, so the bound keeps a load within a few
// hundred megabytes).
inline constexpr int64_t kMaxImagePixels = int64_t{50'000'000};

// The picture at its own size in the display's pixel format, independent of
// the file afterwards. Nothing, without a message, for a missing or
// unreadable file, an empty file, a file that is not a picture, a damaged
// picture, or one whose header claims more than the limits above.
std::optional<Bitmap> loadImageFile(const std::filesystem::path& path);

// True when `path` is a picture whose header claims more than the limits
// above: it does not load for its size alone.
bool imageFileTooLarge(const std::filesystem::path& path);

// Why such a picture does not load, naming the limits, in the chosen
// language (UTF-8), for the messages that tell the operator.
std::string imageTooLargeText();

// The same for the bytes of a whole file in memory.
std::optional<Bitmap> decodeImageFile(std::span<const uint8_t> bytes);

} // namespace vokarin
