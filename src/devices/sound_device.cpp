/*
 * Builds the list, track and placement operations on the LoadWave, Play and Stop of a derived
 * device. LoadList fills the list that PlayIndex plays from, while CreateTrack makes a silent
 * buffer into which PlaceSound copies sounds byte for byte.
 */
#include "devices/sound_device.h"

#include <cstring>

namespace vokarin {

bool SoundDevice::LoadList(const std::vector<std::string>& paths) {
    releaseList();
    // Loading goes into a local vector, so a failure leaves the device's list empty, not half
    // filled.
    std::vector<SoundHandle> loaded;
    loaded.reserve(paths.size());
    for (const std::string& path : paths) {
        SoundHandle sound = LoadWave(path);
        if (!sound)
            return false; // `loaded` releases what came before
        loaded.push_back(std::move(sound));
    }
    list_ = std::move(loaded);
    return true;
}

bool SoundDevice::PlayIndex(size_t index) {
    // Stopping comes before the index test, so a bad index still silences the current sound.
    Stop();
    if (index >= list_.size())
        return false;
    return Play(list_[index]);
}

SoundHandle SoundDevice::CreateTrack(const WaveFormat& format, int lengthMs) {
    if (lengthMs < 0 || format.blockAlign == 0)
        return nullptr;
    const uint64_t frames = static_cast<uint64_t>(lengthMs) * format.samplesPerSec / 1000;
    return std::make_shared<SoundBuffer>(format,
                                         std::vector<uint8_t>(frames * format.blockAlign, 0));
}

SoundHandle SoundDevice::PlaceSound(const SoundHandle& track, int startMs,
                                    const SoundHandle& sound) {
    auto fail = [this](PlacementError error) {
        lastPlacementError_ = error;
        return SoundHandle();
    };
    lastPlacementError_ = PlacementError::None;
    if (!sound)
        return fail(PlacementError::SoundCaps);
    if (!track)
        return fail(PlacementError::TrackCaps);
    const WaveFormat& s = sound->format();
    const WaveFormat& t = track->format();
    if (s.formatTag != kWaveFormatPcm || t.formatTag != kWaveFormatPcm)
        return fail(PlacementError::NotPcm);
    if (s.channels != t.channels || s.bitsPerSample != t.bitsPerSample ||
        s.samplesPerSec != t.samplesPerSec)
        return fail(PlacementError::FormatMismatch);
    if (startMs < 0)
        return fail(PlacementError::DoesNotFit);
    // Dividing by 1000 before scaling to bytes keeps the offset on a whole frame: 15 ms at 44100
    // Hz is 661 frames, or 2644 bytes in 16-bit stereo.
    const uint64_t offset = static_cast<uint64_t>(startMs) * t.samplesPerSec / 1000 * t.channels *
                            (t.bitsPerSample / 8);
    // The first test keeps the unsigned subtraction from wrapping. A sound that ends exactly at
    // the track's end fits.
    if (offset > track->size() || track->size() - offset < sound->size())
        return fail(PlacementError::DoesNotFit);
    if (sound->size() > 0)
        std::memcpy(track->data() + offset, sound->data(), sound->size());
    return track;
}

} // namespace vokarin
