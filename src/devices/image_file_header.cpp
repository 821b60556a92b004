#include "devices/image_file_header.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vokarin {

namespace {

uint32_t le16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
uint32_t be16(const uint8_t* p) {
    return (p[0] << 8) | p[1];
}
int64_t le32s(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24));
}
uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool startsWith(std::span<const uint8_t> file, const char* magic, size_t length) {
    return file.size() >= length && std::memcmp(file.data(), magic, length) == 0;
}

std::optional<ImageHeader> bmpHeader(std::span<const uint8_t> file) {
    // File header 14 bytes, then the info header; its size says which.
    if (file.size() < 26) {
        return std::nullopt;
    }
    const int64_t infoSize = le32s(&file[14]);
    if (infoSize == 12) { // OS/2 core header: 16-bit sides
        return ImageHeader{ImageFormat::Bmp, le16(&file[18]), le16(&file[20])};
    }
    if (infoSize < 16) {
        return std::nullopt;
    }
    // A negative height is a top-down bitmap.
    return ImageHeader{ImageFormat::Bmp, std::llabs(le32s(&file[18])),
                       std::llabs(le32s(&file[22]))};
}

std::optional<ImageHeader> pngHeader(std::span<const uint8_t> file) {
    // Signature 8, IHDR length 4, "IHDR" 4, width 4, height 4.
    if (file.size() < 24 || std::memcmp(&file[12], "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // Every chunk (length 4, type 4, data, CRC 4) must lie within the file,
    // up to the closing IEND: the decoder would otherwise skip through a
    // claimed length of gigabytes, or wait for bytes a cut file never has.
    bool sawEnd = false;
    for (size_t at = 8; !sawEnd && at + 12 <= file.size();) {
        const uint64_t length = static_cast<uint64_t>(be32(&file[at]));
        if (length > file.size() - at - 12) {
            return std::nullopt;
        }
        sawEnd = std::memcmp(&file[at + 4], "IEND", 4) == 0;
        at += 12 + length;
    }
    if (!sawEnd) {
        return std::nullopt;
    }
    return ImageHeader{ImageFormat::Png, be32(&file[16]), be32(&file[20])};
}

std::optional<ImageHeader> gifHeader(std::span<const uint8_t> file) {
    // The logical screen, then every image descriptor: the largest side
    // claimed bounds what the decoder may allocate.
    if (file.size() < 13) {
        return std::nullopt;
    }
    ImageHeader header{ImageFormat::Gif, le16(&file[6]), le16(&file[8])};
    size_t at = 13;
    if (file[10] & 0x80) {
        at += 3u << ((file[10] & 7) + 1);
    }
    bool sawImage = false;
    const auto skipSubBlocks = [&] {
        while (at < file.size() && file[at] != 0) {
            at += file[at] + 1u;
        }
        ++at; // the terminator
    };
    while (at < file.size()) {
        const uint8_t block = file[at];
        if (block == 0x3B) { // trailer
            break;
        }
        if (block == 0x21) { // extension: label, then data sub-blocks
            at += 2;
            skipSubBlocks();
        } else if (block == 0x2C) { // image descriptor
            if (at + 10 > file.size()) {
                return std::nullopt;
            }
            const int64_t frameWidth = le16(&file[at + 5]);
            const int64_t frameHeight = le16(&file[at + 7]);
            if (frameWidth == 0 || frameHeight == 0) {
                return std::nullopt; // no picture
            }
            header.width = std::max(header.width, frameWidth);
            header.height = std::max(header.height, frameHeight);
            const uint8_t flags = file[at + 9];
            at += 10;
            if (flags & 0x80) {
                at += 3u << ((flags & 7) + 1);
            }
            ++at; // LZW minimum code size
            skipSubBlocks();
            sawImage = true;
        } else {
            // A byte that starts no block: what follows it has frame sizes
            // this walk cannot vouch for. A damaged file; refuse it.
            return std::nullopt;
        }
    }
    if (!sawImage || at > file.size()) {
        return std::nullopt; // no frame, or blocks that run past the end
    }
    return header;
}

std::optional<ImageHeader> jpegHeader(std::span<const uint8_t> file) {
    // Walk the marker segments up to the first scan, taking the frame size
    // from the SOFn segment; then the scan data must end in EOI.
    std::optional<ImageHeader> header;
    size_t at = 2;
    while (true) {
        while (at < file.size() && file[at] == 0xFF) {
            ++at; // fill bytes
        }
        if (at + 2 >= file.size()) {
            return std::nullopt;
        }
        const uint8_t marker = file[at];
        const size_t length = be16(&file[at + 1]);
        if (length < 2 || at + 1 + length > file.size()) {
            return std::nullopt;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7) {
                return std::nullopt;
            }
            header = ImageHeader{ImageFormat::Jpeg, be16(&file[at + 6]), be16(&file[at + 4])};
        }
        at += 1 + length;
        if (marker == 0xDA) {
            break;
        }
        if (at >= file.size() || file[at] != 0xFF) {
            return std::nullopt;
        }
        ++at;
    }
    if (!header) {
        return std::nullopt;
    }
    // In scan data 0xFF is followed by 0x00 (stuffing) or a restart or
    // further segment marker; 0xFF 0xD9 only as the end of the image.
    for (size_t i = at; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xD9) {
            return header;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageHeader> readImageHeader(std::span<const uint8_t> file) {
    if (startsWith(file, "BM", 2)) {
        return bmpHeader(file);
    }
    if (startsWith(file, "\x89PNG\r\n\x1a\n", 8)) {
        return pngHeader(file);
    }
    if (startsWith(file, "GIF87a", 6) || startsWith(file, "GIF89a", 6)) {
        return gifHeader(file);
    }
    if (startsWith(file, "\xFF\xD8\xFF", 3)) {
        return jpegHeader(file);
    }
    return std::nullopt;
}

} // namespace vokarin
