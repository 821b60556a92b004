// Loading a WAV file into a sound buffer: 16-bit stereo PCM at the file's
// rate, followed by 40 ms of silence. Every sound device loads this way; it
// needs no output, so tests and tools can call it directly.
#pragma once

#include "devices/sound_device.h"
#include "devices/wav_file.h"

#include <string>

namespace vokarin {

constexpr uint32_t kMinSoundRate = 100;
constexpr uint32_t kMaxSoundRate = 200000;

// Why loadSoundFile makes no buffer of a WAV file whose format and data chunk
// were found.
enum class SoundLoadProblem { None, Channels, Bits, Rate, DataBeyondFile };
SoundLoadProblem soundLoadProblem(WaveReadFile& wave, const RiffChunk& data);
// The problem in words (English, for tools); "" for None.
const char* soundLoadProblemText(SoundLoadProblem problem);

// The file's samples converted to 16-bit stereo: an 8-bit sample s becomes
// (s - 128) x 256, a mono sample goes to both channels, 16-bit stereo is
// copied. Then 2 x (20 x rate / 1000) frames of silence. Null when the file
// does not read whole, has other than 1 or 2 channels or 8 or 16 bits, or a
// rate outside kMinSoundRate..kMaxSoundRate (no buffer is made for those).
SoundHandle loadSoundFile(const std::string& path);

} // namespace vokarin
