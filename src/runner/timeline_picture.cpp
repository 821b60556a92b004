/*
 * Paints a timeline scene into a bitmap, and can save that bitmap as PNG. Boxes go onto a white
 * page in their order, then the texts, since each text takes its background colour from the page
 * already painted beneath it.
 */
#include "runner/timeline_picture.h"

#include "devices/bitmap_png.h"
#include "devices/compositor.h"
#include "devices/font.h"
#include "platform/cp1251.h"

#include <algorithm>
#include <memory>

namespace vokarin {
namespace {

LineAlign lineAlign(SceneAlign align) {
    switch (align) {
    case SceneAlign::Centre:
        return LineAlign::Centre;
    case SceneAlign::Right:
        return LineAlign::Right;
    default:
        return LineAlign::Left;
    }
}

// The colour under the middle of a text's box, which its cell is painted in.
Colour backgroundOf(const Bitmap& page, const Rect& box) {
    // The middle is held to the page, as a box may reach past its edge: one at x 790 and 76 wide
    // on an 800 pixel page has its middle at 828 and reads column 799.
    const int x = std::clamp(box.x + box.width / 2, 0, page.width() - 1);
    const int y = std::clamp(box.y + box.height / 2, 0, page.height() - 1);
    const uint32_t p = page.pixel(x, y);
    return Colour{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                  static_cast<uint8_t>(p)};
}

} // namespace

Bitmap drawTimelineScene(const TimelineScene& scene) {
    std::optional<Bitmap> made = Bitmap::make(scene.width, scene.height, kWhite);
    if (!made)
        return {};
    Bitmap& page = *made;
    for (const SceneBox& b : scene.boxes)
        fillRect(page, b.rect, b.colour);
    if (const std::unique_ptr<Font> font = labelFont(-11))
        for (const SceneText& t : scene.texts)
            font->drawLine(page, t.box, lineAlign(t.align), utf8ToCp1251(t.text), t.colour,
                           backgroundOf(page, t.box));
    return std::move(page);
}

bool writeTimelinePng(const TimelineScene& scene, const std::filesystem::path& path) {
    const Bitmap picture = drawTimelineScene(scene);
    // An empty picture means the page could not be made, so no file is written for it.
    return !picture.empty() && writePng(picture, path);
}

} // namespace vokarin
