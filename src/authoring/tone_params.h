// The tone parameter record: a stereo sound of up to eight consecutive
// segments. The 452 bytes of ToneParams are, byte for byte, a .WPR file kept
// beside the generated sound (integers little-endian).
//
// ToneParams:
//   0    32  stimulus name, zero-terminated (at most 31 characters)
//   32   260 sound file name, zero-terminated (at most 259 characters)
//   292  4   reserved, carried through unchanged
//   296  4   reserved, carried through unchanged
//   300  4   total duration in ms: the sum of the segment durations
//   304  4   0: the sound is computed from the segments (always written 0;
//            with any other value no samples are computed)
//   308  144 eight ToneSegment records of 18 bytes, in playing order
#pragma once

#include <cstdint>
#include <string>

namespace vokarin {

// Waveforms of a channel; any other value is silence.
enum ToneWaveform : int16_t {
    kWaveOff = 0,
    kWaveSine = 1,
    kWaveSquare = 2,
    kWaveNoise = 3,
    kWaveRClick = 4, // +A, shaped only by the envelope
    kWaveCClick = 5, // -A
};

#pragma pack(push, 1)
struct ToneSegment {
    int16_t duration; // ms; 0 skips the segment
    int16_t rise;     // ms of linear rise at the start
    int16_t fall;     // ms of linear fall at the end
    int16_t leftWaveform;
    int16_t rightWaveform;
    int16_t leftFrequency; // Hz
    int16_t rightFrequency;
    int16_t leftLevel; // index 0..6 (Max, -10 dB .. -60 dB)
    int16_t rightLevel;
};

struct ToneParams {
    char name[32];
    char fileName[260];
    int32_t reserved1;
    int32_t reserved2;
    int32_t totalMs;
    int32_t precomputed;
    ToneSegment segments[8];
};
#pragma pack(pop)
static_assert(sizeof(ToneSegment) == 18, "tone segments are 18 bytes");
static_assert(sizeof(ToneParams) == 452, "tone parameter records are 452 bytes");

constexpr int kToneSegments = 8;

// Reads a whole 452-byte .WPR file; false when it cannot be opened or is
// not exactly one record long.
bool readToneParams(const std::string& path, ToneParams& params);
// Creates or truncates the file and writes the record; false on failure.
bool writeToneParams(const std::string& path, const ToneParams& params);

} // namespace vokarin
