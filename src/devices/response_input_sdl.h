// Keyboard and mouse of the stimulus window, read through SDL's immediate
// state (events pumped, then the key and button state read) and reported as
// ResponseInput event codes.
#pragma once

#include "devices/response_input.h"
#include "platform/clock.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct SDL_Window;

namespace vokarin {

class CResponseInput final : public ResponseInput {
  public:
    // `window` is the stimulus window that takes the keyboard and the mouse.
    explicit CResponseInput(SDL_Window* window) : window_(window) {}
    ~CResponseInput() override { Close(); }
    CResponseInput(const CResponseInput&) = delete;
    CResponseInput& operator=(const CResponseInput&) = delete;

    // Starts SDL's video and events (CreateInput), gives the window the input
    // focus (KeyboardExclusive) and grabs the keyboard (KeyboardAcquire) and
    // the mouse (MouseAcquire). With a window system that has no focus or
    // grabs (SDL's dummy and offscreen drivers) those steps are skipped.
    InputOpenCode Open() override;
    // A key that went down (the lowest, when several did), else a mouse
    // button that went up (the lowest), else -1. Every other change since the
    // last poll is taken in silently; the mouse is read only when no key went
    // down, so a release seen with a key press is reported by the next poll.
    // Fetching the window system's events costs microseconds, so it happens
    // at most every kPumpIntervalUs; the polls between read the same state.
    // SDL's event queue is emptied at each fetch. Once a stop signal has come
    // (platform/stop_signal.h), every poll reports Escape.
    int Poll() override;

    static constexpr int64_t kPumpIntervalUs = 100;
    void Close() override;

  private:
    static constexpr size_t kKeyCount = 256;
    static constexpr size_t kButtonCount = 4;

    int pollKeyboard();
    int pollMouse();

    SDL_Window* window_;
    MonotonicClock clock_;
    int64_t lastPumpUs_ = 0;
    bool open_ = false;
    const uint8_t* sdlKeys_ = nullptr;
    // One byte per key code / button: nonzero (0x80) while down.
    std::array<uint8_t, kKeyCount> keys_{};
    std::array<uint8_t, kButtonCount> buttons_{};
};

} // namespace vokarin
