#include "devices/full_screen_display.h"

#include "devices/full_screen_display_presenter.h"

#include <SDL.h>

#include <mutex>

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

// A window over the whole first display: in the mode when it is offered,
// else on the desktop at the desktop's size, so that it covers the screen
// even where no window manager enlarges it.
SDL_Window* makeWindow(int width, int height) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const auto mode = exactMode(width, height);
    SDL_Rect bounds{0, 0, width, height};
    SDL_GetDisplayBounds(0, &bounds);
    const Uint32 flags =
        (mode ? Uint32{SDL_WINDOW_FULLSCREEN} : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP}) |
        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
    const int windowWidth = mode ? width : bounds.w;
    const int windowHeight = mode ? height : bounds.h;
    SDL_Window* window = SDL_CreateWindow("Vokarin", bounds.x, bounds.y, windowWidth, windowHeight,
                                          flags | SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        window = SDL_CreateWindow("Vokarin", bounds.x, bounds.y, windowWidth, windowHeight, flags);
    }
    if (window != nullptr && mode) {
        SDL_SetWindowDisplayMode(window, &*mode);
    }
    return window;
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
};

CFullScreenDisplay::CFullScreenDisplay(Clock& clock) : state_(std::make_unique<State>(clock)) {}

CFullScreenDisplay::~CFullScreenDisplay() {
    Close();
}

OpenResult CFullScreenDisplay::Open() {
    if (state_->open) {
        return OpenResult::Ok;
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return OpenResult::NotCreated;
    }
    state_->open = true;
    return OpenResult::Ok;
}

void CFullScreenDisplay::closeWindow() {
    State& s = *state_;
    s.presenter.reset();
    dropPages();
    if (s.window != nullptr) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    s.refreshRate = 0;
}

SetModeResult CFullScreenDisplay::SetMode(int width, int height, int bits) {
    State& s = *state_;
    if (!s.open) {
        return SetModeResult::NotOpen;
    }
    closeWindow();
    s.bits = bits;
    if (!isSupportedDepth(bits) || width < 1 || height < 1 || width > Bitmap::kMaxSide ||
        height > Bitmap::kMaxSide) {
        return SetModeResult::ModeRefused;
    }
    s.window = makeWindow(width, height);
    if (s.window == nullptr) {
        return SetModeResult::ModeRefused;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_PumpEvents();

    if (const SetModeResult made = makePages(width, height); made != SetModeResult::Ok) {
        closeWindow();
        return made;
    }
    s.presenter = std::make_unique<Presenter>(s.window, pages_, s.visibleMutex, s.clock);
    if (!s.presenter->start()) {
        closeWindow();
        return SetModeResult::PagesNotCreated;
    }
    SDL_DisplayMode inForce;
    if (SDL_GetWindowDisplayMode(s.window, &inForce) != 0) {
        closeWindow();
        return SetModeResult::ModeDescriptionUnreadable;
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
    closeWindow();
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

void CFullScreenDisplay::waitUntilPresented() {
    if (state_->presenter) {
        state_->presenter->waitUntilPresented();
    }
}

} // namespace vokarin
