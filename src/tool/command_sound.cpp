// Sound commands: wav-info FILE.WAV (format, data size, length) and
// tone IN.WPR OUT.WAV [--seed N] (synthesize a tone parameter record).
#include "authoring/tone_synth.h"
#include "devices/sound_device.h"
#include "devices/sound_device_load.h"
#include "devices/wav_file.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace vokarin {
namespace {

// Describes a WAV file as JSON, or makes one from a tone parameter record. wavInfo opens the file,
// finds its data chunk and asks whether the sound device could load it; a tone goes from
// parameters through synthesis to stereo samples and then to the file. Each step runs only when
// the one before succeeded. Unreadable WAV input is reported by wavError as a JSON object on
// stderr, with the numeric code beside the text, while a file that reads but does not load is
// still described on stdout.
const char* wavCodeText(WavCode code) {
    switch (code) {
    case WavCode::NoMemory:
        return "not enough memory";
    case WavCode::CannotOpen:
        return "the file cannot be opened";
    case WavCode::NotWave:
        return "not a WAVE file";
    case WavCode::BadFormat:
        return "the format cannot be read";
    case WavCode::DataEnded:
        return "the data ended early";
    case WavCode::ChunkNotFound:
        return "no \"data\" chunk";
    default:
        return "the file cannot be read";
    }
}

// The error of a file that does not read, on stderr with its WAV code.
int wavError(WavCode code, const char* text) {
    // The text is passed apart from the code because a data chunk that runs past the file is
    // reported as DataEnded with its own wording.
    std::fprintf(stderr, "{\"code\": \"0x%X\", \"error\": %s}\n", static_cast<unsigned>(code),
                 jsonString(text).c_str());
    return kToolFailed;
}

int wavInfo(const std::vector<std::string>& args) {
    expectArguments(args, 1, "FILE.WAV");
    WaveReadFile wave;
    RiffChunk data;
    WavCode code = OpenWaveRead(args[0], wave);
    // Needs the opened file, so it is skipped after a failed open; its code takes the place of Ok,
    // and one test then covers both steps.
    if (code == WavCode::Ok)
        code = FindWaveData(wave, data);
    if (code != WavCode::Ok)
        return wavError(code, wavCodeText(code));
    // What the sound device would load: a data chunk longer than the file
    // does not read at all; another format is described and marked.
    const SoundLoadProblem problem = soundLoadProblem(wave, data);
    if (problem == SoundLoadProblem::DataBeyondFile)
        return wavError(WavCode::DataEnded, soundLoadProblemText(problem));
    const WaveFormat& f = wave.format;
    // The object is left open here so that a "problem" field can follow; the brace is printed
    // last.
    std::printf(
        "{\"format\": %u, \"channels\": %u, \"rate\": %u, \"bits\": %u, \"blockAlign\": %u, "
        "\"bytesPerSecond\": %u, \"dataBytes\": %u, \"lengthMs\": %u, \"loads\": %s",
        f.formatTag, f.channels, f.samplesPerSec, f.bitsPerSample, f.blockAlign, f.avgBytesPerSec,
        data.size, waveLengthMs(data.size, f),
        problem == SoundLoadProblem::None ? "true" : "false");
    if (problem != SoundLoadProblem::None)
        std::printf(", \"problem\": %s", jsonString(soundLoadProblemText(problem)).c_str());
    std::printf("}\n");
    return kToolOk;
}

int tone(const std::vector<std::string>& args) {
    // Without --seed the clock supplies the seed, so a later run gets a different one; give --seed
    // to fix it.
    uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
    // --seed is recognised only as the third argument. A missing value gets its own message, and
    // further arguments are left to the count check.
    if (args.size() > 2 && args[2] == "--seed") {
        if (args.size() < 4)
            throw UsageError("--seed needs a value");
        expectArguments(args, 4, "IN.WPR OUT.WAV [--seed N]");
        // A negative number wraps rather than being refused: -1 becomes 4294967295.
        seed = static_cast<uint32_t>(wholeNumber(args[3], "--seed"));
    } else {
        expectArguments(args, 2, "IN.WPR OUT.WAV");
    }
    ToneParams params{};
    if (!readToneParams(args[0], params)) {
        std::fprintf(stderr, "vokarin-tool tone: %s is not a 452-byte tone parameter file\n",
                     args[0].c_str());
        return kToolFailed;
    }
    const std::vector<int16_t> frames = toneStereoFrames(synthesizeTone(params, seed));
    // The samples are written as they lie in memory, two bytes each, so 1000 samples make 2000
    // bytes of data.
    const WavCode code =
        writeWaveFile(args[1], deviceFormat(), reinterpret_cast<const uint8_t*>(frames.data()),
                      frames.size() * sizeof(int16_t));
    if (code != WavCode::Ok) {
        std::fprintf(stderr, "vokarin-tool tone: %s cannot be written (code 0x%X)\n",
                     args[1].c_str(), static_cast<unsigned>(code));
        return kToolFailed;
    }
    // Left and right samples alternate in the vector, so 1000 samples are 500 frames.
    std::printf("{\"frames\": %zu}\n", frames.size() / 2);
    return kToolOk;
}

const ToolCommandRegistration wavInfoCommand({"wav-info", "FILE.WAV", wavInfo});
const ToolCommandRegistration toneCommand({"tone", "IN.WPR OUT.WAV [--seed N]", tone});

} // namespace
} // namespace vokarin
