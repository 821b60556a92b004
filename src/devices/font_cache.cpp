/*
 * Opens the fonts up front and lends out pointers it keeps owning.
 */
#include "devices/font_cache.h"

#include "devices/font.h"

namespace vokarin {

FontCache::FontCache(const std::vector<TextFont>& fonts) {
    fonts_.reserve(fonts.size());
    for (const TextFont& record : fonts) {
        // A null is stored too, so indices keep matching the records.
        fonts_.push_back(Font::open(record));
    }
}

FontCache::~FontCache() = default;

const Font* FontCache::font(size_t index) const {
    return index < fonts_.size() ? fonts_[index].get() : nullptr;
}

} // namespace vokarin
