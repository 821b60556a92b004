// The sound device on SDL2 audio. Open starts an output stream (44 100 Hz,
// 16-bit stereo, a period of 256 frames) that runs until Close, and plays
// 100 ms of silence through it once, so that the first stimulus does not pay
// for starting the output path. The audio callback plays the current buffer
// from its position; a buffer at another rate is resampled on the way.
//
// Hand-over to the callback: Play and Stop change what the callback plays
// while holding SDL's device lock, which the callback holds only while it
// copies one period; the callback never allocates.
#pragma once

#include "devices/sound_device.h"
#include "platform/clock.h"

#include <atomic>
#include <cstdint>

namespace vokarin {

class CSoundDevice final : public SoundDevice {
  public:
    CSoundDevice() = default;
    ~CSoundDevice() override { Close(); }
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    bool Open() override;
    void Close() override;
    SoundHandle LoadWave(const std::string& path) override;
    // Plays 16-bit stereo PCM buffers; false for any other format.
    bool Play(const SoundHandle& buffer) override;
    bool Stop() override;
    bool IsPlaying() override;
    std::string openFailure() const override { return openFailure_; }
    // The audio thread that runs the callback, once it has run.
    ThreadId eventThread() const override {
        return callbackThread_.load(std::memory_order_relaxed);
    }

    // Frames the output asks for at a time.
    int periodFrames() const { return periodFrames_; }
    // Monotonic microseconds at which the callback began to play the buffer
    // started last; 0 until it has. For measuring start latency.
    int64_t lastStartMicroseconds() const { return startedAt_.load(std::memory_order_acquire); }

    // Fills `frames` stereo frames for the output; called on the audio thread.
    void fill(int16_t* out, int frames);

  private:
    bool isOpen() const { return device_ != 0; }
    bool playSilence();
    // Notes why Open failed (what SDL says) and returns false.
    bool failOpen(const char* cause);

    uint32_t device_ = 0;
    int periodFrames_ = 0;
    SoundHandle current_; // keeps the playing buffer alive
    // What the callback reads; changed only under the device lock.
    SoundBuffer* playing_ = nullptr;
    uint64_t fraction_ = 0; // 32.32 fraction of a frame, for other rates
    bool startPending_ = false;
    std::atomic<bool> active_{false};
    std::atomic<int64_t> startedAt_{0};
    std::atomic<ThreadId> callbackThread_{0};
    MonotonicClock clock_;
    std::string openFailure_;
};

} // namespace vokarin
