/*
 * Encodes a bitmap into a complete BMP file in memory and hands the bytes over in a single write.
 * A file error becomes the result false.
 */
#include "devices/bitmap_bmp.h"

#include "platform/partial_file.h"

namespace vokarin {

namespace {

// Writes the low byte first whatever the machine's byte order, as BMP requires. The caller has
// sized the buffer.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = value & 0xFF;
    out[at + 1] = (value >> 8) & 0xFF;
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

} // namespace

std::vector<uint8_t> encodeBmp24(const Bitmap& bitmap) {
    constexpr size_t kHeaders = 14 + 40;
    // Rounds the row up to a multiple of 4 bytes: 5 pixels are 15 bytes, stored as 16.
    const size_t rowBytes = (static_cast<size_t>(bitmap.width()) * 3 + 3) / 4 * 4;
    const size_t imageBytes = rowBytes * bitmap.height();
    // The zero fill supplies the row padding and the header fields not set below.
    std::vector<uint8_t> out(kHeaders + imageBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<uint32_t>(out.size()));
    put32(out, 10, kHeaders);
    put32(out, 14, 40);
    put32(out, 18, bitmap.width());
    put32(out, 22, bitmap.height());
    put16(out, 26, 1);  // planes
    put16(out, 28, 24); // bits per pixel
    put32(out, 34, static_cast<uint32_t>(imageBytes));
    put32(out, 38, 2835); // 72 dpi
    put32(out, 42, 2835);
    for (int y = 0; y < bitmap.height(); ++y) {
        // The top row goes last in the file, so y = 0 lands at height - 1.
        uint8_t* row = out.data() + kHeaders + rowBytes * (bitmap.height() - 1 - y);
        const uint32_t* in = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            // BMP stores blue, green, red; the alpha byte is dropped.
            row[3 * x] = in[x] & 0xFF;
            row[3 * x + 1] = (in[x] >> 8) & 0xFF;
            row[3 * x + 2] = (in[x] >> 16) & 0xFF;
        }
    }
    return out;
}

bool writeBmp24(const Bitmap& bitmap, const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = encodeBmp24(bitmap);
    try {
        replaceFileWith(path.string(), bytes.data(), bytes.size());
        return true;
    } catch (const FileException&) {
        return false;
    }
}

} // namespace vokarin
