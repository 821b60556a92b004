/*
 * Plays one sound file while blocking the calling thread, polling every 2 ms; once opened, the
 * device is closed even when loading or starting fails.
 */
#include "editor/play_sound.h"

#include "platform/path_resolve.h"

#include <chrono>
#include <thread>

namespace vokarin {

bool playSoundToEnd(SoundDevice& device, const std::string& path) {
    if (!device.Open())
        return false;
    const SoundHandle sound = device.LoadWave(resolvePath(path));
    const bool played = sound && device.Play(sound);
    while (played && device.IsPlaying())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    device.Close();
    return played;
}

} // namespace vokarin
