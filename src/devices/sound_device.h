// The sound device: plays the sounds of a run and the editors' previews.
//
// Every sound is converted when it is loaded into a buffer of 16-bit stereo
// PCM at its file's rate followed by 40 ms of silence, so starting it is one
// call with no decoding. For a trial, all its sounds are copied at their start
// times into one silent track of the trial's length (CreateTrack, PlaceSound),
// which is started once.
//
// Lifecycle: made -> Open -> loads, plays, stops -> Close. Closing a device
// that was never opened is harmless. Only one thread (the user interface)
// calls a device.
//
// SoundDevice is the interface the runner and the editors program against;
// CSoundDevice (c_sound_device.h) is the real one. This class supplies the
// operations that need no output: the list, the track and the placement.
#pragma once

#include "devices/wav_file.h"
#include "platform/priority.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vokarin {

// A sound in memory in its format, with a play position. Buffers are shared:
// the one who loaded or made it holds it, the device holds the buffer it is
// playing until it stops.
class SoundBuffer {
  public:
    SoundBuffer(WaveFormat format, std::vector<uint8_t> bytes)
        : format_(std::move(format)), bytes_(std::move(bytes)) {}

    const WaveFormat& format() const { return format_; }
    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }

    // Play position in bytes: 0 when made, advanced while playing, back to
    // 0 when the device stops it.
    size_t position() const { return position_.load(std::memory_order_acquire); }
    void setPosition(size_t bytes) { position_.store(bytes, std::memory_order_release); }

  private:
    WaveFormat format_;
    std::vector<uint8_t> bytes_;
    std::atomic<size_t> position_{0};
};

using SoundHandle = std::shared_ptr<SoundBuffer>;

// Why the last PlaceSound failed; None after a placement that worked.
enum class PlacementError : int {
    None = 0,
    SoundCaps = 1, // the sound cannot be read (no sound)
    TrackCaps = 2, // the track cannot be read (no track)
    SoundFormatSize = 3,
    TrackFormatSize = 4,
    FormatMemory = 5,
    SoundFormat = 6,
    TrackFormat = 7,
    NotPcm = 8,         // either format is not PCM
    FormatMismatch = 9, // channels, bits per sample or rate differ
    DoesNotFit = 10,    // track length - offset < sound length, or a negative start
    LockSound = 11,
    LockTrack = 12,
    SoundWrapped = 13,
    TrackWrapped = 14,
    TrackLockLength = 15,
    SoundLockLength = 16,
};

// The device format: PCM, 2 channels, 44 100 Hz, 16 bits, 4 bytes a frame.
inline WaveFormat deviceFormat() {
    return WaveFormat::pcm(2, 44100, 16);
}

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;

    // Starts the output and keeps it running until Close. Returns false when
    // no output can be opened.
    virtual bool Open() = 0;
    // Stops and rewinds the current buffer, releases the list, ends output.
    virtual void Close() = 0;
    // Loads and converts one WAV file; null when it does not load.
    virtual SoundHandle LoadWave(const std::string& path) = 0;
    // Stops and rewinds the current buffer (if any) and starts `buffer` once
    // from its position. False with no buffer or when it cannot start.
    virtual bool Play(const SoundHandle& buffer) = 0;
    // Stops the current buffer, rewinds it and forgets it. False when the
    // device is not open.
    virtual bool Stop() = 0;
    // True while the current buffer plays.
    virtual bool IsPlaying() = 0;
    // Why the last Open failed, in the operator's words (Windows-1251): the
    // output system tried and how to choose another. Empty when it opened,
    // or when the device has nothing to say.
    virtual std::string openFailure() const { return {}; }
    // The thread that plays the sounds, which the runner schedules with its
    // own for a run; 0 when not known.
    virtual ThreadId eventThread() const { return 0; }

    // Releases the previous list, then loads each file with LoadWave; when one
    // fails, releases all loaded so far and returns false.
    virtual bool LoadList(const std::vector<std::string>& paths);
    // Stops the current buffer and plays the list's sound at `index`; false
    // when the index is not below the list's length.
    virtual bool PlayIndex(size_t index);
    // A silent buffer of lengthMs x rate / 1000 frames in `format`; null for a
    // negative length or a format with no frame size.
    virtual SoundHandle CreateTrack(const WaveFormat& format, int lengthMs);
    // Copies the whole sound into the track at startMs, replacing what is
    // there. Returns the track, or null with LastPlacementError() telling why.
    virtual SoundHandle PlaceSound(const SoundHandle& track, int startMs, const SoundHandle& sound);
    PlacementError LastPlacementError() const { return lastPlacementError_; }

  protected:
    void releaseList() { list_.clear(); }

  private:
    std::vector<SoundHandle> list_;
    PlacementError lastPlacementError_ = PlacementError::None;
};

} // namespace vokarin
