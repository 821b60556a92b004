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

#include "devices/riff.h"

#include <cstdint>
#include <string>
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

// Length in milliseconds of `dataBytes` of sound in `format`, as the stimulus
// page shows it: ((bytes x 1000 / rate) x 8 / bits) / channels, the first two
// divisions rounded to the nearest integer, the last truncated. 0 when the
// rate, the bits or the channels are 0.
uint32_t waveLengthMs(uint32_t dataBytes, const WaveFormat& format);

// Reading. A WaveReadFile is open between OpenWaveRead and CloseWaveRead.
struct WaveReadFile {
    RiffFile file;
    WaveFormat format;
    RiffChunk riff;
};

// Opens the file, checks the RIFF/WAVE form and reads the "fmt " chunk.
WavCode OpenWaveRead(const std::string& path, WaveReadFile& wave);
// Finds the "data" chunk inside the RIFF chunk, searching from just after
// the form type.
WavCode FindWaveData(WaveReadFile& wave, RiffChunk& data);
// Copies min(count, data.size) bytes and lowers data.size (the bytes not yet
// read) by that much. DataEnded, with `copied` 0, when the file ends first.
WavCode ReadWaveData(WaveReadFile& wave, uint32_t count, uint8_t* destination, RiffChunk& data,
                     uint32_t& copied);
// Closes the file; safe when it is already closed.
void CloseWaveRead(WaveReadFile& wave);

// Writing. A WaveWriteFile is open between CreateWaveFile and CloseWaveFile.
struct WaveWriteFile {
    RiffFile file;
    RiffChunk riff;
    RiffChunk data;
};

// Creates or truncates the file and writes the RIFF header, the "fmt " chunk
// and the "fact" chunk (0xFFFFFFFF until closed).
WavCode CreateWaveFile(const std::string& path, const WaveFormat& format, WaveWriteFile& wave);
// Begins the "data" chunk.
WavCode StartWaveData(WaveWriteFile& wave);
// Buffers `count` bytes (written out whenever the buffer is full); returns how
// many were taken: `count`, or 0 after a write failure.
uint32_t WriteWaveData(WaveWriteFile& wave, uint32_t count, const uint8_t* bytes);
// Finishes the "data" and RIFF chunks, writes `sampleCount` into "fact" and
// closes. The file is closed even when a step fails; the first failing step's
// code is returned.
WavCode CloseWaveFile(WaveWriteFile& wave, uint32_t sampleCount);

// Writes a whole WAV file (sample count 0 in "fact"). On failure the file is
// closed and deleted and the failing code returned.
WavCode writeWaveFile(const std::string& path, const WaveFormat& format, const uint8_t* bytes,
                      size_t count);

} // namespace vokarin
