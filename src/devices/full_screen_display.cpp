#include "devices/full_screen_display.h"

#include "devices/full_screen_display_presenter.h"

#include "platform/cp1251.h"

#include <SDL.h>

#include <mutex>
#include <string>
#include <string_view>
#include <strings.h>

namespace vokarin {

namespace {

// The display mode of the first display with exactly width × height, the
// highest refresh rate first (SDL lists modes in that order).
std::optional<SDL_DisplayMode> exactMode(int width, int height) {
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height) {
            return mode;
        }
    }
    return std::nullopt;
}

// The stimulus window: borderless over the whole first display, on the
// desktop at the desktop's size until a mode is set, so that it covers the
// screen even where no window manager enlarges it.
SDL_Window* makeWindow() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &bounds);
    const Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow("Vokarin", bounds.x, bounds.y, bounds.w, bounds.h,
                                          flags | SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        window = SDL_CreateWindow("Vokarin", bounds.x, bounds.y, bounds.w, bounds.h, flags);
    }
    return window;
}

// Puts the window into width × height when the display offers that mode,
// else full screen on the desktop (the presenter then scales the pages).
bool applyMode(SDL_Window* window, int width, int height) {
    if (const auto mode = exactMode(width, height)) {
        return SDL_SetWindowDisplayMode(window, &*mode) == 0 &&
               SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
    }
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

// Whether SDL's video driver in use shows nothing on a screen and was not
// asked for by name in SDL_VIDEODRIVER (SDL falls back to such a driver by
// itself when it finds no display).
bool screenlessDriverNotChosen() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr) {
        return false;
    }
    if (strcasecmp(current, "dummy") != 0 && strcasecmp(current, "offscreen") != 0) {
        return false;
    }
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view names = chosen != nullptr ? chosen : "";
    while (!names.empty()) {
        const size_t comma = names.find(',');
        const std::string name(names.substr(0, comma));
        if (strcasecmp(name.c_str(), current) == 0) {
            return false;
        }
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
    return true;
}

std::string noDisplayText(const std::string& cause) {
    return utf8ToCp1251("There is no display to show the stimuli on (" + cause +
                        "). Run on a screen (DISPLAY), or set SDL_VIDEODRIVER=dummy or "
                        "offscreen to run without one.");
}

// One refresh of a mode of `hz` in µs; 10 ms when the rate is not known.
int64_t refreshPeriodUs(int hz) {
    constexpr int64_t kUnknownRefreshPeriodUs = 10'000;
    return hz > 0 ? 1'000'000 / hz : kUnknownRefreshPeriodUs;
}

} // namespace

struct CFullScreenDisplay::State {
    explicit State(Clock& c) : clock(c) {}

    Clock& clock;
    bool open = false;
    SDL_Window* window = nullptr;
    int bits = 0;
    int refreshRate = 0;
    // Held while the visible page is written and while the presenter reads
    // it; the hidden page belongs to the drawing thread alone.
    std::mutex visibleMutex;
    std::unique_ptr<Presenter> presenter;
    std::string openFailure;
};

int desktopRefreshRate() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 0;
    SDL_DisplayMode mode;
    const int rate = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rate;
}

CFullScreenDisplay::CFullScreenDisplay(Clock& clock) : state_(std::make_unique<State>(clock)) {}

CFullScreenDisplay::~CFullScreenDisplay() {
    Close();
}

OpenResult CFullScreenDisplay::Open() {
    State& s = *state_;
    if (s.open) {
        return OpenResult::Ok;
    }
    s.openFailure.clear();
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s.openFailure = noDisplayText(SDL_GetError());
        return OpenResult::NotCreated;
    }
    if (screenlessDriverNotChosen()) {
        s.openFailure = noDisplayText(std::string("SDL would fall back to its ") +
                                      SDL_GetCurrentVideoDriver() + " driver");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return OpenResult::NotCreated;
    }
    s.window = makeWindow();
    if (s.window == nullptr) {
        s.openFailure = utf8ToCp1251(std::string("The stimulus window cannot be made (") +
                                     SDL_GetError() + ").");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return OpenResult::NotCreated;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_PumpEvents();
    s.open = true;
    return OpenResult::Ok;
}

std::string CFullScreenDisplay::openFailure() const {
    return state_->openFailure;
}

SDL_Window* CFullScreenDisplay::window() const {
    return state_->window;
}

void CFullScreenDisplay::dropMode() {
    State& s = *state_;
    s.presenter.reset();
    dropPages();
    s.refreshRate = 0;
}

SetModeResult CFullScreenDisplay::SetMode(int width, int height, int bits) {
    State& s = *state_;
    if (!s.open) {
        return SetModeResult::NotOpen;
    }
    dropMode();
    s.bits = bits;
    if (!isSupportedDepth(bits) || width < 1 || height < 1 || width > Bitmap::kMaxSide ||
        height > Bitmap::kMaxSide) {
        return SetModeResult::ModeRefused;
    }
    if (!applyMode(s.window, width, height)) {
        return SetModeResult::ModeRefused;
    }
    SDL_PumpEvents();

    if (const SetModeResult made = makePages(width, height); made != SetModeResult::Ok) {
        dropMode();
        return made;
    }
    SDL_DisplayMode inForce;
    if (SDL_GetWindowDisplayMode(s.window, &inForce) != 0) {
        dropMode();
        return SetModeResult::ModeDescriptionUnreadable;
    }
    s.presenter = std::make_unique<Presenter>(s.window, pages_, s.visibleMutex, s.clock,
                                              refreshPeriodUs(inForce.refresh_rate));
    if (!s.presenter->start()) {
        dropMode();
        return SetModeResult::PagesNotCreated;
    }
    s.refreshRate = inForce.refresh_rate;
    std::lock_guard lock(s.visibleMutex);
    s.presenter->request(visible_, false);
    return SetModeResult::Ok;
}

void CFullScreenDisplay::Close() {
    State& s = *state_;
    if (!s.open) {
        return;
    }
    dropMode();
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.open = false;
}

void CFullScreenDisplay::beginVisibleDrawing() {
    state_->visibleMutex.lock();
}

void CFullScreenDisplay::endVisibleDrawing() {
    state_->presenter->request(visible_, false);
    state_->visibleMutex.unlock();
}

CanFlipResult CFullScreenDisplay::CanFlip() {
    if (!hasPages()) {
        return CanFlipResult::NoPage;
    }
    return state_->presenter->flipPending() ? CanFlipResult::Pending : CanFlipResult::Yes;
}

FlipResult CFullScreenDisplay::Flip() {
    State& s = *state_;
    if (!hasPages() || s.presenter->flipPending()) {
        return FlipResult::Refused;
    }
    // Waits only while the presenter copies the visible page after a
    // drawing into it, never for a swap.
    std::lock_guard lock(s.visibleMutex);
    visible_ = 1 - visible_;
    s.presenter->request(visible_, true);
    return FlipResult::Ok;
}

int CFullScreenDisplay::refreshRate() const {
    return state_->refreshRate;
}
int CFullScreenDisplay::requestedBits() const {
    return state_->bits;
}

FlipCompletion CFullScreenDisplay::lastFlipCompletion() const {
    return state_->presenter ? state_->presenter->lastFlip() : FlipCompletion{};
}

FlipPacing CFullScreenDisplay::flipPacing() const {
    return state_->presenter ? state_->presenter->pacing() : FlipPacing{};
}

ThreadId CFullScreenDisplay::eventThread() const {
    return state_->presenter ? state_->presenter->thread() : 0;
}

void CFullScreenDisplay::waitUntilPresented() {
    if (state_->presenter) {
        state_->presenter->waitUntilPresented();
    }
}

} // namespace vokarin
