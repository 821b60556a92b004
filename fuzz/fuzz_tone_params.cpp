// A .WPR tone record from arbitrary bytes: read from its file like the
// editor and `vokarin-tool tone` read it (a file of exactly one record), then
// synthesized. The sample counts
// of both ears and the stereo frames must agree with toneSampleCount, and
// nothing may overflow or read out of bounds. Records longer than two
// seconds are only counted: they take too long to synthesize under the
// sanitizers for a bounded run.
#include "authoring/tone_params.h"
#include "authoring/tone_synth.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vokarin;
    const std::string path = fuzz::scratch().file("TONE.WPR");
    if (!fuzz::writeScratchFile(path, data, size))
        return 0;
    ToneParams params{};
    const bool read = readToneParams(path, params);
    // Only a file of exactly one record reads.
    if (read != (size == sizeof params))
        __builtin_trap();
    if (!read)
        return 0;
    const int samples = toneSampleCount(params.segments, kToneSegments, kToneRate);
    if (samples < 0)
        __builtin_trap();
    if (samples > 2 * kToneRate)
        return 0;
    const ToneSound sound = synthesizeTone(params, static_cast<uint32_t>(size));
    const size_t expected = params.precomputed == 0 ? static_cast<size_t>(samples) : 0;
    if (sound.left.size() != expected || sound.right.size() != expected)
        __builtin_trap();
    if (toneStereoFrames(sound).size() != 2 * expected)
        __builtin_trap();
    return 0;
}
