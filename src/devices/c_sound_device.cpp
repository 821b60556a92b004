/*
 * Plays one buffer at a time through an SDL output stream whose callback runs on the audio thread.
 * Play and Stop hand the buffer over under the device lock; fill then copies or resamples it
 * period by period, advances the position kept in the buffer, and clears active_ at its end, which
 * IsPlaying reports. Open must succeed before Play or Stop do anything. A stream with nothing to
 * play keeps running on zeros.
 */
#include "devices/c_sound_device.h"

#include "devices/sound_device_load.h"
#include "platform/cp1251.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace vokarin {

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kPeriodFrames = 256;
constexpr int kSilenceFrames = 4410;         // 100 ms
constexpr uint32_t kSilenceTimeoutMs = 2000; // an output that never asks for data

void audioCallback(void* device, Uint8* stream, int length) {
    // SDL counts bytes and a stereo 16-bit frame has 4, so a period of 1024 bytes is 256 frames.
    static_cast<CSoundDevice*>(device)->fill(reinterpret_cast<int16_t*>(stream), length / 4);
}

// fill reads two 16-bit samples per frame without checking. A rate of 0 would give it a step of 0
// and a buffer that never ends.
bool isStereo16(const WaveFormat& format) {
    return format.formatTag == kWaveFormatPcm && format.channels == 2 &&
           format.bitsPerSample == 16 && format.samplesPerSec > 0;
}

// The output systems this SDL can use, as SDL_AUDIODRIVER names them.
std::string audioDriverNames(const char* separator) {
    std::string names;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        if (i > 0)
            names += separator;
        names += SDL_GetAudioDriver(i);
    }
    return names;
}

// The output system SDL used, or the ones it tried when none started.
std::string audioDriverTried() {
    if (const char* current = SDL_GetCurrentAudioDriver())
        return current;
    if (const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER); chosen && *chosen)
        return chosen;
    return audioDriverNames(", ");
}

// Keeps the callback out for the lifetime of the object, on each way out of the scope.
class DeviceLock {
  public:
    explicit DeviceLock(uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    uint32_t device_;
};

} // namespace

bool CSoundDevice::failOpen(const char* cause) {
    openFailure_ = utf8ToCp1251("Audio system tried: " + audioDriverTried() + " (" + cause +
                                ").\nAnother audio system is chosen with SDL_AUDIODRIVER=" +
                                audioDriverNames("|") + " (dummy: no sound).");
    return false;
}

bool CSoundDevice::Open() {
    Close();
    openFailure_.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return failOpen(SDL_GetError());
    SDL_AudioSpec wanted{};
    wanted.freq = kDeviceRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = kPeriodFrames;
    wanted.callback = audioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        // Comes before the audio system is shut down, while SDL can still name the current driver
        // and its error.
        failOpen(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    periodFrames_ = obtained.samples;
    // SDL opens a device paused; the callback does not run before this call.
    SDL_PauseAudioDevice(device_, 0);
    if (!playSilence()) {
        failOpen("the output does not ask for sound");
        Close();
        return false;
    }
    return true;
}

// Waits until the callback has consumed the whole buffer, which also proves that the output asks
// for data. After a timeout the buffer is still current; Open then calls Close, which stops it.
bool CSoundDevice::playSilence() {
    auto silence =
        std::make_shared<SoundBuffer>(deviceFormat(), std::vector<uint8_t>(kSilenceFrames * 4, 0));
    if (!Play(silence))
        return false;
    const uint32_t deadline = SDL_GetTicks() + kSilenceTimeoutMs;
    while (IsPlaying()) {
        // Compares by signed difference, so a wrap of the millisecond counter does no harm.
        if (SDL_TICKS_PASSED(SDL_GetTicks(), deadline))
            return false;
        SDL_Delay(1);
    }
    Stop();
    return true;
}

void CSoundDevice::Close() {
    if (!isOpen())
        return;
    Stop();
    releaseList();
    SDL_CloseAudioDevice(device_);
    // Marks the device closed, so that a further Close, such as the destructor's, returns at once.
    device_ = 0;
    periodFrames_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundHandle CSoundDevice::LoadWave(const std::string& path) {
    return loadSoundFile(path);
}

bool CSoundDevice::Play(const SoundHandle& buffer) {
    if (!isOpen())
        return false;
    // Rewinds the previous buffer, so playing the same one again starts at its beginning. It comes
    // before the format check: a refused buffer also ends the current sound.
    Stop();
    if (!buffer || !isStereo16(buffer->format()))
        return false;
    // The shared handle is taken before the callback gets the raw pointer, so the buffer cannot be
    // freed while it is read.
    current_ = buffer;
    DeviceLock lock(device_);
    playing_ = buffer.get();
    fraction_ = 0;
    // Play only requests the start; fill notes the time when the callback first reaches the
    // buffer.
    startPending_ = true;
    startedAt_.store(0, std::memory_order_release);
    active_.store(true, std::memory_order_release);
    return true;
}

bool CSoundDevice::Stop() {
    if (!isOpen())
        return false;
    {
        // Once this scope ends the callback no longer holds the buffer, so its position can be
        // reset and the handle released without the lock.
        DeviceLock lock(device_);
        active_.store(false, std::memory_order_release);
        playing_ = nullptr;
    }
    if (current_)
        current_->setPosition(0);
    current_.reset();
    return true;
}

bool CSoundDevice::IsPlaying() {
    return current_ && active_.load(std::memory_order_acquire);
}

void CSoundDevice::fill(int16_t* out, int frames) {
    if (callbackThread_.load(std::memory_order_relaxed) == 0)
        callbackThread_.store(currentThreadId(), std::memory_order_relaxed);
    SoundBuffer* buffer = playing_;
    int done = 0;
    if (buffer && active_.load(std::memory_order_acquire)) {
        if (startPending_) {
            startPending_ = false;
            startedAt_.store(clock_.nowMicroseconds(), std::memory_order_release);
        }
        const auto* source = reinterpret_cast<const int16_t*>(buffer->data());
        const size_t total = buffer->size() / 4;
        size_t position = buffer->position() / 4;
        const uint32_t rate = buffer->format().samplesPerSec;
        if (rate == kDeviceRate) {
            // Limiting the position to the total keeps the unsigned subtraction from wrapping.
            done = static_cast<int>(std::min<size_t>(frames, total - std::min(position, total)));
            std::memcpy(out, source + 2 * position, static_cast<size_t>(done) * 4);
            position += static_cast<size_t>(done);
        } else {
            // Linear interpolation between neighbouring frames.
            const uint64_t step = (static_cast<uint64_t>(rate) << 32) / kDeviceRate;
            // fraction_ carries over between periods, so the resampling has no break at their
            // borders. At 22050 Hz the step is half a frame: each source frame serves two output
            // frames, with weights 0 and 32768.
            for (; done < frames && position < total; ++done) {
                // The last frame has no successor and is blended with itself.
                const size_t next = position + 1 < total ? position + 1 : position;
                const int64_t weight = static_cast<int64_t>(fraction_ >> 16); // 0..65535
                for (int c = 0; c < 2; ++c) {
                    const int64_t a = source[2 * position + c];
                    const int64_t b = source[2 * next + c];
                    // Samples 100 and 200 with weight 32768 give 150.
                    out[2 * done + c] = static_cast<int16_t>(a + ((b - a) * weight >> 16));
                }
                fraction_ += step;
                // Whole frames move from the upper 32 bits into the position; the rest stays as
                // the fraction.
                position += static_cast<size_t>(fraction_ >> 32);
                fraction_ &= 0xFFFFFFFFu;
            }
        }
        // A step above one frame can pass the end, so the stored position is limited to the
        // buffer's size.
        buffer->setPosition(std::min(position, total) * 4);
        if (position >= total)
            active_.store(false, std::memory_order_release);
    }
    // Silences what the buffer did not fill, or the whole period when nothing plays.
    std::memset(out + 2 * done, 0, static_cast<size_t>(frames - done) * 4);
}

} // namespace vokarin
