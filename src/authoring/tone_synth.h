// Tone synthesis: turns the segments of a tone parameter record into 16-bit
// samples at 44 100 Hz, one array per ear, and those into the stereo frames
// that are played and stored (each sample divided by 4).
//
// Per segment, with R the rate: n = R x duration / 1000 samples, rise a = R x
// rise / 1000 and fall b = R x fall / 1000 samples. The envelope is 1, j / a
// while j < a, and 1 - (j - (n - b)) / b while j > n - b (the fall wins where
// they overlap). The phase restarts at 0 with each segment. Negative
// durations, rises and falls count as 0.
#pragma once

#include "authoring/tone_params.h"
#include "platform/win_random.h"

#include <cstdint>
#include <vector>

namespace vokarin {

constexpr int kToneRate = 44100;

// Amplitude of level index 0..6 on the 16-bit scale; 0 for other indexes.
int toneLevelAmplitude(int level);

// Samples per channel that Synthesize produces for these segments.
int toneSampleCount(const ToneSegment* segments, int count, int rate);

// Appends the samples of `count` segments to `left` and `right`, which must
// hold toneSampleCount() values; noise is drawn from `random`. Returns the
// number of samples per channel.
int Synthesize(const ToneSegment* segments, int count, int rate, int16_t* left, int16_t* right,
               WinRandom& random);

struct ToneSound {
    std::vector<int16_t> left;
    std::vector<int16_t> right;
};

// Synthesizes the record's eight segments at 44 100 Hz, seeding the noise with
// `seed`; no samples when the record's "precomputed" field is not 0.
ToneSound synthesizeTone(const ToneParams& params, uint32_t seed);

// Interleaved stereo frames: each sample divided by 4, truncating toward 0.
std::vector<int16_t> toneStereoFrames(const ToneSound& sound);

} // namespace vokarin
