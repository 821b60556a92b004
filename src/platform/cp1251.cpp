/*
 * Converts text between Windows-1251 and UTF-8 and compares Windows-1251 text without regard to
 * case. One table serves both directions: indexed by byte on the way to UTF-8, searched by code
 * point on the way back. The three functions that take UTF-8 share one decoding loop and differ in
 * what they do with its output and the faults it reports. Case folding works on single bytes, so
 * it must be given Windows-1251, not UTF-8.
 */
#include "platform/cp1251.h"

#include <cstdint>

namespace vokarin {
namespace {

// Unicode code point of each byte 0x80..0xFF. 0x98 has no character and
// keeps its own value so that every byte survives a round trip.
constexpr char16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Picks the shortest form by the size of the code point. For example 0x410 takes two bytes: 0xC0 |
// 0x10 gives 0xD0 and 0x80 | 0x10 gives 0x90.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Returns the byte 0..255, or -1 when the code page has no such character.
int byteForCodePoint(char32_t c) {
    if (c < 0x80)
        return static_cast<int>(c);
    // The 64 main Cyrillic letters lie in the same order in both sets, so an offset replaces the
    // search: 0x430 becomes 0xE0.
    if (c >= 0x410 && c <= 0x44F)
        return static_cast<int>(c - 0x410 + 0xC0);
    // The rest is searched for: 0x0401 stands at index 40 and gives 0xA8.
    for (int i = 0; i < 128; ++i)
        if (kHighHalf[i] == c)
            return 0x80 + i;
    return -1;
}

// What a conversion from UTF-8 met besides characters it converted.
struct Utf8Faults {
    bool invalid = false;  // bytes that are not UTF-8
    bool unmapped = false; // characters the code page lacks
};

// Converts UTF-8 to Windows-1251, putting `replacement` for what cannot be
// converted.
std::string convertUtf8(std::string_view utf8, char replacement, Utf8Faults& faults) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        size_t len = 0;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        }
        // The length is checked before any continuation byte is read, so a sequence cut off by the
        // end of the text is not read past it.
        bool valid = len > 0 && i + len <= utf8.size();
        for (size_t k = 1; valid && k < len; ++k) {
            unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (cont & 0x3F);
        }
        if (!valid) {
            out += replacement;
            faults.invalid = true;
            // Only one byte is skipped, so a good character after a broken lead byte is kept: 0xD0
            // 0x41 becomes the replacement and then 'A'.
            ++i;
            continue;
        }
        int mapped = byteForCodePoint(c);
        // A well-formed character without a byte costs one replacement, however many bytes it took
        // in UTF-8.
        faults.unmapped = faults.unmapped || mapped < 0;
        out += mapped < 0 ? replacement : static_cast<char>(mapped);
        i += len;
    }
    return out;
}

} // namespace

std::string cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    // Cyrillic letters take two bytes. Signs such as the euro take three, and the string then
    // grows by itself.
    out.reserve(cp1251.size() * 2);
    for (unsigned char b : cp1251)
        appendUtf8(out, b < 0x80 ? b : kHighHalf[b - 0x80]);
    return out;
}

std::string utf8ToCp1251(std::string_view utf8, char replacement) {
    Utf8Faults faults;
    return convertUtf8(utf8, replacement, faults);
}

std::optional<std::string> utf8ToCp1251Exact(std::string_view utf8) {
    Utf8Faults faults;
    std::string out = convertUtf8(utf8, '?', faults);
    // The faults decide, not the output: a '?' in the result may also have stood in the text.
    if (faults.invalid || faults.unmapped)
        return std::nullopt;
    return out;
}

bool isValidUtf8(std::string_view text) {
    Utf8Faults faults;
    convertUtf8(text, '?', faults);
    // Characters the code page lacks are still valid UTF-8, so `unmapped` is left out of the
    // answer.
    return !faults.invalid;
}

unsigned char upperCp1251(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // The small letters 0xE0..0xFF lie 32 above their capitals. The pair below is only 16 apart
    // and needs its own case.
    if (c >= 0xE0)
        return static_cast<unsigned char>(c - 32);
    if (c == 0xB8) // ё
        return 0xA8;
    return c;
}

unsigned char lowerCp1251(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF)
        return static_cast<unsigned char>(c + 32);
    if (c == 0xA8) // Ё
        return 0xB8;
    return c;
}

std::string upperCp1251(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(upperCp1251(static_cast<unsigned char>(ch)));
    return out;
}

// Orders by the lower-case byte values, taken as unsigned so that Cyrillic follows Latin. When one
// text begins the other, the shorter comes first: "Run" against "RUNNER" gives -1.
int compareNoCase(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int ca = lowerCp1251(static_cast<unsigned char>(a[i]));
        int cb = lowerCp1251(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Folding never changes the length, so texts of different sizes are told apart without
    // comparing them.
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

} // namespace vokarin
