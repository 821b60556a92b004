// Small WAV files for the sound tests, made by sox from raw samples, and
// edits of such files that sox does not write itself.
#pragma once

#include "devices/sound_device.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace vokarin::test {

// Little-endian 16-bit samples as raw bytes.
inline std::string le16(std::initializer_list<int> samples) {
    std::string out;
    for (int s : samples) {
        out.push_back(static_cast<char>(s & 0xFF));
        out.push_back(static_cast<char>((s >> 8) & 0xFF));
    }
    return out;
}

inline void putLe32(std::string& bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline uint32_t getLe32(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return v;
}

// Runs sox; `input` and `output` are sox arguments (formats and file names).
inline void sox(const std::string& input, const std::string& output) {
    const std::string line = "sox -q " + input + " " + output;
    ASSERT_EQ(runCommand(line), 0) << line;
}

// A WAV file of raw samples in `rawFormat` (e.g. "-e signed -b 16 -c 1 -r 44100").
inline std::string wavFromRaw(const TempDir& dir, const std::string& name, const std::string& raw,
                              const std::string& rawFormat) {
    const std::string rawPath = dir.write(name + ".raw", raw);
    const std::string wav = dir.file(name);
    sox("-t raw " + rawFormat + " " + shellQuote(rawPath), shellQuote(wav));
    return wav;
}

// A sine WAV file of `seconds` in `format` (e.g. "-r 44100 -b 16 -c 2").
inline std::string sineWav(const TempDir& dir, const std::string& name, const std::string& format,
                           double seconds) {
    const std::string wav = dir.file(name);
    sox("-n " + format, shellQuote(wav) + " synth " + std::to_string(seconds) + " sine 1000");
    return wav;
}

// The file with `chunk` (complete, with its header) inserted before "data".
inline std::string withChunkBeforeData(std::string bytes, const std::string& chunk) {
    const size_t data = bytes.find("data");
    bytes.insert(data, chunk);
    putLe32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    return bytes;
}

// A PCM file (16-byte "fmt ") rewritten with an 18-byte "fmt " (extra size 0).
inline std::string withFmt18(std::string bytes) {
    bytes.insert(36, std::string(2, '\0'));
    putLe32(bytes, 16, 18);
    putLe32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    return bytes;
}

// Sample `channel` of frame `frame` of a 16-bit stereo buffer.
inline int frameSample(const SoundBuffer& buffer, size_t frame, int channel) {
    const uint8_t* p = buffer.data() + frame * 4 + channel * 2;
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

} // namespace vokarin::test
