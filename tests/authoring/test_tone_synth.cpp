/*
 * Checks tone synthesis sample by sample. Each SynthCase gives tone parameters, the expected
 * number of samples per channel and an optional check; the parameterised test synthesizes the
 * sound, compares the lengths and hands the check both the raw channels and the stored stereo
 * frames. Raw samples reach 32767, while stored frames hold a quarter of that, so expected values
 * depend on which of the two is read. Lengths follow from 44100 samples a second, with fractions
 * dropped.
 */
#include "authoring/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace vokarin {
namespace {

constexpr ToneSegment kSilent{};

ToneSegment segment(int16_t ms, int16_t rise, int16_t fall, int16_t leftWave, int16_t leftHz,
                    int16_t leftLevel, int16_t rightWave = kWaveOff, int16_t rightHz = 0,
                    int16_t rightLevel = 0) {
    // The struct keeps the two waves, the two frequencies and the two levels in pairs, whereas the
    // arguments list one ear after the other. The order here must follow the struct, since swapped
    // int16_t values would still compile.
    return ToneSegment{ms, rise, fall, leftWave, rightWave, leftHz, rightHz, leftLevel, rightLevel};
}

ToneParams params(std::initializer_list<ToneSegment> segments) {
    // Zeroes the segments not given, and a segment of 0 ms adds no samples. The copy below does
    // not check that the list fits the array.
    ToneParams p{};
    std::copy(segments.begin(), segments.end(), p.segments);
    return p;
}

// Left and right samples of the stereo frames as they are stored.
struct Frames {
    std::vector<int16_t> left;
    std::vector<int16_t> right;
};

Frames framesOf(const ToneSound& sound) {
    const std::vector<int16_t> frames = toneStereoFrames(sound);
    Frames out;
    // Frames are interleaved, left at even and right at odd positions, so the size must be even
    // for i + 1 to exist.
    for (size_t i = 0; i < frames.size(); i += 2) {
        out.left.push_back(frames[i]);
        out.right.push_back(frames[i + 1]);
    }
    return out;
}

// Also true for an empty vector, so it proves something only once the length has been checked.
bool all(const std::vector<int16_t>& v, int value) {
    return std::all_of(v.begin(), v.end(), [value](int16_t s) { return s == value; });
}

struct SynthCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    ToneParams params;
    size_t samples;
    std::function<void(const ToneSound&, const Frames&)> check;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const SynthCase& c, std::ostream* os) {
    *os << c.name;
}

class ToneSynthesis : public ::testing::TestWithParam<SynthCase> {};

TEST_P(ToneSynthesis, Produces) {
    const SynthCase& c = GetParam();
    // The fixed seed makes the noise case repeatable.
    const ToneSound sound = synthesizeTone(c.params, 1);
    // Has to be an ASSERT: the checks index the samples directly and would read past the end of a
    // short channel.
    ASSERT_EQ(sound.left.size(), c.samples);
    ASSERT_EQ(sound.right.size(), c.samples);
    if (c.check)
        c.check(sound, framesOf(sound));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToneSynthesis,
    ::testing::Values(
        SynthCase{"sineWithRamps", params({segment(100, 10, 10, kWaveSine, 1000, 0)}), 4410,
                  [](const ToneSound& s, const Frames& f) {
                      EXPECT_TRUE(all(s.right, 0));
                      // Linear rise over 441 samples, linear fall over the last 441.
                      for (int j = 0; j < 441; ++j)
                          ASSERT_LE(std::abs(s.left[j]), 32767.0 * j / 441 + 1) << j;
                      // The fall factor is 1 - (j - 3969) / 441, so the last sample, j = 4409, may
                      // reach only 32767 / 441, about 74. The 1 added allows for rounding.
                      for (int j = 3970; j < 4410; ++j)
                          ASSERT_LE(std::abs(s.left[j]), 32767.0 * (1 - (j - 3969) / 441.0) + 1) << j;
                      const int peak = *std::max_element(f.left.begin(), f.left.end());
                      // A quarter of 32767 is 8191 with the fraction dropped. The samples need not
                      // hit the crest of the sine exactly, hence a range.
                      EXPECT_GE(peak, 8180);
                      EXPECT_LE(peak, 8191);
                  }},
        SynthCase{"phaseRestartsWithEachSegment",
                  params({segment(50, 0, 0, kWaveSine, 300, 0), segment(50, 0, 0, kWaveSine, 300, 0)}), 4410,
                  [](const ToneSound& s, const Frames&) {
                      // 50 ms are 2205 samples, so this is the first sample of the second segment.
                      EXPECT_EQ(s.left[2205], 0);
                      EXPECT_TRUE(std::equal(s.left.begin(), s.left.begin() + 2205, s.left.begin() + 2205));
                  }},
        SynthCase{"oneMillisecond", params({segment(1, 0, 0, kWaveRClick, 0, 0)}), 44, nullptr},
        SynthCase{"rectangularEnvelope", params({segment(10, 0, 0, kWaveRClick, 0, 0)}), 441,
                  [](const ToneSound& s, const Frames&) { EXPECT_TRUE(all(s.left, 32767)); }},
        SynthCase{"fallOverridesRise", params({segment(10, 10, 10, kWaveRClick, 0, 0)}), 441,
                  [](const ToneSound& s, const Frames&) {
                      // Both ramps span all 441 samples. From j = 1 the fall replaces the rise
                      // instead of multiplying with it: sample 1 is 32692, where the product of
                      // both would be about 74.
                      EXPECT_EQ(s.left[0], 0);                                  // rise at j = 0
                      EXPECT_EQ(s.left[1], static_cast<int16_t>(32767 * (1 - 1 / 441.0))); // fall from j = 1
                      EXPECT_EQ(s.left[440], static_cast<int16_t>(32767 * (1 - 440 / 441.0)));
                  }},
        SynthCase{"cClickAtMax", params({segment(20, 0, 0, kWaveOff, 0, 0, kWaveCClick, 0, 0)}), 882,
                  [](const ToneSound&, const Frames& f) {
                      EXPECT_TRUE(all(f.right, -8191));
                      EXPECT_TRUE(all(f.left, 0));
                  }},
        SynthCase{"squareAtMinus20dB", params({segment(10, 0, 0, kWaveSquare, 1000, 2)}), 441,
                  [](const ToneSound&, const Frames& f) {
                      EXPECT_EQ(f.left[0], -816); // sin(0) is not > 0
                      EXPECT_EQ(f.left[1], 816);
                      EXPECT_TRUE(std::all_of(f.left.begin(), f.left.end(),
                                              [](int16_t v) { return v == 816 || v == -816; }));
                      // Ten periods in 441 samples put each sample at a different phase. 220 of
                      // them have a positive sine; the other 221, with j = 0 among them, are low.
                      EXPECT_EQ(std::count(f.left.begin(), f.left.end(), 816), 220);
                  }},
        SynthCase{"levelsScaleTheAmplitude",
                  params({segment(1, 0, 0, kWaveRClick, 0, 1, kWaveRClick, 0, 6), segment(1, 0, 0, kWaveRClick, 0, 3, kWaveRClick, 0, 9)}),
                  88,
                  [](const ToneSound& s, const Frames&) {
                      // One level down divides the amplitude by about 3.16, which is 10 dB: 32767
                      // at level 0, 10362 at 1, 1036 at 3 and 33 at 6.
                      EXPECT_EQ(s.left[0], 10362);
                      EXPECT_EQ(s.right[0], 33);
                      // The second segment starts at 44 because 1 ms is 44.1 samples, cut to 44.
                      EXPECT_EQ(s.left[44], 1036);
                      EXPECT_EQ(s.right[44], 0); // no such level: silence
                  }},
        SynthCase{"noiseStaysWithinTheAmplitude", params({segment(100, 0, 0, kWaveNoise, 0, 4, kWaveNoise, 0, 4)}),
                  4410,
                  [](const ToneSound& s, const Frames&) {
                      for (const auto* channel : {&s.left, &s.right}) {
                          EXPECT_LE(*std::max_element(channel->begin(), channel->end()), 327);
                          EXPECT_GE(*std::min_element(channel->begin(), channel->end()), -327);
                      }
                      // Wave and level are the same on both sides, yet each channel gets noise of
                      // its own.
                      EXPECT_NE(s.left, s.right);
                  }},
        SynthCase{"unknownWaveformIsSilence", params({segment(10, 0, 0, 6, 1000, 0, -1, 1000, 0)}), 441,
                  [](const ToneSound& s, const Frames&) { EXPECT_TRUE(all(s.left, 0) && all(s.right, 0)); }},
        SynthCase{"allDurationsZero", params({kSilent, segment(0, 10, 10, kWaveSine, 1000, 0)}), 0, nullptr},
        SynthCase{"negativeDurationCountsAsZero",
                  params({segment(-100, 0, 0, kWaveRClick, 0, 0), segment(1, 0, 0, kWaveRClick, 0, 0)}), 44, nullptr},
        SynthCase{"negativeRampsCountAsZero", params({segment(10, -5, -5, kWaveRClick, 0, 0)}), 441,
                  [](const ToneSound& s, const Frames&) { EXPECT_TRUE(all(s.left, 32767)); }},
        SynthCase{"precomputedRecordGivesNoSamples",
                  [] {
                      ToneParams p = params({segment(100, 0, 0, kWaveSine, 1000, 0)});
                      // Without this flag the 100 ms segment would give 4410 samples; with it the
                      // segments are ignored.
                      p.precomputed = 1;
                      return p;
                  }(),
                  0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneSynthesis, NoiseFollowsTheSeed) {
    const ToneParams p = params({segment(10, 0, 0, kWaveNoise, 0, 0)});
    // Two calls with one seed must agree, so no generator state may carry over from one call to
    // the next.
    EXPECT_EQ(synthesizeTone(p, 7).left, synthesizeTone(p, 7).left);
    EXPECT_NE(synthesizeTone(p, 7).left, synthesizeTone(p, 8).left);
}

} // namespace
} // namespace vokarin
