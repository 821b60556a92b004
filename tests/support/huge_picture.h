// A BMP file whose header claims 20 000 × 20 000 pixels of 24 bits and holds
// none: a picture refused for its size alone.
#pragma once

#include <string>

namespace vokarin::test {

inline std::string hugeBmp() {
    std::string bmp = "BM" + std::string(52, '\0');
    bmp[10] = 54; // pixels at 54
    bmp[14] = 40; // BITMAPINFOHEADER
    bmp[18] = bmp[22] = char(0x20);
    bmp[19] = bmp[23] = char(0x4E); // width and height 20 000
    bmp[26] = 1;                    // planes
    bmp[28] = 24;                   // bits a pixel
    return bmp;
}

} // namespace vokarin::test
