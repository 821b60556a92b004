// Pictures for the pixel tests: every pixel of a "patterned" bitmap tells
// where in the picture it came from.
#pragma once

#include "devices/bitmap.h"

#include <cstdint>

namespace vokarin::test {

// 0xFF | y (12 bits) | x (12 bits)
constexpr uint32_t sourcePixel(int x, int y) {
    return 0xFF000000u | (uint32_t(y) << 12) | uint32_t(x);
}

inline Bitmap patterned(int width, int height) {
    Bitmap bitmap = *Bitmap::make(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.row(y)[x] = sourcePixel(x, y);
        }
    }
    return bitmap;
}

} // namespace vokarin::test
