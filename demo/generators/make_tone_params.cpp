// make_tone_params OUT.WPR NAME SOUND_FILE DURATION RISE FALL WAVEFORM HZ LEVEL
//
// Writes a tone parameter record of one segment, the same on both ears:
// DURATION, RISE and FALL in ms, WAVEFORM one of off, sine, square, noise,
// rclick, cclick, HZ the frequency, LEVEL the level index 0 (Max) .. 6
// (-60 dB). `vokarin-tool tone` then synthesises the WAV file from it, as the
// stimulus page does with the records it keeps beside its sounds.
#include "generator_support.h"

#include "authoring/tone_params.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vokarin::demo {
namespace {

constexpr std::array<std::string_view, 6> kWaveformNames = {"off",   "sine",   "square",
                                                            "noise", "rclick", "cclick"};

int16_t parseWaveform(const std::string& name) {
    for (size_t i = 0; i < kWaveformNames.size(); ++i)
        if (kWaveformNames[i] == name)
            return static_cast<int16_t>(i);
    throw std::runtime_error("unknown waveform " + name);
}

int16_t parseShort(const std::string& text, const char* what, int low, int high) {
    const int value = parseInt(text, what);
    if (value < low || value > high)
        throw std::runtime_error(std::string(what) + " out of range: " + text);
    return static_cast<int16_t>(value);
}

void copyName(char* field, size_t size, const std::string& text) {
    if (text.size() >= size)
        throw std::runtime_error("name too long: " + text);
    std::memcpy(field, text.c_str(), text.size() + 1);
}

void generate(const std::vector<std::string>& args) {
    if (args.size() != 9)
        throw std::runtime_error("usage: make_tone_params OUT.WPR NAME SOUND_FILE DURATION RISE "
                                 "FALL WAVEFORM HZ LEVEL");
    ToneParams params{};
    copyName(params.name, sizeof params.name, args[1]);
    copyName(params.fileName, sizeof params.fileName, args[2]);
    ToneSegment& s = params.segments[0];
    s.duration = parseShort(args[3], "duration", 1, 32767);
    s.rise = parseShort(args[4], "rise", 0, s.duration);
    s.fall = parseShort(args[5], "fall", 0, s.duration);
    s.leftWaveform = s.rightWaveform = parseWaveform(args[6]);
    s.leftFrequency = s.rightFrequency = parseShort(args[7], "frequency", 0, 22050);
    s.leftLevel = s.rightLevel = parseShort(args[8], "level", 0, 6);
    params.totalMs = s.duration;
    if (!writeToneParams(args[0], params))
        throw std::runtime_error(args[0] + " cannot be written");
}

} // namespace
} // namespace vokarin::demo

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vokarin::demo::runGenerator("make_tone_params", [&] { vokarin::demo::generate(args); });
}
