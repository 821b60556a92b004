/*
 * Makes a ready-to-play buffer from a WAV file: the format and data chunk are checked first, then
 * the samples are read whole and widened to 16-bit stereo in a zeroed block whose unused tail is
 * the closing silence. The checks must come before the conversion, because convert takes any
 * channel count other than 2 as mono and, in its last branch, any depth other than 8 as 16 bits.
 * loadSoundFile reports each failure as a null handle; soundLoadProblem gives the reason to
 * callers that want it.
 */
#include "devices/sound_device_load.h"

#include "devices/wav_file.h"

#include <cstring>
#include <new>

namespace vokarin {

namespace {

int16_t from8(uint8_t s) {
    // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives 32512, so
    // the product always fits.
    return static_cast<int16_t>((s - 128) * 256);
}

int16_t from16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

void put16(uint8_t* p, int16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

// Converts `size` bytes of `channels` x `bits` samples into 16-bit stereo at
// `out`, which is zeroed and large enough.
void convert(const uint8_t* in, size_t size, uint16_t channels, uint16_t bits, uint8_t* out) {
    if (size == 0) {
        return; // an empty data chunk: nothing to copy (and no buffer to copy from)
    }
    if (channels == 2 && bits == 16) {
        std::memcpy(out, in, size);
    } else if (channels == 2) {
        for (size_t i = 0; i < size; ++i)
            put16(out + 2 * i, from8(in[i]));
    } else if (bits == 8) {
        for (size_t i = 0; i < size; ++i) {
            put16(out + 4 * i, from8(in[i]));
            put16(out + 4 * i + 2, from8(in[i]));
        }
    } else {
        // Two input bytes become a 4-byte frame, hence the offset 2 * i. The bound i + 1 < size
        // leaves out an odd last byte: with 5 bytes only the samples at 0 and 2 are read.
        for (size_t i = 0; i + 1 < size; i += 2) {
            const int16_t v = from16(in + i);
            put16(out + 2 * i, v);
            put16(out + 2 * i + 2, v);
        }
    }
}

} // namespace

// Call after FindWaveData: the size is compared with what remains from the file's current
// position.
SoundLoadProblem soundLoadProblem(WaveReadFile& wave, const RiffChunk& data) {
    // A chunk that claims more than the file holds is damaged: refuse it
    // before making room for it.
    if (data.size > wave.file.length() - wave.file.position())
        return SoundLoadProblem::DataBeyondFile;
    const uint16_t channels = wave.format.channels;
    const uint16_t bits = wave.format.bitsPerSample;
    if (channels != 1 && channels != 2)
        return SoundLoadProblem::Channels;
    if (bits != 8 && bits != 16)
        return SoundLoadProblem::Bits;
    const uint32_t rate = wave.format.samplesPerSec;
    if (rate < kMinSoundRate || rate > kMaxSoundRate)
        return SoundLoadProblem::Rate;
    return SoundLoadProblem::None;
}

const char* soundLoadProblemText(SoundLoadProblem problem) {
    switch (problem) {
    case SoundLoadProblem::Channels:
        return "only sounds of 1 or 2 channels load";
    case SoundLoadProblem::Bits:
        return "only sounds of 8 or 16 bits a sample load";
    case SoundLoadProblem::Rate:
        return "only rates from 100 to 200000 Hz load";
    case SoundLoadProblem::DataBeyondFile:
        return "the data chunk claims more bytes than the file holds";
    default:
        return "";
    }
}

SoundHandle loadSoundFile(const std::string& path) {
    WaveReadFile wave;
    RiffChunk data;
    if (OpenWaveRead(path, wave) != WavCode::Ok || FindWaveData(wave, data) != WavCode::Ok ||
        soundLoadProblem(wave, data) != SoundLoadProblem::None)
        return nullptr;
    const uint16_t channels = wave.format.channels;
    const uint16_t bits = wave.format.bitsPerSample;
    const uint32_t rate = wave.format.samplesPerSec;
    // Truncated before doubling: 11025 Hz gives 220 and so 440 frames, not 441.
    const uint64_t silenceFrames = 2 * (static_cast<uint64_t>(rate) * 20 / 1000);
    // Both divisions are exact only for the checked formats. 1000 bytes of 8-bit mono at 44100 Hz
    // need 1000 x 2 x 2 + 4 x 1764 = 11056 bytes. The 64-bit factors keep a large chunk from
    // wrapping.
    const uint64_t bytes =
        static_cast<uint64_t>(data.size) * (2 / channels) * (16 / bits) + 4 * silenceFrames;
    try {
        std::vector<uint8_t> samples(data.size);
        uint32_t copied = 0;
        // Kept apart because ReadWaveData lowers data.size as it reads.
        const uint32_t wanted = data.size;
        if (ReadWaveData(wave, wanted, samples.data(), data, copied) != WavCode::Ok ||
            copied < wanted)
            return nullptr;
        std::vector<uint8_t> converted(bytes, 0);
        convert(samples.data(), samples.size(), channels, bits, converted.data());
        return std::make_shared<SoundBuffer>(WaveFormat::pcm(2, rate, 16), std::move(converted));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace vokarin
