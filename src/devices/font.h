// One open font of a text stimulus (or of the screen messages), made from a
// TextFont record: the face is resolved through fontconfig, the file opened
// with SDL2_ttf at the record's size and style.
#pragma once

#include "devices/bitmap.h"
#include "protocol/protocol.h"

#include <filesystem>
#include <memory>
#include <string_view>

struct _TTF_Font;

namespace vokarin {

// The font file fontconfig offers for a record, and what the record asks
// for that the file's face lacks (made up when drawing).
struct FontChoice {
    std::filesystem::path file;
    int faceIndex = 0;
    bool addBold = false;
    bool addItalic = false;
};
std::optional<FontChoice> chooseFontFile(const TextFont& record);

enum class LineAlign { Left = 0, Right = 1, Centre = 2 };

class Font {
  public:
    // Nothing when no face can be found or opened.
    static std::unique_ptr<Font> open(const TextFont& record);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The character cell height (ascent + descent) in pixels.
    int height() const;
    // The width of one line of Windows-1251 text in pixels.
    int lineWidth(std::string_view text) const;

    // Draws one line of Windows-1251 text in `box` of the page: at the box's
    // top, aligned left, right or centred, cut to the box; the cell behind
    // the text is painted in `background`.
    void drawLine(Bitmap& page, const Rect& box, LineAlign align, std::string_view text,
                  Colour colour, Colour background) const;

  private:
    explicit Font(_TTF_Font* font) : font_(font) {}
    _TTF_Font* font_;
};

// The plain face the tools' pictures label with (DejaVu Sans, normal
// weight) at `height` (a LOGFONT height: negative for the character height);
// nothing when it cannot be opened.
std::unique_ptr<Font> labelFont(int32_t height);

} // namespace vokarin
