// Playing a synthesized sound from the tone dialog and the waveform preview:
// the frames go to TMPSOUND.WAV in the program folder, the sound device plays
// that file to its end, and the file is deleted. Nothing is shown on failure:
// when the file cannot be written (or a folder of its name is in the way) or
// the device cannot open or load it, nothing plays, and only a file written
// here is removed.
#pragma once

#include "devices/sound_device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

constexpr const char* kTemporarySoundFile = "TMPSOUND.WAV";

// Plays interleaved 16-bit stereo frames at 44 100 Hz on `device` (opened and
// closed here) and returns when they have been played; false when nothing
// was played.
bool playToneFrames(const std::vector<int16_t>& frames, const std::string& programFolder,
                    SoundDevice& device);

} // namespace vokarin
