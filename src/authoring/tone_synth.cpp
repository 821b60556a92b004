/*
 * Turns tone segments into samples in two passes. The first adds up the segment lengths to size
 * the buffers, the second fills them sample by sample from envelope, level and waveform. Both
 * passes take their lengths from samplesFor, so the buffers match what is written. The stereo
 * frames are a separate last step on the finished arrays.
 */
#include "authoring/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace vokarin {

namespace {

constexpr double kTwoPi = 6.283185307179586;

int nonNegative(int16_t value) {
    return value < 0 ? 0 : value;
}

// Cuts to whole samples: 1 ms at 44100 gives 44. The product stays within an int at that rate even
// for 32767 ms (1445024700).
int samplesFor(int16_t ms, int rate) {
    return rate * nonNegative(ms) / 1000;
}

double waveValue(int waveform, double amplitude, double phase, WinRandom& random) {
    switch (waveform) {
    case kWaveSine:
        return amplitude * std::sin(phase);
    case kWaveSquare:
        return std::sin(phase) > 0 ? amplitude : -amplitude;
    case kWaveNoise:
        // Centres the draw on zero: 0 gives -amplitude and 32767 gives +amplitude.
        return (random.next() - 16383.5) * amplitude * 2 / 32767;
    case kWaveRClick:
        return amplitude;
    case kWaveCClick:
        return -amplitude;
    default:
        return 0;
    }
}

int16_t toSample(double value) {
    return static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0));
}

} // namespace

// Each index lowers the amplitude by 10 dB, a factor of about 3.16.
int toneLevelAmplitude(int level) {
    static constexpr int kAmplitudes[] = {32767, 10362, 3267, 1036, 327, 104, 33};
    return level >= 0 && level < 7 ? kAmplitudes[level] : 0;
}

int toneSampleCount(const ToneSegment* segments, int count, int rate) {
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += samplesFor(segments[i].duration, rate);
    return total;
}

int Synthesize(const ToneSegment* segments, int count, int rate, int16_t* left, int16_t* right,
               WinRandom& random) {
    int written = 0;
    for (int s = 0; s < count; ++s) {
        const ToneSegment& segment = segments[s];
        const int n = samplesFor(segment.duration, rate);
        const int a = samplesFor(segment.rise, rate);
        const int b = samplesFor(segment.fall, rate);
        // The 1.0 only avoids dividing by zero: with a or b at 0 the matching branch below is not
        // entered.
        const double riseStep = a > 0 ? 1.0 / a : 1.0;
        const double fallStep = b > 0 ? 1.0 / b : 1.0;
        const double leftAmplitude = toneLevelAmplitude(segment.leftLevel);
        const double rightAmplitude = toneLevelAmplitude(segment.rightLevel);
        const double leftIncrement = kTwoPi * segment.leftFrequency / static_cast<double>(rate);
        const double rightIncrement = kTwoPi * segment.rightFrequency / static_cast<double>(rate);
        for (int j = 0; j < n; ++j) {
            double envelope = 1;
            if (j < a)
                envelope = j * riseStep;
            // With n = 441 and b = 100 the last sample, j = 440, gets 0.01. A fall longer than the
            // segment starts part-way down: n = 100 and b = 200 begin at 0.5.
            if (j > n - b)
                envelope = 1 - (j - (n - b)) * fallStep;
            // Left draws from the generator before right, so with noise in both ears the draws
            // alternate; another order would change the sound made from a given seed.
            left[written] = toSample(waveValue(segment.leftWaveform, envelope * leftAmplitude,
                                               j * leftIncrement, random));
            right[written] = toSample(waveValue(segment.rightWaveform, envelope * rightAmplitude,
                                                j * rightIncrement, random));
            ++written;
        }
    }
    return written;
}

ToneSound synthesizeTone(const ToneParams& params, uint32_t seed) {
    ToneSound sound;
    if (params.precomputed != 0)
        return sound;
    const int count = toneSampleCount(params.segments, kToneSegments, kToneRate);
    sound.left.resize(static_cast<size_t>(count));
    sound.right.resize(static_cast<size_t>(count));
    WinRandom random(seed);
    Synthesize(params.segments, kToneSegments, kToneRate, sound.left.data(), sound.right.data(),
               random);
    return sound;
}

// Both channels must have the same length, since the left one sets the count.
std::vector<int16_t> toneStereoFrames(const ToneSound& sound) {
    std::vector<int16_t> frames(sound.left.size() * 2);
    for (size_t i = 0; i < sound.left.size(); ++i) {
        frames[2 * i] = static_cast<int16_t>(sound.left[i] / 4);
        frames[2 * i + 1] = static_cast<int16_t>(sound.right[i] / 4);
    }
    return frames;
}

} // namespace vokarin
