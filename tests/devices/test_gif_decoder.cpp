#include "devices/gif_decoder.h"
#include "devices/image_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

namespace vokarin {
namespace {

using test::TempDir;

std::span<const uint8_t> bytesOf(const std::string& file) {
    return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}

std::optional<Bitmap> decode(const std::string& file) {
    return decodeGif(bytesOf(file));
}

// Where the first image descriptor (0x2C) of a GIF starts.
size_t firstImageDescriptor(const std::string& gif) {
    size_t at = 13;
    if (gif.at(10) & 0x80) {
        at += size_t{3} << ((gif[10] & 7) + 1);
    }
    while (gif.at(at) == 0x21) {
        at += 2;
        while (gif.at(at) != 0) {
            at += uint8_t(gif[at]) + 1;
        }
        ++at;
    }
    EXPECT_EQ(gif.at(at), 0x2C);
    return at;
}

uint8_t imageFlags(const std::string& gif) {
    return gif.at(firstImageDescriptor(gif) + 9);
}

uint8_t minCodeSize(const std::string& gif) {
    const size_t descriptor = firstImageDescriptor(gif);
    size_t at = descriptor + 10;
    if (gif[descriptor + 9] & 0x80) {
        at += size_t{3} << ((gif[descriptor + 9] & 7) + 1);
    }
    return gif.at(at);
}

// The global table moved into the first image, and a global table of other
// colours left in its place: the image must take its own.
std::string withLocalTable(const std::string& gif) {
    const uint8_t flags = gif.at(10);
    const size_t tableSize = size_t{3} << ((flags & 7) + 1);
    const std::string table = gif.substr(13, tableSize);
    std::string out = gif;
    for (size_t i = 13; i < 13 + tableSize; ++i) {
        out[i] = static_cast<char>(~out[i]);
    }
    const size_t descriptor = firstImageDescriptor(out);
    out[descriptor + 9] = static_cast<char>(out[descriptor + 9] | 0x80 | (flags & 7));
    out.insert(descriptor + 10, table);
    return out;
}

void expectSamePixels(const Bitmap& got, const Bitmap& want) {
    ASSERT_EQ(got.width(), want.width());
    ASSERT_EQ(got.height(), want.height());
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << "at " << x << "," << y;
        }
    }
}

struct MadeGif {
    const char* name;
    // ImageMagick's arguments: the source picture (≤ 256 colours, so that
    // the GIF holds it exactly), then what makes the GIF of it.
    const char* source;
    const char* toGif;
    // What the file must show: the source picture itself, or else (frames
    // on a larger screen, a transparent index) ImageMagick's own reading of
    // the GIF's first image.
    bool sourceIsThePicture;
    std::function<std::string(const std::string&)> edit;
    std::function<bool(const std::string&)> fileHasIt; // the case is in the file
};

TEST(GifDecoder, GifsMadeByImageMagickShowTheirPicturePixelExact) {
    const TempDir dir;
    const char* const gradient = "-size 40x30 gradient:'rgb(250,10,10)'-'rgb(10,10,250)'";
    const auto none = [](const std::string& gif) { return gif; };
    const MadeGif cases[] = {
        {"global-table", gradient, "", true, none,
         [](const std::string& gif) { return (gif[10] & 0x80) && !(imageFlags(gif) & 0x80); }},
        {"local-table", gradient, "", true, withLocalTable,
         [](const std::string& gif) { return (imageFlags(gif) & 0x80) != 0; }},
        {"interlaced", "-size 40x37 gradient:yellow-navy -colors 64", "-interlace GIF", true, none,
         [](const std::string& gif) { return (imageFlags(gif) & 0x40) != 0; }},
        {"two-colours", "-size 33x21 pattern:checkerboard -monochrome", "", true, none,
         [](const std::string& gif) { return minCodeSize(gif) == 2; }},
        // Noise: the code table fills up and is cleared many times.
        {"256-colours", "-size 300x200 xc: +noise Random -colors 256", "", true, none,
         [](const std::string& gif) { return (gif[10] & 7) == 7 && minCodeSize(gif) == 8; }},
        {"frame-on-larger-screen", gradient, "-repage 100x80+10+20", false, none,
         [](const std::string& gif) { return gif[6] == 100 && gif[8] == 80; }},
        {"animated", gradient, "-delay 10 -size 40x30 xc:white", true, none,
         [](const std::string& gif) {
             return gif.find(",", firstImageDescriptor(gif) + 1) != std::string::npos;
         }},
        {"transparent", gradient, "-transparent 'rgb(250,10,10)'", false, none,
         [](const std::string& gif) { return gif.find("\x21\xF9\x04\x01") != std::string::npos; }},
    };
    for (const MadeGif& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::string source = dir.file(name + "-source.png");
        const std::string made = dir.file(name + "-made.gif");
        const std::string gifPath = dir.file(name + ".gif");
        const std::string reference = dir.file(name + "-reference.png");
        ASSERT_EQ(test::runCommand(std::string("convert ") + c.source + " png24:" + source), 0);
        ASSERT_EQ(test::runCommand("convert " + source + " " + c.toGif + " " + made), 0);
        const std::string gif = c.edit(test::readFile(made));
        test::writeFile(gifPath, gif);
        ASSERT_TRUE(c.fileHasIt(gif));
        if (!c.sourceIsThePicture) {
            ASSERT_EQ(test::runCommand("convert '" + gifPath +
                                       "[0]' -coalesce -alpha off png24:" + reference),
                      0);
        }
        const auto want = loadImageFile(c.sourceIsThePicture ? source : reference);
        ASSERT_TRUE(want);
        const auto got = decode(gif);
        ASSERT_TRUE(got);
        expectSamePixels(*got, *want);
        // The loader hands GIF to this decoder, whatever the file's name.
        const auto loaded = loadImageFile(dir.write(name + ".jpg", gif));
        ASSERT_TRUE(loaded);
        expectSamePixels(*loaded, *want);
    }
}

// A GIF of our own making, for streams ImageMagick does not write: a global
// table of `colours` (2, 4, ..., 256; grey levels 0, 1, 2, ... × 8), one
// width × height image, and its LZW data as codes.
std::string gifWithCodes(int width, int height, int colours, int codeSize,
                         const std::vector<int>& codes) {
    int tableBits = 0;
    while ((2 << tableBits) < colours) {
        ++tableBits;
    }
    std::string gif = "GIF89a";
    const auto le16 = [&](int v) {
        gif += static_cast<char>(v & 0xFF);
        gif += static_cast<char>(v >> 8);
    };
    le16(width);
    le16(height);
    gif += static_cast<char>(0x80 | tableBits);
    gif += '\0';
    gif += '\0';
    for (int i = 0; i < (2 << tableBits); ++i) {
        gif += std::string(3, static_cast<char>(i * 8));
    }
    gif += std::string("\x21\xFE\x03why\x00", 7); // a comment to skip
    gif += ',';
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    gif += '\0';
    gif += static_cast<char>(codeSize);

    // Codes are packed at the width the reader uses: one bit more than the
    // code size, growing as entries are added, up to 12 bits.
    std::string data;
    uint32_t bits = 0;
    int bitCount = 0;
    const int clear = 1 << codeSize;
    int codeWidth = codeSize + 1;
    int nextFree = clear + 2;
    bool previous = false;
    for (int code : codes) {
        bits |= uint32_t(code) << bitCount;
        bitCount += codeWidth;
        while (bitCount >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            bitCount -= 8;
        }
        if (code == clear) {
            codeWidth = codeSize + 1;
            nextFree = clear + 2;
            previous = false;
        } else if (code != clear + 1) {
            if (previous && nextFree < 4096 && ++nextFree == (1 << codeWidth) && codeWidth < 12) {
                ++codeWidth;
            }
            previous = true;
        }
    }
    if (bitCount > 0) {
        data += static_cast<char>(bits & 0xFF);
    }
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

// Each pixel's palette index sent as a code of its own: clear, the indices,
// end. With `clearAt` a clear code before that pixel as well.
std::vector<int> literalCodes(const std::vector<int>& indices, int codeSize, size_t clearAt = 0) {
    std::vector<int> codes{1 << codeSize};
    for (size_t i = 0; i < indices.size(); ++i) {
        if (clearAt != 0 && i == clearAt) {
            codes.push_back(1 << codeSize);
        }
        codes.push_back(indices[i]);
    }
    codes.push_back((1 << codeSize) + 1);
    return codes;
}

std::vector<int> someIndices(size_t count, int colours) {
    std::vector<int> indices(count);
    for (size_t i = 0; i < count; ++i) {
        indices[i] = int((i * 7 + i / 13) % colours);
    }
    return indices;
}

void expectIndices(const Bitmap& got, int width, const std::vector<int>& indices) {
    for (size_t i = 0; i < indices.size(); ++i) {
        const auto grey = static_cast<uint8_t>(indices[i] * 8);
        ASSERT_EQ(got.pixel(int(i % width), int(i / width)), Colour(grey, grey, grey).pixel())
            << "pixel " << i;
    }
}

TEST(GifDecoder, CodeTableLimitsAndRepeatedStrings) {
    const TempDir dir;
    // 6400 codes: the table fills at 4096 entries; the encoder goes on with
    // 12-bit codes and no clear (a deferred clear), or clears later on.
    const std::vector<int> many = someIndices(80 * 80, 4);
    // The last entry, 4095, is made by the 4091st code after the clear: the
    // 4090th pixel's string and the 4091st's first index.
    std::vector<int> lastEntryPixels(many.begin(), many.begin() + 4091);
    lastEntryPixels.insert(lastEntryPixels.end(), {many[4089], many[4090]});
    lastEntryPixels.insert(lastEntryPixels.end(), many.begin() + 4093, many.end());
    std::vector<int> lastEntryCodes = literalCodes(lastEntryPixels, 2);
    lastEntryCodes.erase(lastEntryCodes.begin() + 4092, lastEntryCodes.begin() + 4094);
    lastEntryCodes.insert(lastEntryCodes.begin() + 4092, 4095);

    struct Case {
        const char* name;
        std::vector<int> codes;
        const std::vector<int>& pixels;
    };
    const Case cases[] = {
        {"deferred-clear", literalCodes(many, 2), many},
        {"clear-after-full-table", literalCodes(many, 2, 5000), many},
        {"no-clear-first", std::vector<int>(many.begin(), many.end()), many},
        {"last-entry-used", lastEntryCodes, lastEntryPixels},
    };
    for (const auto& [name, codes, pixels] : cases) {
        SCOPED_TRACE(name);
        const std::string gif = gifWithCodes(80, 80, 4, 2, codes);
        const auto got = decode(gif);
        ASSERT_TRUE(got);
        expectIndices(*got, 80, pixels);
        // ImageMagick reads the same file the same way.
        const std::string reference = dir.file(std::string(name) + ".png");
        ASSERT_EQ(test::runCommand("convert " + dir.write(std::string(name) + ".gif", gif) +
                                   " png24:" + reference),
                  0);
        expectSamePixels(*got, *loadImageFile(reference));
    }
    // The next free code stands for the previous string followed by that
    // string's first index: 1, 2, then 6 = "1 2", then 8 = "1 2" + "1".
    const auto repeated = decode(gifWithCodes(7, 1, 4, 2, {4, 1, 2, 6, 8, 5}));
    ASSERT_TRUE(repeated);
    expectIndices(*repeated, 7, {1, 2, 1, 2, 1, 2, 1});
}

TEST(GifDecoder, DamagedFilesAreRefused) {
    const std::string good = gifWithCodes(3, 1, 4, 2, {4, 1, 2, 3, 5});
    ASSERT_TRUE(decode(good));
    std::string noColourTable = good;
    noColourTable[10] = 0;
    noColourTable.erase(13, 12);
    std::string noImage = good.substr(0, firstImageDescriptor(good)) + ";";
    std::string strayByte = good;
    strayByte.insert(firstImageDescriptor(good), 1, '\x01');

    const std::pair<const char*, std::string> cases[] = {
        // Code 7 while 6 is the next free one.
        {"code-beyond-next-free", gifWithCodes(3, 1, 4, 2, {4, 1, 7, 5})},
        // The next free code with no string before it.
        {"next-free-code-first", gifWithCodes(3, 1, 4, 2, {4, 6, 5})},
        {"index-beyond-table", gifWithCodes(3, 1, 2, 2, {4, 1, 2, 0, 5})},
        {"end-code-early", gifWithCodes(3, 1, 4, 2, {4, 1, 2, 5})},
        {"data-ends-early", gifWithCodes(30, 1, 4, 2, {4, 1, 2})},
        {"code-size-1", gifWithCodes(3, 1, 2, 1, {2, 1, 1, 0, 3})},
        {"code-size-9", gifWithCodes(3, 1, 256, 9, {512, 1, 2, 3, 513})},
        {"no-colour-table", noColourTable},
        {"no-image", noImage},
        {"stray-byte-before-image", strayByte},
        {"zero-width", gifWithCodes(0, 1, 4, 2, {4, 5})},
        {"not-a-gif", "GIF88a" + good.substr(6)},
    };
    for (const auto& [name, gif] : cases) {
        EXPECT_FALSE(decode(gif)) << name;
        EXPECT_FALSE(decodeImageFile(bytesOf(gif))) << name;
    }
}

// A file cut anywhere shows nothing or, once the first image's data is
// whole, that whole image: never part of it. The loader, which checks the
// blocks first, refuses every cut before the trailer.
TEST(GifDecoder, CutFilesShowNothingOrTheWholePicture) {
    const TempDir dir;
    const std::string path = dir.file("small.gif");
    ASSERT_EQ(test::runCommand("convert -size 12x9 gradient:red-blue -colors 16 " + path), 0);
    const std::string gif = test::readFile(path);
    const auto whole = decode(gif);
    ASSERT_TRUE(whole);
    for (size_t keep = 0; keep < gif.size(); ++keep) {
        SCOPED_TRACE(keep);
        const std::string cut = gif.substr(0, keep);
        if (const auto got = decode(cut)) {
            expectSamePixels(*got, *whole);
            EXPECT_GT(keep, firstImageDescriptor(gif) + 11);
        }
        if (keep + 1 < gif.size()) {
            EXPECT_FALSE(decodeImageFile(bytesOf(cut)));
        }
    }
}

// A frame of 514 × 514 at row 512 of a 7 × 5 screen whose LZW data names
// colours its 2-colour table lacks: SDL2_image freed memory it did not own
// on it (found by fuzzing).
TEST(GifDecoder, FileThatCrashedTheLibraryDecoderIsRefused) {
    const std::string gif =
        test::readFile(std::string(VOKARIN_TEST_DATA) + "/image_file/damaged_gif_frame.gif");
    ASSERT_FALSE(gif.empty());
    EXPECT_FALSE(decode(gif));
    EXPECT_FALSE(decodeImageFile(bytesOf(gif)));
}

} // namespace
} // namespace vokarin
