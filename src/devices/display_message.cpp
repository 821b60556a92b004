/*
 * Draws messages through one font, which the first write opens and later ones reuse.
 */
#include "devices/display_message.h"

#include "devices/font.h"

namespace vokarin {

namespace {

constexpr Colour kMessageText{255, 255, 0};
constexpr Colour kMessageBackground{0, 0, 255};
constexpr int kMessageCharHeight = 16;

} // namespace

MessageWriter::MessageWriter() = default;
// Defined here because unique_ptr needs the complete Font to delete it.
MessageWriter::~MessageWriter() = default;

bool MessageWriter::write(Bitmap& page, int x, int y, std::string_view text) {
    if (!font_) {
        TextFont record{};
        // Negative, so Font::open takes 16 as the em height.
        record.height = -kMessageCharHeight;
        record.weight = 400;
        record.pitchAndFamily = 0x22; // variable pitch, sans serif
        font_ = Font::open(record);
        // font_ stays null, so the next write tries again.
        if (!font_) {
            return false;
        }
    }
    font_->drawLine(page, Rect{x, y, font_->lineWidth(text), font_->height()}, LineAlign::Left,
                    text, kMessageText, kMessageBackground);
    return true;
}

} // namespace vokarin
