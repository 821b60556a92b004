// Sound commands: wav-info FILE.WAV (format, data size, length) and
// tone IN.WPR OUT.WAV [--seed N] (synthesize a tone parameter record).
#include "authoring/tone_synth.h"
#include "devices/sound_device.h"
#include "devices/wav_file.h"
#include "tool/tool_command.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace vokarin {
namespace {

int wavInfo(const std::vector<std::string>& args) {
    if (args.size() != 1)
        return kToolUsage;
    WaveReadFile wave;
    RiffChunk data;
    WavCode code = OpenWaveRead(args[0], wave);
    // The data chunk is looked for only in a file that opened. Both steps share `code`, so the one
    // test below covers either failure.
    if (code == WavCode::Ok)
        code = FindWaveData(wave, data);
    if (code != WavCode::Ok) {
        // The code is printed as a JSON string because JSON has no hexadecimal numbers.
        std::printf("{\"code\": \"0x%X\"}\n", static_cast<unsigned>(code));
        return kToolFailed;
    }
    const WaveFormat& f = wave.format;
    std::printf(
        "{\"format\": %u, \"channels\": %u, \"rate\": %u, \"bits\": %u, \"blockAlign\": %u, "
        "\"bytesPerSecond\": %u, \"dataBytes\": %u, \"lengthMs\": %u}\n",
        f.formatTag, f.channels, f.samplesPerSec, f.bitsPerSample, f.blockAlign, f.avgBytesPerSec,
        data.size, waveLengthMs(data.size, f));
    return kToolOk;
}

int tone(const std::vector<std::string>& args) {
    // Without --seed the clock supplies the seed, so runs at different seconds use different
    // seeds. Give --seed to repeat a result.
    uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
    if (args.size() == 4 && args[2] == "--seed") {
        // stoul() throws both for text that does not start with a number and for one out of range;
        // either counts as wrong usage.
        try {
            seed = static_cast<uint32_t>(std::stoul(args[3]));
        } catch (const std::exception&) {
            return kToolUsage;
        }
    } else if (args.size() != 2) {
        return kToolUsage;
    }
    ToneParams params{};
    if (!readToneParams(args[0], params)) {
        std::fprintf(stderr, "vokarin-tool tone: %s is not a 452-byte tone parameter file\n",
                     args[0].c_str());
        return kToolFailed;
    }
    const std::vector<int16_t> frames = toneStereoFrames(synthesizeTone(params, seed));
    // The writer takes a byte count, so the number of samples is multiplied by their size: 1000
    // samples are 2000 bytes.
    const WavCode code =
        writeWaveFile(args[1], deviceFormat(), reinterpret_cast<const uint8_t*>(frames.data()),
                      frames.size() * sizeof(int16_t));
    if (code != WavCode::Ok) {
        std::fprintf(stderr, "vokarin-tool tone: %s cannot be written (code 0x%X)\n",
                     args[1].c_str(), static_cast<unsigned>(code));
        return kToolFailed;
    }
    // The vector holds a left and a right sample for each frame, so 1000 values are 500 frames.
    std::printf("{\"frames\": %zu}\n", frames.size() / 2);
    return kToolOk;
}

const ToolCommandRegistration wavInfoCommand({"wav-info", "FILE.WAV", wavInfo});
const ToolCommandRegistration toneCommand({"tone", "IN.WPR OUT.WAV [--seed N]", tone});

} // namespace
} // namespace vokarin
