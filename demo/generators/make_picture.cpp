// make_picture OUT.BMP WIDTH HEIGHT RRGGBB [SHAPE...]
//
// Writes a 24-bit BMP of WIDTH x HEIGHT filled with the colour RRGGBB and the
// shapes drawn over it in order:
//   square:RRGGBB:SIDE        a filled square in the centre
//   circle:RRGGBB:DIAMETER    a filled disc in the centre
//   frame:RRGGBB:THICKNESS    a border along the edges
//   rect:RRGGBB:X:Y:W:H       a filled rectangle
//   text:RRGGBB:SCALE:Y:TEXT  block capitals (the letters of block_font.h),
//                             centred across, top at row Y, each font pixel
//                             SCALE x SCALE
// The demo's stimulus and screen pictures are made with it at build time.
#include "block_font.h"
#include "generator_support.h"

#include "platform/file.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vokarin::demo {
namespace {

// The fields are in reading order; bmp24 picks them by name to get the file's blue, green, red
// order.
struct Rgb {
    uint8_t red, green, blue;
};

// Pixels are kept row by row from the top left, so pixel (col, row) sits at row * width_ + col.
// Drawing overwrites what is there, which is why a later shape covers an earlier one.
class Picture {
  public:
    // The cast comes before the multiplication so that the product is formed in size_t rather than
    // int. The sides are not checked here; generate limits them first.
    Picture(int width, int height, Rgb fill)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

    int width() const { return width_; }
    int height() const { return height_; }

    // The loop bounds clip the rectangle to the picture, so callers may pass origins and sizes
    // that reach outside it. On a picture 10 wide, x = -2 and w = 5 colour columns 0 to 2. A zero
    // or negative w or h colours nothing.
    void fill(int x, int y, int w, int h, Rgb colour) {
        for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row)
            for (int col = std::max(x, 0); col < std::min(x + w, width_); ++col)
                pixels_[static_cast<size_t>(row) * width_ + col] = colour;
    }

    // A pixel belongs to the disc when its centre, hence the + 0.5, lies within the radius. On a 4
    // x 4 picture with diameter 2, columns 1 and 2 are 0.5 from the centre and are filled, while
    // column 0 is 1.5 away and is not.
    void disc(int diameter, Rgb colour) {
        const double r = diameter / 2.0, cx = width_ / 2.0, cy = height_ / 2.0;
        for (int row = 0; row < height_; ++row)
            for (int col = 0; col < width_; ++col) {
                const double dx = col + 0.5 - cx, dy = row + 0.5 - cy;
                if (dx * dx + dy * dy <= r * r)
                    pixels_[static_cast<size_t>(row) * width_ + col] = colour;
            }
    }

    // BITMAPFILEHEADER + BITMAPINFOHEADER, rows bottom-up, BGR, each row
    // padded to 4 bytes.
    std::string bmp24() const {
        // Rounds up to a multiple of 4: a width of 5 needs 15 bytes, and (15 + 3) & ~3 gives 16.
        const uint32_t rowBytes = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
        const uint32_t imageBytes = rowBytes * height_;
        std::string out;
        // Both writers emit the low byte first, as BMP requires, whatever the byte order of the
        // build machine.
        auto u16 = [&](uint32_t v) {
            out += static_cast<char>(v & 0xFF);
            out += static_cast<char>((v >> 8) & 0xFF);
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        out += "BM";
        // 54 is the 14-byte file header plus the 40-byte info header; it is also the offset of the
        // pixel data written below.
        u32(54 + imageBytes);
        u32(0);
        u32(54);
        u32(40);
        u32(static_cast<uint32_t>(width_));
        // A positive height declares the rows bottom-up, so its sign has to agree with the
        // direction of the row loop below.
        u32(static_cast<uint32_t>(height_));
        u16(1);
        u16(24);
        u32(0); // BI_RGB
        u32(imageBytes);
        // The unit is pixels per metre: 72 / 0.0254 is about 2835.
        u32(2835); // 72 dpi
        u32(2835);
        u32(0);
        u32(0);
        for (int row = height_ - 1; row >= 0; --row) {
            const size_t start = out.size();
            for (int col = 0; col < width_; ++col) {
                const Rgb& p = pixels_[static_cast<size_t>(row) * width_ + col];
                out += static_cast<char>(p.blue);
                out += static_cast<char>(p.green);
                out += static_cast<char>(p.red);
            }
            // Pads by what this row has really added, so each row ends up exactly rowBytes long
            // and imageBytes holds.
            out.append(rowBytes - (out.size() - start), '\0');
        }
        return out;
    }

  private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Empty fields are kept and the result has at least one part, even for empty text, so drawShape
// can read f[0] unchecked. "square:FF0000:" gives three parts, the last one empty.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

Rgb parseColour(const std::string& text) {
    const uint32_t rgb = parseRgb(text);
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
            static_cast<uint8_t>(rgb)};
}

void drawText(Picture& picture, Rgb colour, int scale, int top, const std::string& text) {
    const int advance = (kGlyphWidth + 1) * scale;
    // Each letter advances by its width plus a one-pixel gap, but the last letter has no gap to
    // its right; adding scale back takes that gap out before centring. Text wider than the picture
    // starts at a negative x and is clipped by fill.
    int x = (picture.width() - static_cast<int>(text.size()) * advance + scale) / 2;
    for (char c : text) {
        const Glyph* glyph = findGlyph(c);
        if (!glyph)
            throw std::runtime_error(std::string("no block letter for '") + c + "'");
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col)
                if (glyph->rows[row][col] == '#')
                    picture.fill(x + col * scale, top + row * scale, scale, scale, colour);
        x += advance;
    }
}

void drawShape(Picture& picture, const std::string& shape) {
    const std::vector<std::string> f = split(shape, ':');
    // The count includes the kind and the colour, so a square with one size needs 3. Text that
    // itself contains a colon splits into more fields and is refused here.
    auto needs = [&](size_t count) {
        if (f.size() != count)
            throw std::runtime_error("wrong number of fields in " + shape);
    };
    const std::string& kind = f[0];
    // Has to come before f[1] is read; the exact count is checked later, once the kind is known.
    if (f.size() < 2)
        throw std::runtime_error("no colour in " + shape);
    const Rgb colour = parseColour(f[1]);
    if (kind == "square") {
        needs(3);
        const int side = parseInt(f[2], "side");
        // On a picture 100 wide, a side of 40 starts at column 30. A side larger than the picture
        // gives a negative origin, which fill clips.
        picture.fill((picture.width() - side) / 2, (picture.height() - side) / 2, side, side,
                     colour);
    } else if (kind == "circle") {
        needs(3);
        picture.disc(parseInt(f[2], "diameter"), colour);
    } else if (kind == "frame") {
        needs(3);
        const int t = parseInt(f[2], "thickness");
        const int w = picture.width(), h = picture.height();
        // The four strips run the full length of their edges and overlap in the corners, which
        // does no harm in a single colour.
        picture.fill(0, 0, w, t, colour);
        picture.fill(0, h - t, w, t, colour);
        picture.fill(0, 0, t, h, colour);
        picture.fill(w - t, 0, t, h, colour);
    } else if (kind == "rect") {
        needs(6);
        picture.fill(parseInt(f[2], "x"), parseInt(f[3], "y"), parseInt(f[4], "width"),
                     parseInt(f[5], "height"), colour);
    } else if (kind == "text") {
        needs(5);
        drawText(picture, colour, parseInt(f[2], "scale"), parseInt(f[3], "y"), f[4]);
    } else {
        throw std::runtime_error("unknown shape " + kind);
    }
}

void generate(const std::vector<std::string>& args) {
    if (args.size() < 4)
        throw std::runtime_error("usage: make_picture OUT.BMP WIDTH HEIGHT RRGGBB [SHAPE...]");
    const int width = parseInt(args[1], "width"), height = parseInt(args[2], "height");
    // The upper limit also keeps the 32-bit sizes in bmp24 in range: 4096 x 4096 takes 50331648
    // bytes of pixels.
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        throw std::runtime_error("picture sides must be 1..4096");
    Picture picture(width, height, parseColour(args[3]));
    for (size_t i = 4; i < args.size(); ++i)
        drawShape(picture, args[i]);
    // All shapes are drawn and the file is built in memory before the output is opened, so a bad
    // argument throws without touching an existing file.
    const std::string bytes = picture.bmp24();
    File out(args[0], File::Write | File::Create | File::ShareExclusive);
    try {
        out.write(bytes.data(), bytes.size());
        // Closing inside the try means that a failure reported only at close also removes the
        // output. The exception is then passed on, so the build does not go on with a partial
        // picture.
        out.close();
    } catch (...) {
        out.abort();
        File::removeIfExists(args[0]);
        throw;
    }
}

} // namespace
} // namespace vokarin::demo

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vokarin::demo::runGenerator("make_picture", [&] { vokarin::demo::generate(args); });
}
