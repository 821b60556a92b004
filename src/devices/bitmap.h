// Pictures in memory in the display's pixel format, and the colours and
// rectangles the drawing operations take.
//
// Pixel format: one 32-bit word per pixel, 0xAARRGGBB with alpha 0xFF, rows
// from top to bottom with no padding (pitch = width × 4). The pages of the
// display, loaded pictures and composed stimuli all use it, so copies between
// them are plain memory moves.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vokarin {

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    // A colour stored as 0x00BBGGRR (text colours of text items).
    static constexpr Colour fromBgr(uint32_t bgr) {
        return Colour{static_cast<uint8_t>(bgr & 0xFF), static_cast<uint8_t>((bgr >> 8) & 0xFF),
                      static_cast<uint8_t>((bgr >> 16) & 0xFF)};
    }
    constexpr uint32_t pixel() const {
        return 0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
    }
    friend constexpr bool operator==(Colour, Colour) = default;
};

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

class Bitmap {
  public:
    // The largest side accepted; a picture claiming more is refused before
    // any pixel memory is taken.
    static constexpr int kMaxSide = 16384;

    Bitmap() = default; // empty, 0 × 0

    // A width × height bitmap filled with `fill`; nothing when a side is not
    // in 1..kMaxSide or the memory cannot be had.
    static std::optional<Bitmap> make(int width, int height, Colour fill = kBlack);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    int pitch() const { return width_ * 4; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

} // namespace vokarin
