// The image loader on arbitrary bytes. Our own size check and GIF decoder
// must never crash or read out of bounds; whatever the size check lets
// through to SDL2_image (BMP, JPEG, PNG) must then decode or be refused
// cleanly.
//
// Only pictures of at most 256 pixels a side are decoded: large pictures
// decode too slowly under the sanitizers for a bounded run.
#include "devices/image_file.h"
#include "devices/image_file_header.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const auto header = vokarin::readImageHeader(file);
    if (!header || header->width > 256 || header->height > 256) {
        return 0;
    }
    const auto bitmap = vokarin::decodeImageFile(file);
    if (bitmap && (bitmap->width() < 1 || bitmap->height() < 1 || bitmap->width() > header->width ||
                   bitmap->height() > header->height)) {
        __builtin_trap();
    }
    return 0;
}
