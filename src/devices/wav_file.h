// WAV files: the RIFF WAVE reader used by the sound device and the stimulus
// page, and the writer used by tone synthesis and the waveform preview.
//
// A file written here has exactly these chunks (integers little-endian):
//   0   4  "RIFF"
//   4   4  size of the rest of the file
//   8   4  "WAVE"
//   12  4  "fmt "
//   16  4  16 for PCM, else 18 + the extra size
//   20  .. the format record (16 bytes for PCM, else 18 + extra)
//   ..  4  "fact", 4 bytes size 4, the sample count given at close
//          (0xFFFFFFFF until then)
//   ..  4  "data", 4 bytes size, the samples as written
// A chunk of odd length is followed by one pad byte.
#pragma once

#include <cstdint>
#include <vector>

namespace vokarin {

// Result codes of the WAV operations; 0 is success. Errors of the chunk
// layer (riff.h) are passed on unchanged.
enum class WavCode : uint32_t {
    Ok = 0,
    NoMemory = 0xE000,     // not enough memory for the format record
    CannotOpen = 0xE100,   // the file cannot be opened
    NotWave = 0xE101,      // no RIFF/WAVE form, no "fmt " chunk, "fmt " shorter
                           // than 16 bytes, or its extra bytes cannot be read
    BadFormat = 0xE102,    // the format cannot be read
    DataEnded = 0xE103,    // the data ended before the requested count
    CannotCreate = 0xE104, // the file cannot be created or its header written
    // The chunk layer's own failures.
    CannotWrite = 259,
    CannotRead = 260,
    CannotSeek = 262,
    ChunkNotFound = 265,
};

constexpr uint16_t kWaveFormatPcm = 1;

// The WAVE format record. For PCM only the first 16 bytes are stored in a
// file; other tags store the extra size and `extra` after them.
struct WaveFormat {
    uint16_t formatTag = kWaveFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra;

    // A PCM format with its block alignment and byte rate filled in.
    static WaveFormat pcm(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
        WaveFormat format;
        format.channels = channels;
        format.samplesPerSec = samplesPerSec;
        format.bitsPerSample = bitsPerSample;
        format.blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
        format.avgBytesPerSec = samplesPerSec * format.blockAlign;
        return format;
    }
    bool operator==(const WaveFormat&) const = default;
};

} // namespace vokarin
