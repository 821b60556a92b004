/*
 * Checks how sounds are loaded, placed on tracks and played through SDL audio. Tracks and
 * placement work on memory alone, so those tests never open the device, while playing needs a
 * successful Open first. Most playing tests only watch the device's state, such as IsPlaying and a
 * buffer's position. The disk tests at the end have SDL write the output to a file and compare the
 * samples found there. The audio driver is picked through environment variables, which must be set
 * before Open and are put back to the dummy driver afterwards.
 */
#include "devices/c_sound_device.h"
#include "devices/sound_device_load.h"
#include "support/wait.h"
#include "test_wav_fixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace vokarin {
namespace {

using test::TempDir;

// A 16-bit stereo buffer of `frames` frames, each sample `value`.
SoundHandle constantSound(size_t frames, int16_t value, uint32_t rate = 44100) {
    // A frame is two channels of two bytes, so there are 4 bytes per frame and two samples to fill
    // in each.
    std::vector<uint8_t> bytes(frames * 4);
    for (size_t i = 0; i < frames * 2; ++i)
        std::memcpy(bytes.data() + 2 * i, &value, 2);
    return std::make_shared<SoundBuffer>(WaveFormat::pcm(2, rate, 16), std::move(bytes));
}

// Polls IsPlaying until the sound ends.
bool waitUntilQuiet(SoundDevice& device) {
    // Returns false if the sound is still playing when the patience runs out, so a stuck device
    // fails the test instead of hanging it.
    return test::waitFor([&] { return !device.IsPlaying(); }, test::kPatience,
                         std::chrono::milliseconds(1));
}

TEST(SoundTrack, CreateTrackIsSilenceOfLengthTimesRate) {
    CSoundDevice device; // tracks and placement need no output
    struct Case {
        WaveFormat format;
        int ms;
        size_t bytes;
    };
    // Lengths are cut to whole frames: 1 ms at 44100 Hz is 44.1 frames, so 44 frames or 176 bytes.
    // A length of 0 gives a valid empty track, whereas a negative one gives no track at all.
    const Case cases[] = {
        {deviceFormat(), 1000, 44100 * 4},
        {deviceFormat(), 1, 44 * 4}, // 44.1 frames truncated
        {WaveFormat::pcm(1, 22050, 8), 1000, 22050},
        {deviceFormat(), 0, 0},
    };
    for (const Case& c : cases) {
        SoundHandle track = device.CreateTrack(c.format, c.ms);
        ASSERT_TRUE(track) << c.ms;
        EXPECT_EQ(track->format(), c.format);
        EXPECT_EQ(track->size(), c.bytes) << c.ms;
        EXPECT_EQ(std::vector<uint8_t>(track->data(), track->data() + track->size()),
                  std::vector<uint8_t>(c.bytes, 0));
    }
    EXPECT_FALSE(device.CreateTrack(deviceFormat(), -1));
}

TEST(SoundTrack, PlacementErrors) {
    TempDir dir;
    // A 1000 ms sound from a file: 1040 ms with its trailing silence.
    SoundHandle second = loadSoundFile(test::sineWav(dir, "1s.wav", "-r 44100 -b 16 -c 1", 1.0));
    SoundHandle slow = loadSoundFile(test::sineWav(dir, "slow.wav", "-r 22050 -b 16 -c 1", 0.1));
    ASSERT_TRUE(second && slow);
    // Only the format tag differs from the device format, so the tag must be what causes the
    // refusal.
    WaveFormat adpcm = deviceFormat();
    adpcm.formatTag = 2;
    struct Case {
        const char* name;
        WaveFormat trackFormat;
        int trackMs;
        int startMs;
        SoundHandle sound;
        PlacementError error;
    };
    // The sound lasts 1040 ms, so in a 2000 ms track the last start that fits is 960; a start at
    // 961 would end at 2001. The refused cases other than the length ones use a 5000 ms track, so
    // that lack of room cannot be the cause.
    const Case cases[] = {
        {"fitsExactly", deviceFormat(), 1040, 0, second, PlacementError::None},
        {"needs40msMore", deviceFormat(), 1000, 0, second, PlacementError::DoesNotFit},
        {"startTooLate", deviceFormat(), 2000, 961, second, PlacementError::DoesNotFit},
        {"startInTime", deviceFormat(), 2000, 960, second, PlacementError::None},
        {"negativeStart", deviceFormat(), 5000, -1, second, PlacementError::DoesNotFit},
        {"otherRate", deviceFormat(), 5000, 0, slow, PlacementError::FormatMismatch},
        {"noSound", deviceFormat(), 5000, 0, nullptr, PlacementError::SoundCaps},
        {"notPcm", adpcm, 5000, 0, second, PlacementError::NotPcm},
        {"pastTheEnd", deviceFormat(), 100, 5000, second, PlacementError::DoesNotFit},
    };
    CSoundDevice device; // tracks and placement need no output
    for (const Case& c : cases) {
        SoundHandle track = device.CreateTrack(c.trackFormat, c.trackMs);
        SoundHandle placed = device.PlaceSound(track, c.startMs, c.sound);
        EXPECT_EQ(device.LastPlacementError(), c.error) << c.name;
        // Success hands back the very track that was passed in, not a copy; a refusal gives a null
        // handle and leaves the reason in LastPlacementError.
        EXPECT_EQ(placed, c.error == PlacementError::None ? track : nullptr) << c.name;
    }
    // A missing track has its own error, different from that of a missing sound.
    EXPECT_FALSE(device.PlaceSound(nullptr, 0, second));
    EXPECT_EQ(device.LastPlacementError(), PlacementError::TrackCaps);
}

TEST(SoundTrack, LaterPlacementReplacesWhereSoundsOverlap) {
    CSoundDevice device; // tracks and placement need no output
    SoundHandle track = device.CreateTrack(deviceFormat(), 100);
    // At 44.1 frames per millisecond this covers frames 441 to 1763. The next sound starts at 30
    // ms, frame 1323, and ends before 441 * 5 = 2205.
    ASSERT_TRUE(device.PlaceSound(track, 10, constantSound(441 * 3, 1000))); // 10..40 ms
    ASSERT_TRUE(device.PlaceSound(track, 30, constantSound(441 * 2, -5)));   // 30..50 ms
    struct Probe {
        size_t frame;
        int value;
    };
    // The probes sit on both sides of each edge. Frames 1323 and 1764 must both read -5: the
    // overlap is replaced, not mixed to 995, and the later sound runs on past the end of the
    // first.
    for (const Probe p : {Probe{440, 0}, Probe{441, 1000}, Probe{1322, 1000}, Probe{1323, -5},
                          Probe{1764, -5}, Probe{2204, -5}, Probe{2205, 0}}) {
        EXPECT_EQ(test::frameSample(*track, p.frame, 0), p.value) << "frame " << p.frame;
        EXPECT_EQ(test::frameSample(*track, p.frame, 1), p.value) << "frame " << p.frame;
    }
}

TEST(SoundList, FailedLoadReleasesTheWholeList) {
    TempDir dir;
    const std::string good = test::sineWav(dir, "good.wav", "-r 44100 -b 16 -c 2", 0.01);
    CSoundDevice device;
    ASSERT_TRUE(device.Open());
    // The same file may be listed twice and fills two places, so index 1 is the last valid one.
    EXPECT_TRUE(device.LoadList({good, good}));
    EXPECT_TRUE(device.PlayIndex(1));
    EXPECT_FALSE(device.PlayIndex(2));
    EXPECT_FALSE(device.LoadList({good, dir.file("missing.wav"), good}));
    // The first file of the failed list was good, and an earlier list had been loaded, yet neither
    // remains playable.
    EXPECT_FALSE(device.PlayIndex(0));
}

// Each call on an unopened device has to return false rather than touch an output that is not
// there; Close may also come first.
TEST(CSoundDevice, OperationsBeforeOpenFailHarmlessly) {
    CSoundDevice device;
    device.Close();
    EXPECT_FALSE(device.Stop());
    EXPECT_FALSE(device.Play(constantSound(10, 1)));
    EXPECT_FALSE(device.IsPlaying());
    EXPECT_FALSE(device.PlayIndex(0));
}

TEST(CSoundDevice, PlaysStopsAndRewinds) {
    TempDir dir;
    CSoundDevice device;
    ASSERT_TRUE(device.Open());
    // At 44100 Hz, 256 frames are about 5.8 ms, which bounds how coarse the steps of the output
    // are.
    EXPECT_LE(device.periodFrames(), 256);
    EXPECT_FALSE(device.Play(nullptr));
    EXPECT_FALSE(device.IsPlaying());

    // A long sound stopped while playing is rewound and forgotten.
    SoundHandle longSound = constantSound(44100 * 10, 100);
    ASSERT_TRUE(device.Play(longSound));
    EXPECT_TRUE(device.IsPlaying());
    EXPECT_TRUE(device.Stop());
    EXPECT_FALSE(device.IsPlaying());
    EXPECT_EQ(longSound->position(), 0u);

    // A short sound plays to its end; a 22 050 Hz sound plays at its rate.
    for (uint32_t rate : {44100u, 22050u}) {
        // A fiftieth of a second at either rate: 882 frames at 44100 Hz and 441 at 22050 Hz.
        SoundHandle shortSound = constantSound(rate / 50, 7, rate);
        ASSERT_TRUE(device.Play(shortSound)) << rate;
        EXPECT_TRUE(waitUntilQuiet(device)) << rate;
        // A sound that ends by itself keeps its position at the end, unlike a stopped one, which
        // goes back to 0.
        EXPECT_EQ(shortSound->position(), shortSound->size()) << rate;
        EXPECT_GT(device.lastStartMicroseconds(), 0) << rate;
    }

    // Only 16-bit stereo buffers play.
    EXPECT_FALSE(device.Play(device.CreateTrack(WaveFormat::pcm(1, 44100, 8), 10)));
    EXPECT_FALSE(device.IsPlaying());

    // Index beyond the list: nothing plays.
    ASSERT_TRUE(device.LoadList({test::sineWav(dir, "a.wav", "-r 44100 -b 8 -c 1", 0.02)}));
    ASSERT_TRUE(device.Play(longSound));
    // A bad index does more than fail: it also ends the long sound that was playing.
    EXPECT_FALSE(device.PlayIndex(1));
    EXPECT_FALSE(device.IsPlaying());
    // The listed file is 8-bit mono, which Play refused above as a raw buffer, so loading must
    // have converted it.
    EXPECT_TRUE(device.PlayIndex(0));
    EXPECT_TRUE(waitUntilQuiet(device));
    device.Close();
    device.Close();
    EXPECT_FALSE(device.IsPlaying());
}

// An output that does not open says which audio system was tried and how to
// choose another: a driver SDL does not have (it does not start), and the
// disk driver with a file it cannot write (the device does not open).
TEST(SoundOutput, ThatDoesNotOpenNamesTheAudioSystemTried) {
    struct Case {
        const char* driver;
        const char* diskFile;
    };
    const Case cases[] = {{"nosuchdriver", nullptr}, {"disk", "/nonexistent/folder/played.raw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        // Only the disk driver needs a file name; setting the variable from a null pointer would
        // be invalid.
        if (c.diskFile != nullptr)
            ::setenv("SDL_DISKAUDIOFILE", c.diskFile, 1);
        CSoundDevice device;
        EXPECT_FALSE(device.Open());
        const std::string text = device.openFailure();
        EXPECT_NE(text.find(std::string("Audio system tried: ") + c.driver), std::string::npos)
            << text;
        EXPECT_NE(text.find("SDL_AUDIODRIVER="), std::string::npos) << text;
        EXPECT_NE(text.find("dummy"), std::string::npos) << text;
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The same object is opened again, so a failed Open must leave it usable, and a later
        // success must clear the failure text.
        ASSERT_TRUE(device.Open());
        EXPECT_EQ(device.openFailure(), "");
        device.Close();
    }
}

// SDL's disk driver writes everything the device plays to a file.
class DiskAudio : public ::testing::Test {
  protected:
    // These variables must be in place before the test calls Open. The short delay lets the disk
    // driver write faster than the sound would really play.
    void SetUp() override {
        output_ = dir_.file("played.raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
    TempDir dir_;
    std::string output_;
};

TEST_F(DiskAudio, PlayingATrialTrackWritesExactlyItsSamples) {
    CSoundDevice device;
    ASSERT_TRUE(device.Open());
    SoundHandle track = device.CreateTrack(deviceFormat(), 200);
    auto* samples = reinterpret_cast<int16_t*>(track->data());
    // The values cycle from 1 to 2000, so a lost or repeated block shifts the pattern and is
    // noticed. The first sample is 1, whose low byte is not zero, so the search for the first
    // non-zero byte lands exactly on the start of the track.
    for (size_t i = 0; i < track->size() / 2; ++i)
        samples[i] = static_cast<int16_t>(i % 2000 + 1); // never 0
    ASSERT_TRUE(device.Play(track));
    ASSERT_TRUE(waitUntilQuiet(device));
    // Closing ends the output, so the file is complete before it is read.
    device.Close();

    const std::string played = test::readFile(output_);
    const std::string expected(reinterpret_cast<const char*>(track->data()), track->size());
    const size_t start = played.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos);
    EXPECT_GE(start, 4410u * 4); // the 100 ms of silence at Open came first
    // Guards the comparison below: the file must be long enough to hold the whole track of 8820
    // frames, or 35280 bytes.
    ASSERT_GE(played.size(), start + expected.size());
    // Compared as a plain condition, so a mismatch does not print the whole binary contents.
    EXPECT_TRUE(played.compare(start, expected.size(), expected) == 0);
    // After the track there may be silence but nothing else, which rules out a repeated or
    // leftover block.
    EXPECT_EQ(played.find_first_not_of('\0', start + expected.size()), std::string::npos);
}

TEST_F(DiskAudio, SoundOfAnotherRatePlaysAtItsOwnRate) {
    CSoundDevice device;
    ASSERT_TRUE(device.Open());
    // 441 frames at 22050 Hz last 20 ms, and the output runs at 44100 Hz, so 882 frames are
    // expected in the file.
    ASSERT_TRUE(device.Play(constantSound(441, 1000, 22050))); // 20 ms
    ASSERT_TRUE(waitUntilQuiet(device));
    device.Close();

    const std::string played = test::readFile(output_);
    const size_t start = played.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos);
    // Zeros are trimmed byte by byte from both ends. That cannot cut into the sound, because 1000
    // is 0x03E8 and neither of its bytes is zero.
    const std::string sound = played.substr(start, played.find_last_not_of('\0') + 1 - start);
    const std::string frame = test::le16({1000, 1000});
    EXPECT_EQ(sound.size(), 882u * 4); // 20 ms at 44 100 Hz
    // A constant input must stay constant after the change of rate, including the first and last
    // frames, so any fade or overshoot at the edges fails here.
    for (size_t i = 0; i + 4 <= sound.size(); i += 4)
        ASSERT_EQ(sound.substr(i, 4), frame) << "frame " << i / 4;
}

} // namespace
} // namespace vokarin
