/*
 * Plays frames by way of a temporary wave file: it is written, opened, loaded and played by the
 * device, then deleted. The call blocks its thread until the device stops playing.
 */
#include "authoring/tone_playback.h"

#include "devices/wav_file.h"
#include "platform/file.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace vokarin {

bool playToneFrames(const std::vector<int16_t>& frames, const std::string& programFolder,
                    SoundDevice& device) {
    if (frames.empty())
        return false;
    const std::string path = (std::filesystem::path(programFolder) / kTemporarySoundFile).string();
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    // The size is given in bytes: one stereo frame is two values, so four bytes.
    if (writeWaveFile(path, deviceFormat(), reinterpret_cast<const uint8_t*>(frames.data()),
                      frames.size() * sizeof(int16_t)) != WavCode::Ok)
        return false;
    bool played = false;
    if (device.Open() && device.LoadList({path}) && device.PlayIndex(0)) {
        played = true;
        // The dialog waits for the sound, as it always did.
        while (device.IsPlaying())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The device is closed before its file is removed, also when opening or loading failed.
    device.Close();
    File::removeIfExists(path);
    return played;
}

} // namespace vokarin
