#include "devices/full_screen_display.h"

#include "devices/compositor.h"
#include "devices/display_message.h"
#include "devices/full_screen_display_presenter.h"

#include <SDL.h>

#include <cstring>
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

} // namespace

struct CFullScreenDisplay::State {
    explicit State(Clock& c) : clock(c) {}

    bool hasPages() const { return presenter != nullptr; }
    Bitmap& visiblePage() { return pages[visible]; }
    Bitmap& hiddenPage() { return pages[1 - visible]; }
    const Bitmap& hiddenPage() const { return pages[1 - visible]; }

    // Shows the visible page again after drawing into it; called with the
    // visible page's mutex held.
    void refreshVisible() { presenter->request(visible, false); }

    void dropPages() {
        presenter.reset();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        pages[0] = Bitmap();
        pages[1] = Bitmap();
        width = height = refreshRate = 0;
        visible = 0;
    }

    Clock& clock;
    bool open = false;
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    int bits = 0;
    int refreshRate = 0;
    Bitmap pages[2];
    int visible = 0;
    // Held while the visible page is written and while the presenter reads
    // it; the hidden page belongs to the caller alone.
    std::mutex visibleMutex;
    std::unique_ptr<Presenter> presenter;
    MessageWriter messages;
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

SetModeResult CFullScreenDisplay::SetMode(int width, int height, int bits) {
    State& s = *state_;
    if (!s.open) {
        return SetModeResult::NotOpen;
    }
    s.dropPages();
    s.bits = bits;
    if (!isSupportedDepth(bits) || width < 1 || height < 1 || width > Bitmap::kMaxSide ||
        height > Bitmap::kMaxSide) {
        return SetModeResult::ModeRefused;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window is made over the whole display from the start, so that it
    // covers the screen even where no window manager enlarges it.
    const auto mode = exactMode(width, height);
    SDL_Rect bounds{0, 0, width, height};
    SDL_GetDisplayBounds(0, &bounds);
    const Uint32 flags =
        (mode ? Uint32{SDL_WINDOW_FULLSCREEN} : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP}) |
        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
    const int windowWidth = mode ? width : bounds.w;
    const int windowHeight = mode ? height : bounds.h;
    s.window = SDL_CreateWindow("Vokarin", bounds.x, bounds.y, windowWidth, windowHeight,
                                flags | SDL_WINDOW_OPENGL);
    if (s.window == nullptr) {
        s.window =
            SDL_CreateWindow("Vokarin", bounds.x, bounds.y, windowWidth, windowHeight, flags);
    }
    if (s.window == nullptr) {
        return SetModeResult::ModeRefused;
    }
    if (mode) {
        SDL_SetWindowDisplayMode(s.window, &*mode);
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_PumpEvents();

    auto visible = Bitmap::make(width, height, kBlack);
    if (!visible) {
        s.dropPages();
        return SetModeResult::PagesNotCreated;
    }
    auto hidden = Bitmap::make(width, height, kBlack);
    if (!hidden) {
        s.dropPages();
        return SetModeResult::HiddenPageUnavailable;
    }
    s.pages[0] = std::move(*visible);
    s.pages[1] = std::move(*hidden);
    s.presenter = std::make_unique<Presenter>(s.window, s.pages, s.visibleMutex, s.clock);
    if (!s.presenter->start()) {
        s.dropPages();
        return SetModeResult::PagesNotCreated;
    }
    SDL_DisplayMode inForce;
    if (SDL_GetWindowDisplayMode(s.window, &inForce) != 0) {
        s.dropPages();
        return SetModeResult::ModeDescriptionUnreadable;
    }
    s.width = width;
    s.height = height;
    s.refreshRate = inForce.refresh_rate;
    std::lock_guard lock(s.visibleMutex);
    s.refreshVisible();
    return SetModeResult::Ok;
}

void CFullScreenDisplay::Close() {
    State& s = *state_;
    if (!s.open) {
        return;
    }
    s.dropPages();
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.open = false;
}

DrawResult CFullScreenDisplay::FillVisible(const Rect& rect, Colour colour) {
    State& s = *state_;
    if (!s.hasPages()) {
        return DrawResult::NoPage;
    }
    {
        std::lock_guard lock(s.visibleMutex);
        fillRect(s.visiblePage(), rect, colour);
        s.refreshVisible();
    }
    return DrawResult::Ok;
}

DrawResult CFullScreenDisplay::FillHidden(const Rect& rect, Colour colour) {
    if (!state_->hasPages()) {
        return DrawResult::NoPage;
    }
    fillRect(state_->hiddenPage(), rect, colour);
    return DrawResult::Ok;
}

DrawResult CFullScreenDisplay::DrawToHidden(const Bitmap& bitmap, ImagePlacement placement,
                                            Colour fill) {
    if (!state_->hasPages()) {
        return DrawResult::NoPage;
    }
    placeOnPage(state_->hiddenPage(), bitmap, placement, fill);
    return DrawResult::Ok;
}

DrawResult CFullScreenDisplay::DrawToVisible(const Bitmap& bitmap, ImagePlacement placement) {
    State& s = *state_;
    if (!s.hasPages()) {
        return DrawResult::NoPage;
    }
    {
        std::lock_guard lock(s.visibleMutex);
        placeOnPage(s.visiblePage(), bitmap, placement, std::nullopt);
        s.refreshVisible();
    }
    return DrawResult::Ok;
}

DrawResult CFullScreenDisplay::BlitToHidden(const Bitmap& bitmap, int x, int y) {
    if (!state_->hasPages()) {
        return DrawResult::NoPage;
    }
    copyAll(state_->hiddenPage(), x, y, bitmap);
    return DrawResult::Ok;
}

CanFlipResult CFullScreenDisplay::CanFlip() {
    if (!state_->hasPages()) {
        return CanFlipResult::NoPage;
    }
    return state_->presenter->flipPending() ? CanFlipResult::Pending : CanFlipResult::Yes;
}

FlipResult CFullScreenDisplay::Flip() {
    State& s = *state_;
    if (!s.hasPages() || s.presenter->flipPending()) {
        return FlipResult::Refused;
    }
    // Waits only while the presenter copies the visible page after a
    // drawing into it, never for a swap.
    std::lock_guard lock(s.visibleMutex);
    s.visible = 1 - s.visible;
    s.presenter->request(s.visible, true);
    return FlipResult::Ok;
}

DrawResult CFullScreenDisplay::WriteVisible(int x, int y, std::string_view text) {
    State& s = *state_;
    if (!s.hasPages()) {
        return DrawResult::NoPage;
    }
    bool written = false;
    {
        std::lock_guard lock(s.visibleMutex);
        written = s.messages.write(s.visiblePage(), x, y, text);
        s.refreshVisible();
    }
    return written ? DrawResult::Ok : DrawResult::ContextUnavailable;
}

int CFullScreenDisplay::width() const {
    return state_->width;
}
int CFullScreenDisplay::height() const {
    return state_->height;
}
int CFullScreenDisplay::refreshRate() const {
    return state_->refreshRate;
}
int CFullScreenDisplay::requestedBits() const {
    return state_->bits;
}
const Bitmap& CFullScreenDisplay::hiddenPage() const {
    return state_->hiddenPage();
}

FlipCompletion CFullScreenDisplay::lastFlipCompletion() const {
    return state_->hasPages() ? state_->presenter->lastFlip() : FlipCompletion{};
}

void CFullScreenDisplay::waitUntilPresented() {
    if (state_->hasPages()) {
        state_->presenter->waitUntilPresented();
    }
}

} // namespace vokarin
