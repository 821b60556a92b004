// Screen messages: single lines of Windows-1251 text, yellow on blue, in a
// plain sans-serif face opened on first use.
#pragma once

#include "devices/bitmap.h"

#include <memory>
#include <string_view>

namespace vokarin {

class Font;

class MessageWriter {
  public:
    MessageWriter();
    ~MessageWriter();
    // Draws the line with its top left corner at x, y. False when no font
    // could be opened.
    bool write(Bitmap& page, int x, int y, std::string_view text);

  private:
    std::unique_ptr<Font> font_;
};

} // namespace vokarin
