/*
 * Turns a TextFont record into an open SDL_ttf font, then measures and draws lines of Windows-1251
 * text with it. Font::open starts SDL_ttf, has chooseFontFile ask fontconfig for the closest file,
 * sizes the face and sets the styles that file lacks. The resulting Font owns its handle until
 * destruction. Text is converted to UTF-8 at each call, and drawing writes straight into the
 * page's own pixels.
 */
#include "devices/font.h"

#include "platform/cp1251.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace vokarin {

namespace {

constexpr int kWeightSemiBold = 600;   // LOGFONT weight from which a face counts as bold
constexpr int kDefaultCharHeight = 16; // pixels, for a record of height 0

// Owns one pattern, so every early return releases it. It must not be copied, or the same pattern
// would be destroyed twice.
struct FontconfigPattern {
    FcPattern* pattern;
    ~FontconfigPattern() {
        if (pattern != nullptr) {
            FcPatternDestroy(pattern);
        }
    }
};

// The generic family that a LOGFONT's pitch-and-family byte names (high
// nibble: 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative).
const char* genericFamily(uint8_t pitchAndFamily) {
    switch (pitchAndFamily >> 4) {
    case 1:
        return "serif";
    case 3:
        return "monospace";
    case 4:
        return "cursive";
    default:
        // With no deciding family, the low two bits choose by pitch: 0x01 gives monospace, 0x22
        // gives sans-serif.
        return (pitchAndFamily & 3) == 1 ? "monospace" : "sans-serif";
    }
}

// The outcome of the first call is kept, so after a failure later calls return false without
// trying again.
bool initialiseTtf() {
    static std::once_flag once;
    static bool ready = false;
    // Kept for the life of the process: fonts of several runs share it.
    std::call_once(once, [] { ready = TTF_Init() == 0; });
    return ready;
}

} // namespace

std::optional<FontChoice> chooseFontFile(const TextFont& record) {
    if (FcInit() == FcFalse) {
        return std::nullopt;
    }
    FontconfigPattern request{FcPatternCreate()};
    if (request.pattern == nullptr) {
        return std::nullopt;
    }
    // A name that fills all 32 bytes has no terminator, hence the bounded length.
    const std::string face =
        cp1251ToUtf8(std::string_view(record.faceName, strnlen(record.faceName, 32)));
    if (!face.empty()) {
        FcPatternAddString(request.pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(face.c_str()));
    }
    // Added after the face name, so it ranks as the fallback when that face is not installed.
    FcPatternAddString(request.pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(genericFamily(record.pitchAndFamily)));
    // Zero or negative weights count as 400. Fontconfig has its own weight scale, so the value is
    // converted for the request.
    const int weight = record.weight > 0 ? std::clamp(record.weight, 1, 1000) : 400;
    FcPatternAddInteger(request.pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(request.pattern, FC_SLANT,
                        record.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request.pattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions before a match; they apply the configured aliases and
    // fill in unset properties.
    FcConfigSubstitute(nullptr, request.pattern, FcMatchPattern);
    FcDefaultSubstitute(request.pattern);

    FcResult result = FcResultNoMatch;
    FontconfigPattern match{FcFontMatch(nullptr, request.pattern, &result)};
    // Points into the matched pattern, so it is copied into the choice before that pattern is
    // destroyed.
    FcChar8* file = nullptr;
    if (match.pattern == nullptr ||
        FcPatternGetString(match.pattern, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FontChoice choice;
    choice.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match.pattern, FC_INDEX, 0, &choice.faceIndex);
    int matchedWeight = FC_WEIGHT_REGULAR;
    int matchedSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.pattern, FC_WEIGHT, 0, &matchedWeight);
    FcPatternGetInteger(match.pattern, FC_SLANT, 0, &matchedSlant);
    // The two sides use different scales: the request is in LOGFONT units, the match in
    // fontconfig's. A request of 700 answered by a regular face gets bold added; one of 500 never
    // does.
    choice.addBold = weight >= kWeightSemiBold && matchedWeight < FC_WEIGHT_DEMIBOLD;
    // An oblique face already counts as slanted and gets nothing added.
    choice.addItalic = record.italic != 0 && matchedSlant == FC_SLANT_ROMAN;
    return choice;
}

std::unique_ptr<Font> Font::open(const TextFont& record) {
    if (!initialiseTtf()) {
        return nullptr;
    }
    const auto choice = chooseFontFile(record);
    if (!choice) {
        return nullptr;
    }
    // SDL_ttf's point size at its 72 dpi is the em height in pixels: a
    // negative LOGFONT height. A positive one is the cell height, reached by
    // scaling the em height by the face's cell-to-em ratio.
    const int charHeight = record.height < 0   ? -record.height
                           : record.height > 0 ? record.height
                                               : kDefaultCharHeight;
    TTF_Font* font =
        TTF_OpenFontIndex(choice->file.c_str(), std::clamp(charHeight, 1, 2000), choice->faceIndex);
    if (font == nullptr) {
        return nullptr;
    }
    if (record.height > 0) {
        const int cell = TTF_FontHeight(font);
        if (cell > 0 && cell != record.height) {
            // The face was opened with the wanted cell height as its em, so the em shrinks by the
            // same ratio: height 16 with a measured cell of 19 gives 256 / 19, rounded to 13.
            const int em =
                static_cast<int>(std::lround(double(record.height) * record.height / cell));
            TTF_SetFontSize(font, std::max(em, 1));
        }
    }
    int style = TTF_STYLE_NORMAL;
    style |= choice->addBold ? TTF_STYLE_BOLD : 0;
    style |= choice->addItalic ? TTF_STYLE_ITALIC : 0;
    style |= record.underline ? TTF_STYLE_UNDERLINE : 0;
    style |= record.strikeOut ? TTF_STYLE_STRIKETHROUGH : 0;
    TTF_SetFontStyle(font, style);
    return std::unique_ptr<Font>(new Font(font));
}

Font::~Font() {
    TTF_CloseFont(font_);
}

int Font::height() const {
    return TTF_FontHeight(font_);
}

// Stays 0 when SDL_ttf cannot measure the text.
int Font::lineWidth(std::string_view text) const {
    int width = 0;
    TTF_SizeUTF8(font_, cp1251ToUtf8(text).c_str(), &width, nullptr);
    return width;
}

void Font::drawLine(Bitmap& page, const Rect& box, LineAlign align, std::string_view text,
                    Colour colour, Colour background) const {
    if (text.empty() || box.width <= 0 || box.height <= 0) {
        return;
    }
    const std::string utf8 = cp1251ToUtf8(text);
    // Shaded rendering gives an opaque surface, so the blit also overwrites whatever lay behind
    // the letters.
    SDL_Surface* line = TTF_RenderUTF8_Shaded(
        font_, utf8.c_str(), SDL_Color{colour.red, colour.green, colour.blue, 255},
        SDL_Color{background.red, background.green, background.blue, 255});
    if (line == nullptr) {
        return;
    }
    // Wraps the page's memory without copying it; freeing this surface later leaves the pixels in
    // place.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
        page.data(), page.width(), page.height(), 32, page.pitch(), SDL_PIXELFORMAT_ARGB8888);
    if (target != nullptr) {
        int x = box.x;
        if (align == LineAlign::Right) {
            x = box.x + box.width - line->w;
        } else if (align == LineAlign::Centre) {
            // In a box at 10 of width 100, a line of 40 starts at 40. A line of 140 starts at -10
            // and loses 20 pixels at each end to the clip.
            x = box.x + (box.width - line->w) / 2;
        }
        const SDL_Rect clip{box.x, box.y, box.width, box.height};
        SDL_SetClipRect(target, &clip);
        SDL_Rect at{x, box.y, line->w, line->h};
        SDL_BlitSurface(line, nullptr, target, &at);
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(line);
}

std::unique_ptr<Font> labelFont(int32_t height) {
    // Zeroed fields mean no italic, underline or strike-out, and a sans-serif fallback if the
    // named face is missing.
    TextFont record{};
    record.height = height;
    record.weight = 400;
    std::strcpy(record.faceName, "DejaVu Sans");
    return Font::open(record);
}

} // namespace vokarin
