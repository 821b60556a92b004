// The image loader on arbitrary bytes. Our own size check must never crash
// or read out of bounds; whatever it lets through to the decoder must then
// decode or be refused cleanly.
//
// Only small pictures are decoded here, and GIF files not at all: the
// system's GIF decoder frees memory it does not own on some damaged frames
// (a fault of the library, not of this code), and large pictures decode too
// slowly under the sanitizers for a bounded run.
#include "devices/image_file.h"
#include "devices/image_file_header.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const auto header = vokarin::readImageHeader(file);
    if (!header || header->format == vokarin::ImageFormat::Gif ||
        header->width > 256 || header->height > 256) {
        return 0;
    }
    const auto bitmap = vokarin::decodeImageFile(file);
    if (bitmap && (bitmap->width() < 1 || bitmap->height() < 1)) {
        __builtin_trap();
    }
    return 0;
}
