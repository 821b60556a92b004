/*
 * Checks that pictures load by their content, that written files read back unchanged, and that
 * damaged or oversized files are refused. ImageMagick makes small two-colour pictures in several
 * formats, and the loader reads them from a temporary folder. For the refusals, the bytes of whole
 * pictures are read into strings, cut or patched at fixed places in their headers, and written out
 * again as new files. Each such file must load as nothing, and a second call tells whether its
 * size was the reason.
 */
#include "devices/bitmap_bmp.h"
#include "devices/bitmap_png.h"
#include "devices/image_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vokarin {
namespace {

using test::TempDir;

// A 40 × 30 picture made by ImageMagick: left half red, right half blue.
std::string makePicture(const TempDir& dir, const std::string& format, const std::string& name) {
    // The "format:" prefix makes ImageMagick write that format whatever the name's extension says,
    // which lets a test store a JPEG as photo.bmp. A failed command is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    const std::string path = dir.file(name);
    const std::string command = "convert -size 20x30 xc:'rgb(220,20,20)' -size 20x30 "
                                "xc:'rgb(20,20,220)' +append " +
                                format + ":" + test::shellQuote(path);
    EXPECT_EQ(test::runCommand(command), 0) << command;
    return path;
}

// JPEG is lossy, so each colour channel may be off by up to 12. Alpha must be exactly opaque.
void expectNear(uint32_t pixel, int red, int green, int blue) {
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), red, 12);
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), green, 12);
    EXPECT_NEAR(int(pixel & 0xFF), blue, 12);
}

TEST(ImageFile, PicturesAreRecognisedByContentWhateverTheirName) {
    const TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"bmp3", "plain.bmp"}, {"jpg", "photo.bmp"},    {"gif", "anim.BMP"},
        {"png", "picture"},    {"jpg", "stimulus.txt"}, {"bmp", "v5header.jpg"},
    };
    for (const auto& [format, name] : cases) {
        SCOPED_TRACE(name);
        const auto bitmap = loadImageFile(makePicture(dir, format, name));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width(), 40);
        EXPECT_EQ(bitmap->height(), 30);
        // Both points lie well away from column 20, where red meets blue and JPEG may blend the
        // two.
        expectNear(bitmap->pixel(2, 2), 220, 20, 20);
        expectNear(bitmap->pixel(37, 27), 20, 20, 220);
    }
}

TEST(ImageFile, BitmapStaysValidWhenTheFileIsGone) {
    const TempDir dir;
    const std::string path = makePicture(dir, "jpg", "gone.jpg");
    // The file is removed before any pixel is read, so the bitmap must not depend on it still
    // being there.
    const auto bitmap = loadImageFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(bitmap);
    expectNear(bitmap->pixel(39, 29), 20, 20, 220);
}

TEST(ImageFile, WhatWeWriteReadsBackExactly) {
    const TempDir dir;
    // Three different channel values show up swapped channels, and the one odd pixel, last in the
    // last row, shows up flipped rows or columns. At 24 bits a row takes 9 bytes, which BMP pads
    // to 12, so the padding is tested too.
    Bitmap picture = *Bitmap::make(3, 2, Colour{1, 2, 3});
    picture.row(1)[2] = Colour{200, 100, 50}.pixel();
    struct Case {
        const char* name;
        bool (*write)(const Bitmap&, const std::filesystem::path&);
        const char* identified; // width, height, bits per channel, format
    };
    const Case cases[] = {
        {"out.bmp", writeBmp24, "3 2 8 BMP3"},
        {"out.png", writePng, "3 2 8 PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.write(picture, dir.file(c.name)));
        const auto back = loadImageFile(dir.file(c.name));
        ASSERT_TRUE(back);
        // All 3 × 2 = 6 pixels are compared in one run. Both formats are lossless, so no tolerance
        // is needed.
        EXPECT_TRUE(std::equal(picture.data(), picture.data() + 6, back->data()));
        std::string identify;
        ASSERT_EQ(test::runCommand("identify -format '%w %h %z %m' " + dir.file(c.name), &identify),
                  0);
        EXPECT_EQ(identify, c.identified);
        // The folder "missing" does not exist, so the writer must report failure.
        const std::string missing = dir.file(std::string("missing/") + c.name);
        EXPECT_FALSE(c.write(picture, missing));
        EXPECT_FALSE(std::filesystem::exists(missing + ".partial"));
    }
}

// Takes numbers so that zero bytes can be included; a plain string literal would end at the first
// one when made into a std::string.
std::string bytesOf(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

std::string cut(const std::string& bytes, size_t keep) {
    return bytes.substr(0, keep);
}

TEST(ImageFile, WhatIsNotAWholePictureIsRefused) {
    const TempDir dir;
    const std::string jpeg = test::readFile(makePicture(dir, "jpg", "whole.jpg"));
    const std::string png = test::readFile(makePicture(dir, "png", "whole.png"));
    const std::string bmp = test::readFile(makePicture(dir, "bmp3", "whole.bmp"));
    const std::string gif = test::readFile(makePicture(dir, "gif", "whole.gif"));
    // A whole, undamaged icon under a .bmp name; it is loaded at the end, where only its format
    // can be the reason for refusal.
    makePicture(dir, "ico", "icon.bmp");

    // BMP header claiming 100 000 × 100 000 pixels of 24 bits.
    std::string hugeBmp = bmp;
    // Width and height are 4 bytes each from offset 18, low byte first: A0 86 01 00 is 0x186A0 =
    // 100 000.
    hugeBmp.replace(18, 8, bytesOf({0xA0, 0x86, 0x01, 0, 0xA0, 0x86, 0x01, 0}));
    // PNG IHDR claiming 100 000 × 100 000 (the CRC is not checked first).
    std::string hugePng = png;
    // The 8-byte signature, chunk length and chunk type take 16 bytes; then come width and height,
    // high byte first.
    hugePng.replace(16, 8, bytesOf({0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0}));
    // JPEG frame of 65 535 × 65 535.
    std::string hugeJpeg = jpeg;
    // After the FF C0 marker come 2 bytes of length and 1 of precision, so height and width start
    // 5 bytes on.
    const size_t sof = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    hugeJpeg.replace(sof + 5, 4, bytesOf({0xFF, 0xFF, 0xFF, 0xFF}));
    // GIF screen of 65 535 × 65 535.
    std::string hugeGif = gif;
    // The screen size follows the 6-byte signature.
    hugeGif.replace(6, 4, bytesOf({0xFF, 0xFF, 0xFF, 0xFF}));

    // After the first image a stray byte, then a frame of 65 535 × 65 535:
    // a damaged file (found by fuzzing).
    std::string hiddenHugeGif = gif.substr(0, gif.size() - 1) + std::string(1, '\0') +
                                bytesOf({0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 1, 0, 0}) +
                                ";";

    // After IHDR a chunk claiming 2 GB: the decoder would spend its time
    // skipping it (found by fuzzing).
    std::string longChunkPng = png;
    // Offset 33 is the end of IHDR: 8 bytes of signature, then 4 + 4 + 13 + 4. The new chunk
    // claims 0x7FFFFFF0 bytes.
    longChunkPng.insert(33, bytesOf({0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 'b'}));

    // A frame 0 pixels wide (found by fuzzing).
    std::string zeroWidthGif = gif;
    // The length 5 is needed to keep the zeros in the search text. They are the frame's left and
    // top, so its width starts at offset 5.
    const size_t frame = zeroWidthGif.find(std::string("\x2C\0\0\0\0", 5));
    ASSERT_NE(frame, std::string::npos);
    zeroWidthGif.replace(frame + 5, 2, bytesOf({0, 0}));

    // The names matter: those starting with "huge." are expected to be reported as too large, all
    // others not. "no-eoi.jpg" loses just the 2-byte end marker, and "cut-in-iend.png" keeps 2 of
    // the last chunk's 12 bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"empty.bmp", ""},
        {"text.bmp", "This is not a picture.\r\n"},
        {"magic-only.jpg", bytesOf({0xFF, 0xD8, 0xFF})},
        {"truncated.jpg", cut(jpeg, jpeg.size() / 2)},
        {"no-eoi.jpg", cut(jpeg, jpeg.size() - 2)},
        {"truncated.png", cut(png, png.size() / 2)},
        {"truncated.bmp", cut(bmp, bmp.size() / 2)},
        {"truncated.gif", cut(gif, 20)},
        {"huge.bmp", hugeBmp},
        {"huge.png", hugePng},
        {"huge.jpg", hugeJpeg},
        {"huge.gif", hugeGif},
        {"hidden-huge.gif", hiddenHugeGif},
        {"long-chunk.png", longChunkPng},
        {"zero-width.gif", zeroWidthGif},
        // Whole chunks, then two bytes of IEND: the decoder waited for ever
        // (found by fuzzing).
        {"cut-in-iend.png", cut(png, png.size() - 10)},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string path = dir.write(name, bytes);
        EXPECT_FALSE(loadImageFile(path)) << name;
        // Only the whole huge ones are refused for their size (the hidden
        // frame is in a damaged file).
        EXPECT_EQ(imageFileTooLarge(path), std::string(name).starts_with("huge.")) << name;
    }
    EXPECT_FALSE(loadImageFile(dir.file("icon.bmp"))) << "an icon";
    EXPECT_FALSE(loadImageFile(dir.file("missing.bmp")));
    EXPECT_FALSE(loadImageFile(dir.path())) << "a folder";
}

} // namespace
} // namespace vokarin
