/*
 * Checks what the preview makes of one stimulus of a protocol: a page of pixels, a sound's format,
 * plain white, or the path of a file that cannot be shown. The tests share one fixture, which
 * writes a real picture into a temporary folder and builds a protocol whose stimuli are then
 * picked by index. A test changes the protocol or the files first and asks for the preview
 * afterwards, since the result follows their state at the call.
 */
#include "devices/bitmap_bmp.h"
#include "devices/font_cache.h"
#include "devices/wav_file.h"
#include "editor/stimulus_preview.h"
#include "editor_test_util.h"
#include "protocol/protocol_edit.h"
#include "protocol/vocabulary.h"
#include "support/huge_picture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vokarin;
using namespace vokarin::test;

namespace {

constexpr Colour kRed{255, 0, 0};

Colour paletteColour(int index) {
    const PaletteColour& c = kBorderPalette[index];
    return Colour{c.red, c.green, c.blue};
}

struct PreviewFixture : ::testing::Test {
    TempDir dir;
    Protocol protocol;
    std::string folder() const { return dir.path() + "/"; }
    void SetUp() override {
        // The tests look the border up as palette entry 4, so this number and theirs must change
        // together.
        protocol.borderColour = 4;
        // The order gives the indexes the tests use: 0 picture, 1 sound, 2 text, 3 impulse. Only
        // pic.bmp is written below; snd.wav stays absent until a test makes it.
        protocol.stimuli = {makeStimulus("Pic", StimulusKind::Image, 0, "pic.bmp"),
                            makeStimulus("Snd", StimulusKind::Sound, 0, "snd.wav"),
                            makeStimulus("Txt", StimulusKind::Text, 0),
                            makeStimulus("Imp", StimulusKind::Impulse)};
        std::optional<Bitmap> picture = Bitmap::make(64, 48, kRed);
        ASSERT_TRUE(picture && writeBmp24(*picture, dir.file("pic.bmp")));
    }
    StimulusPreview preview(int current, const FontCache* fonts = nullptr) const {
        return stimulusPreview(protocol, current, folder(), fonts);
    }
};

// The picture on the W x H page by the protocol's placement, the border
// colour round it.
TEST_F(PreviewFixture, PicturePlacement) {
    struct Case {
        ImagePlacement placement;
        int videoMode;
        int redX, redY;       // a pixel of the picture
        int borderX, borderY; // a pixel of the border
    };
    // Centred on 640 x 480, the picture starts at (640 - 64) / 2 = 288 and (480 - 48) / 2 = 216.
    // For LeftTop, (64, 48) is the first pixel diagonally past the picture. Fitted to the page,
    // even the last pixel (639, 479) is red, and -1 skips the border check.
    const Case cases[] = {
        {ImagePlacement::LeftTop, 0, 0, 0, 64, 48},
        {ImagePlacement::Center, 0, (640 - 64) / 2, (480 - 48) / 2, 10, 10},
        {ImagePlacement::Center, 5, (800 - 64) / 2, (600 - 48) / 2, 0, 0},
        {ImagePlacement::FitToPage, 0, 639, 479, -1, -1},
    };
    for (const Case& c : cases) {
        protocol.placement = c.placement;
        protocol.videoMode = c.videoMode;
        const StimulusPreview p = preview(0);
        ASSERT_EQ(p.content, StimulusPreview::Content::Page);
        const VideoModeGeometry mode = videoModeGeometry(c.videoMode);
        EXPECT_EQ(p.page->width(), mode.width);
        EXPECT_EQ(p.page->height(), mode.height);
        EXPECT_EQ(p.page->pixel(c.redX, c.redY), kRed.pixel());
        if (c.borderX >= 0) {
            EXPECT_EQ(p.page->pixel(c.borderX, c.borderY), paletteColour(4).pixel());
        }
    }
}

TEST_F(PreviewFixture, FilesThatDoNotOpenAreNamed) {
    dir.write("pic.bmp", "not a picture");
    const StimulusPreview picture = preview(0);
    EXPECT_EQ(picture.content, StimulusPreview::Content::CannotOpen);
    EXPECT_EQ(picture.path, folder() + "pic.bmp");
    const StimulusPreview sound = preview(1);
    EXPECT_EQ(sound.content, StimulusPreview::Content::CannotOpen);
    EXPECT_EQ(sound.path, folder() + "snd.wav");
    // Too large, not unreadable.
    dir.write("pic.bmp", hugeBmp());
    const StimulusPreview large = preview(0);
    EXPECT_EQ(large.content, StimulusPreview::Content::TooLarge);
    EXPECT_EQ(large.path, folder() + "pic.bmp");
}

// Length = ((bytes x 1000 / rate) x 8 / bits) / channels.
TEST_F(PreviewFixture, SoundFormat) {
    // 11025 bytes x 1000 / 22050 = 500; x 8 / 8 bits and / 1 channel leave 500 ms. 0x80 is silence
    // in unsigned 8-bit samples.
    const std::vector<uint8_t> mono8(11025, 0x80);
    ASSERT_EQ(writeWaveFile(dir.file("snd.wav"), WaveFormat::pcm(1, 22050, 8), mono8.data(),
                            mono8.size()),
              WavCode::Ok);
    const StimulusPreview p = preview(1);
    ASSERT_EQ(p.content, StimulusPreview::Content::Sound);
    EXPECT_EQ(p.sound.lengthMs, 500u);
    EXPECT_EQ(p.sound.channels, 1u);
    EXPECT_EQ(p.sound.sampleRate, 22050u);
    EXPECT_EQ(p.sound.bitsPerSample, 8u);
}

// White without a stimulus, for kinds without a picture and for a text
// stimulus without its text item; a text item's page on the border colour.
TEST_F(PreviewFixture, WhiteOrTextPage) {
    // These must come before the text item is added below, after which stimulus 2 no longer gives
    // white.
    EXPECT_EQ(preview(-1).content, StimulusPreview::Content::White);
    EXPECT_EQ(preview(3).content, StimulusPreview::Content::White);
    EXPECT_EQ(preview(2).content, StimulusPreview::Content::White);
    addFont(protocol, defaultTextFont());
    TextItem item = defaultTextItem("Txt");
    std::snprintf(item.lines[0], sizeof item.lines[0], "Hello");
    item.colour = 0x0000FF; // red, stored as 0x00BBGGRR
    addTextItem(protocol, item);
    // Built after addFont, so that the list it is made from already holds the font.
    const FontCache fonts(protocol.fonts);
    const StimulusPreview p = preview(2, &fonts);
    ASSERT_EQ(p.content, StimulusPreview::Content::Page);
    EXPECT_EQ(p.page->pixel(0, 0), paletteColour(4).pixel());
    bool inked = false;
    // One pixel of the pure text colour anywhere is enough, so the test does not depend on where
    // the font puts its strokes.
    for (int y = 0; y < p.page->height() && !inked; ++y)
        for (int x = 0; x < p.page->width() && !inked; ++x)
            inked = p.page->pixel(x, y) == kRed.pixel();
    EXPECT_TRUE(inked);
}

} // namespace
