// What a picture file's first bytes say: its format and the size it claims,
// read before any decoder runs so that no decoder is handed a picture too
// large to hold or a JPEG that stops short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vokarin {

enum class ImageFormat { Bmp, Jpeg, Gif, Png };

struct ImageHeader {
    ImageFormat format;
    int64_t width;  // the largest width the file claims
    int64_t height; // the largest height it claims
};

// Nothing for a file that is none of the four formats, whose header is cut
// off, or (JPEG) that has no end-of-image marker after its scan data.
std::optional<ImageHeader> readImageHeader(std::span<const uint8_t> file);

} // namespace vokarin
