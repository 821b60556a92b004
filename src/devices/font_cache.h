// The fonts of a run's text stimuli, opened once from the protocol's TextFont
// records (the LOGFONT layout) and kept until the cache is destroyed. Each
// record is resolved through fontconfig to the closest system face (Liberation
// Serif for Times New Roman, ...) and opened with SDL2_ttf:
//   height < 0: the character height in pixels; > 0: the cell height;
//   0: a default height; weight >= 600 bold; italic, underline, strike-out.
#pragma once

#include "protocol/protocol.h"

#include <memory>
#include <vector>

namespace vokarin {

class Font; // an open font; defined in font.h

class FontCache {
  public:
    // Opens one font per record, in order. A record whose face cannot be
    // opened at all leaves its slot empty.
    explicit FontCache(const std::vector<TextFont>& fonts);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    size_t size() const { return fonts_.size(); }
    // The font of record `index`, or nullptr when it is out of range or did
    // not open.
    const Font* font(size_t index) const;

  private:
    std::vector<std::unique_ptr<Font>> fonts_;
};

} // namespace vokarin
