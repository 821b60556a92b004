// The image loader on arbitrary bytes: it must refuse or decode, never
// crash, read out of bounds or take unbounded memory.
#include "devices/image_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bitmap = vokarin::decodeImageFile(std::span<const uint8_t>(data, size));
    if (bitmap && (bitmap->width() < 1 || bitmap->height() < 1)) {
        __builtin_trap();
    }
    return 0;
}
