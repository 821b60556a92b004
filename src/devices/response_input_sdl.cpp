/*
 * Turns SDL's keyboard and mouse state into single event codes by comparing each reading with the
 * one remembered from before. Open takes focus and grabs and clears the remembered state; Poll
 * refreshes SDL's state when due, then asks the keyboard and, if that has no event, the mouse.
 * Close gives up the grabs and the SDL subsystems.
 */
#include "devices/response_input_sdl.h"

#include "devices/key_codes.h"
#include "platform/stop_signal.h"

#include <SDL.h>
#include <cstring>

namespace vokarin {
namespace {

constexpr uint8_t kDown = 0x80;
// How long Open waits for the window system to hand over focus and grabs.
constexpr Uint32 kTakeOverMs = 1000;

// Drivers without a window system: there is no focus to take and no grab.
bool windowSystemPresent() {
    // A null driver means that video is not initialised, which counts as no window system.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "offscreen") != 0;
}

// Tests the condition first, so one already met costs no delay. Events are pumped between tests
// because SDL learns of focus changes through them. The unsigned subtraction stays right when the
// tick counter wraps.
template <typename Condition> bool waitFor(Condition condition) {
    Uint32 start = SDL_GetTicks();
    while (!condition()) {
        if (SDL_GetTicks() - start > kTakeOverMs)
            return false;
        SDL_PumpEvents();
        SDL_Delay(1);
    }
    return true;
}

} // namespace

InputOpenCode CResponseInput::Open() {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return InputOpenCode::CreateInput;
    InputOpenCode code = InputOpenCode::Ok;
    // SDL owns this array and updates it in place when events are pumped, so pollKeyboard can
    // reread it without asking again.
    sdlKeys_ = SDL_GetKeyboardState(nullptr);
    if (sdlKeys_ == nullptr)
        code = InputOpenCode::CreateKeyboard;
    else if (window_ == nullptr)
        code = InputOpenCode::KeyboardExclusive;
    else if (windowSystemPresent()) {
        SDL_RaiseWindow(window_);
        // A refused focus request counts as failure only if the window does not already have the
        // focus.
        if (SDL_SetWindowInputFocus(window_) != 0 && SDL_GetKeyboardFocus() != window_)
            code = InputOpenCode::KeyboardExclusive;
        else if (!waitFor([this] { return SDL_GetKeyboardFocus() == window_; }))
            code = InputOpenCode::KeyboardExclusive;
        else {
            SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
            if (!waitFor([this] { return SDL_GetWindowKeyboardGrab(window_) == SDL_TRUE; }))
                code = InputOpenCode::KeyboardAcquire;
            else {
                SDL_SetWindowMouseGrab(window_, SDL_TRUE);
                if (!waitFor([this] { return SDL_GetWindowMouseGrab(window_) == SDL_TRUE; }))
                    code = InputOpenCode::MouseAcquire;
            }
        }
    }
    // open_ is still false at this point, so Close would return at once; the failure path has to
    // undo the grabs and the subsystem start itself.
    if (code != InputOpenCode::Ok) {
        if (window_ != nullptr) {
            SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
            SDL_SetWindowMouseGrab(window_, SDL_FALSE);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlKeys_ = nullptr;
        return code;
    }
    // Starting from all-up, a key already held during Open is reported as a press by the poll that
    // first sees it, while a held button is reported only on release.
    keys_.fill(0);
    buttons_.fill(0);
    // Backdated by one interval so that the first Poll pumps at once.
    lastPumpUs_ = clock_.nowMicroseconds() - kPumpIntervalUs;
    open_ = true;
    return InputOpenCode::Ok;
}

void CResponseInput::Close() {
    if (!open_)
        return;
    if (window_ != nullptr) {
        SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
        SDL_SetWindowMouseGrab(window_, SDL_FALSE);
    }
    // SDL counts subsystem starts, so this balances the one made in Open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlKeys_ = nullptr;
    open_ = false;
}

int CResponseInput::Poll() {
    if (!open_)
        return kNoInputEvent;
    if (stopRequested())
        return kEscapeEvent;
    int64_t now = clock_.nowMicroseconds();
    if (now - lastPumpUs_ >= kPumpIntervalUs) {
        SDL_PumpEvents();
        // Only the state is read: the queued events are dropped, so that the
        // queue cannot fill over a long period of slave mode.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        lastPumpUs_ = now;
    }
    int event = pollKeyboard();
    if (event != kNoInputEvent)
        return event;
    return pollMouse();
}

int CResponseInput::pollKeyboard() {
    std::array<uint8_t, kKeyCount> now{};
    for (const ScancodeKey& entry : scancodeKeyTable())
        if (sdlKeys_[entry.scancode] != 0)
            now[entry.key] = kDown;
    int wentDown = kNoInputEvent;
    bool changed = false;
    for (size_t key = 0; key < kKeyCount; ++key) {
        if (now[key] == keys_[key])
            continue;
        changed = true;
        // The scan runs upward and keeps the first new press. If 0x1C and 0x39 go down together,
        // 28 is returned; 0x39 is still stored in keys_, so it gives no event until released and
        // pressed again.
        if (keys_[key] == 0 && wentDown == kNoInputEvent)
            wentDown = static_cast<int>(key);
    }
    if (changed)
        keys_ = now;
    return wentDown;
}

int CResponseInput::pollMouse() {
    // Button order of the reported codes: left, right, middle, fourth.
    static constexpr Uint32 kMasks[kButtonCount] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK,
                                                    SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
    Uint32 state = SDL_GetMouseState(nullptr, nullptr);
    std::array<uint8_t, kButtonCount> now{};
    for (size_t button = 0; button < kButtonCount; ++button)
        now[button] = (state & kMasks[button]) != 0 ? kDown : 0;
    int wentUp = kNoInputEvent;
    // Only a change from down to up counts: the right button, index 1, held at the last reading
    // and now up gives 256 + 1 = 257.
    for (size_t button = 0; button < kButtonCount; ++button)
        if ((buttons_[button] & kDown) != 0 && now[button] != buttons_[button]) {
            wentUp = kMouseButtonEventBase + static_cast<int>(button);
            break;
        }
    // Stored after the comparison and for all buttons, so a second release in the same reading is
    // not reported later.
    buttons_ = now;
    return wentUp;
}

} // namespace vokarin
