#include "devices/full_screen_display.h"

#include "devices/compositor.h"
#include "devices/display_message.h"

#include <SDL.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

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

// The presenter: a thread that owns the renderer of the window and shows
// the page it is asked for. Requests are numbered; `presented` catches up
// with `requested` when the swap of the latest one has completed.
class Presenter {
  public:
    Presenter(SDL_Window* window, int width, int height, const Bitmap (&pages)[2],
              std::mutex& visibleMutex, Clock& clock)
        : window_(window), width_(width), height_(height), pages_(pages),
          visibleMutex_(visibleMutex), clock_(clock) {}

    ~Presenter() { stop(); }

    // Starts the thread and waits until it has made its renderer.
    bool start() {
        thread_ = std::thread([this] { run(); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
        return ready_;
    }

    void stop() {
        if (!thread_.joinable()) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    bool busy() const {
        std::lock_guard lock(mutex_);
        return requested_ != presented_;
    }

    // A request to show `page`; a flip counts as the next flip.
    void request(int page, bool isFlip) {
        {
            std::lock_guard lock(mutex_);
            page_ = page;
            ++requested_;
            if (isFlip) {
                ++flipsRequested_;
            }
        }
        changed_.notify_all();
    }

    FlipCompletion lastFlip() const {
        std::lock_guard lock(mutex_);
        return lastFlip_;
    }

    void waitUntilPresented() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return requested_ == presented_ || !ready_; });
    }

  private:
    void run() {
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        SDL_Texture* texture = nullptr;
        if (renderer != nullptr) {
            SDL_RenderSetLogicalSize(renderer, width_, height_);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, width_, height_);
        }
        {
            std::lock_guard lock(mutex_);
            started_ = true;
            ready_ = texture != nullptr;
        }
        changed_.notify_all();
        if (texture != nullptr) {
            presentLoop(renderer, texture);
            SDL_DestroyTexture(texture);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
    }

    void presentLoop(SDL_Renderer* renderer, SDL_Texture* texture) {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return stopping_ || requested_ != presented_; });
            if (stopping_) {
                return;
            }
            const uint64_t request = requested_;
            const uint64_t flip = flipsRequested_;
            const int page = page_;
            lock.unlock();
            {
                std::lock_guard pageLock(visibleMutex_);
                SDL_UpdateTexture(texture, nullptr, pages_[page].data(), pages_[page].pitch());
            }
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            const int64_t completed = clock_.nowMicroseconds();
            lock.lock();
            presented_ = request;
            if (flip != lastFlip_.flip) {
                lastFlip_ = FlipCompletion{flip, completed};
            }
            changed_.notify_all();
        }
    }

    SDL_Window* window_;
    int width_;
    int height_;
    const Bitmap (&pages_)[2];
    std::mutex& visibleMutex_;
    Clock& clock_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool ready_ = false;
    bool stopping_ = false;
    uint64_t requested_ = 0;
    uint64_t presented_ = 0;
    uint64_t flipsRequested_ = 0;
    int page_ = 0;
    FlipCompletion lastFlip_;
};

struct CFullScreenDisplay::State {
    explicit State(Clock& c) : clock(c) {}

    bool hasPages() const { return presenter != nullptr; }
    Bitmap& visiblePage() { return pages[visible]; }
    Bitmap& hiddenPage() { return pages[1 - visible]; }
    const Bitmap& hiddenPage() const { return pages[1 - visible]; }

    // Shows the visible page again after drawing into it.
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
    close();
}

OpenResult CFullScreenDisplay::open() {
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

SetModeResult CFullScreenDisplay::setMode(int width, int height, int bits) {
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
    const auto mode = exactMode(width, height);
    const Uint32 flags =
        mode ? Uint32{SDL_WINDOW_FULLSCREEN} : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP};
    s.window = SDL_CreateWindow("Vokarin", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                height, flags | SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (s.window == nullptr) {
        s.window = SDL_CreateWindow("Vokarin", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    width, height, flags | SDL_WINDOW_SHOWN);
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
    s.presenter =
        std::make_unique<Presenter>(s.window, width, height, s.pages, s.visibleMutex, s.clock);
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
    s.refreshVisible();
    return SetModeResult::Ok;
}

void CFullScreenDisplay::close() {
    State& s = *state_;
    if (!s.open) {
        return;
    }
    s.dropPages();
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.open = false;
}

DrawResult CFullScreenDisplay::fillVisible(const Rect& rect, Colour colour) {
    State& s = *state_;
    if (!s.hasPages()) {
        return DrawResult::NoPage;
    }
    {
        std::lock_guard lock(s.visibleMutex);
        fillRect(s.visiblePage(), rect, colour);
    }
    s.refreshVisible();
    return DrawResult::Ok;
}

DrawResult CFullScreenDisplay::fillHidden(const Rect& rect, Colour colour) {
    if (!state_->hasPages()) {
        return DrawResult::NoPage;
    }
    fillRect(state_->hiddenPage(), rect, colour);
    return DrawResult::Ok;
}

DrawResult CFullScreenDisplay::drawToHidden(const Bitmap& bitmap, ImagePlacement placement,
                                            Colour fill) {
    if (!state_->hasPages()) {
        return DrawResult::NoPage;
    }
    placeOnPage(state_->hiddenPage(), bitmap, placement, fill);
    return DrawResult::Ok;
}

DrawResult CFullScreenDisplay::drawToVisible(const Bitmap& bitmap, ImagePlacement placement) {
    State& s = *state_;
    if (!s.hasPages()) {
        return DrawResult::NoPage;
    }
    {
        std::lock_guard lock(s.visibleMutex);
        placeOnPage(s.visiblePage(), bitmap, placement, std::nullopt);
    }
    s.refreshVisible();
    return DrawResult::Ok;
}

DrawResult CFullScreenDisplay::blitToHidden(const Bitmap& bitmap, int x, int y) {
    if (!state_->hasPages()) {
        return DrawResult::NoPage;
    }
    copyAll(state_->hiddenPage(), x, y, bitmap);
    return DrawResult::Ok;
}

CanFlipResult CFullScreenDisplay::canFlip() {
    if (!state_->hasPages()) {
        return CanFlipResult::NoPage;
    }
    return state_->presenter->busy() ? CanFlipResult::Pending : CanFlipResult::Yes;
}

FlipResult CFullScreenDisplay::flip() {
    State& s = *state_;
    if (!s.hasPages() || s.presenter->busy()) {
        return FlipResult::Refused;
    }
    s.visible = 1 - s.visible;
    s.presenter->request(s.visible, true);
    return FlipResult::Ok;
}

DrawResult CFullScreenDisplay::writeVisible(int x, int y, std::string_view text) {
    State& s = *state_;
    if (!s.hasPages()) {
        return DrawResult::NoPage;
    }
    bool written = false;
    {
        std::lock_guard lock(s.visibleMutex);
        written = s.messages.write(s.visiblePage(), x, y, text);
    }
    s.refreshVisible();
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
