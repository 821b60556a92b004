#include "devices/full_screen_display_presenter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <chrono>

namespace vokarin {

namespace {

// Where a W × H page goes in a window of the given size: as large as fits,
// aspect kept, centred.
SDL_Rect fitted(int pageWidth, int pageHeight, int windowWidth, int windowHeight) {
    // Compares the aspect ratios by cross-multiplying, in 64 bits so the products cannot overflow.
    // A 640 × 480 page in a 1280 × 1024 window gives 614400 <= 655360, so the full width is used:
    // height 960, bands of 32 above and below. In 1920 × 1080 the height limits instead: width
    // 1440, bands of 240 at the sides.
    if (int64_t{windowWidth} * pageHeight <= int64_t{windowHeight} * pageWidth) {
        const int height = static_cast<int>(int64_t{windowWidth} * pageHeight / pageWidth);
        return SDL_Rect{0, (windowHeight - height) / 2, windowWidth, height};
    }
    const int width = static_cast<int>(int64_t{windowHeight} * pageWidth / pageHeight);
    return SDL_Rect{(windowWidth - width) / 2, 0, width, windowHeight};
}

// The legacy OpenGL calls the presenter needs, looked up through SDL so that
// nothing links against a GL library.
struct Gl {
    void(APIENTRY* GenTextures)(GLsizei, GLuint*);
    void(APIENTRY* DeleteTextures)(GLsizei, const GLuint*);
    void(APIENTRY* BindTexture)(GLenum, GLuint);
    void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint);
    void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                               const void*);
    void(APIENTRY* TexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                  const void*);
    void(APIENTRY* PixelStorei)(GLenum, GLint);
    void(APIENTRY* Enable)(GLenum);
    void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(APIENTRY* Clear)(GLbitfield);
    void(APIENTRY* Begin)(GLenum);
    void(APIENTRY* End)();
    void(APIENTRY* TexCoord2f)(GLfloat, GLfloat);
    void(APIENTRY* Vertex2f)(GLfloat, GLfloat);
    void(APIENTRY* Finish)();
    GLenum(APIENTRY* GetError)();

    // Needs a current OpenGL context. One missing function makes the whole load fail, so no caller
    // has to test single pointers.
    bool load() {
        bool ok = true;
        const auto get = [&ok](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                SDL_GL_GetProcAddress(name));
            ok = ok && function != nullptr;
        };
        get(GenTextures, "glGenTextures");
        get(DeleteTextures, "glDeleteTextures");
        get(BindTexture, "glBindTexture");
        get(TexParameteri, "glTexParameteri");
        get(TexImage2D, "glTexImage2D");
        get(TexSubImage2D, "glTexSubImage2D");
        get(PixelStorei, "glPixelStorei");
        get(Enable, "glEnable");
        get(Viewport, "glViewport");
        get(ClearColor, "glClearColor");
        get(Clear, "glClear");
        get(Begin, "glBegin");
        get(End, "glEnd");
        get(TexCoord2f, "glTexCoord2f");
        get(Vertex2f, "glVertex2f");
        get(Finish, "glFinish");
        get(GetError, "glGetError");
        return ok;
    }
};

} // namespace

// One of two ways to the screen: an OpenGL context with a texture of the
// page's size, or the window surface of a driver without OpenGL (the dummy
// driver of the tests).
struct Presenter::Backend {
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    SDL_GLContext context = nullptr;
    Gl gl{};
    GLuint texture = 0;
    bool swapIntervalSet = false; // the driver took the request for refresh-locked swaps

    bool open(SDL_Window* w, int pageWidth, int pageHeight) {
        window = w;
        width = pageWidth;
        height = pageHeight;
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0) {
            context = SDL_GL_CreateContext(window);
        }
        // A context that cannot be set up is dropped here, and the window surface is tried in its
        // place. Deleting the context also releases a texture that openGl() had already made.
        if (context != nullptr && !openGl()) {
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        return context != nullptr || SDL_GetWindowSurface(window) != nullptr;
    }

    bool openGl() {
        if (!gl.load()) {
            return false;
        }
        // Swap at the refresh; adaptive vsync (-1) is not wanted, as a late
        // frame must not tear.
        swapIntervalSet = SDL_GL_SetSwapInterval(1) == 0;
        gl.GenTextures(1, &texture);
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        gl.Enable(GL_TEXTURE_2D);
        return gl.GetError() == GL_NO_ERROR;
    }

    void close() {
        if (context != nullptr) {
            gl.DeleteTextures(1, &texture);
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
    }

    // Takes the page's pixels (under the visible page's mutex).
    void upload(const Bitmap& page) {
        if (context != nullptr) {
            // No pitch is passed, so the page's rows must follow each other at exactly width * 4
            // bytes.
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA,
                             GL_UNSIGNED_INT_8_8_8_8_REV, page.data());
            return;
        }
        // Fetched anew for each upload, because SDL invalidates the window surface when the window
        // is resized.
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        // Wraps the page's memory without copying it. The blit only reads the source, which is why
        // the const_cast is acceptable, and freeing the surface leaves the pixels alone.
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(page.data()), width, height,
                                               32, page.pitch(), SDL_PIXELFORMAT_ARGB8888);
        if (screen != nullptr && source != nullptr) {
            SDL_FillRect(screen, nullptr, 0);
            SDL_Rect to = fitted(width, height, screen->w, screen->h);
            SDL_BlitScaled(source, nullptr, screen, &to);
        }
        SDL_FreeSurface(source);
    }

    // Shows what was uploaded; returns when the swap has completed.
    void show() {
        if (context == nullptr) {
            SDL_UpdateWindowSurface(window);
            return;
        }
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        gl.Viewport(0, 0, drawableWidth, drawableHeight);
        // The back buffer's content is undefined after a swap, so the black bands have to be
        // cleared again for each frame.
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        const SDL_Rect to = fitted(width, height, drawableWidth, drawableHeight);
        // OpenGL counts y from the bottom, fitted() from the top. With a drawable height of 1025,
        // to.y 32 and to.h 960, the viewport starts at 33.
        gl.Viewport(to.x, drawableHeight - to.y - to.h, to.w, to.h);
        gl.Begin(GL_QUADS);
        // The page's first row lies at texture coordinate 0 and is paired with y = 1, the top, so
        // the picture stands upright.
        gl.TexCoord2f(0, 0);
        gl.Vertex2f(-1, 1);
        gl.TexCoord2f(1, 0);
        gl.Vertex2f(1, 1);
        gl.TexCoord2f(1, 1);
        gl.Vertex2f(1, -1);
        gl.TexCoord2f(0, 1);
        gl.Vertex2f(-1, -1);
        gl.End();
        SDL_GL_SwapWindow(window);
        // The swap is queued; finishing waits until it has happened, so the
        // time stamp that follows is the time the page reached the screen.
        gl.Finish();
    }
};

Presenter::Presenter(SDL_Window* window, const Bitmap (&pages)[2], std::mutex& visibleMutex,
                     Clock& clock, int64_t refreshPeriodUs)
    : window_(window), pages_(pages), visibleMutex_(visibleMutex), clock_(clock),
      periodUs_(refreshPeriodUs) {}

Presenter::~Presenter() {
    stop();
}

bool Presenter::start() {
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    // started_ is set whether or not the backend opened, so this wait ends in both cases and
    // ready_ carries the result.
    changed_.wait(lock, [this] { return started_; });
    return ready_;
}

void Presenter::stop() {
    // Makes a second call harmless, such as the destructor's after an explicit stop().
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the change cannot slip in between the loop's test and its sleep
        // and lose the wake-up.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool Presenter::flipPending() const {
    std::lock_guard lock(mutex_);
    return flipsRequested_ != flipsPresented_;
}

void Presenter::request(int page, bool isFlip) {
    {
        std::lock_guard lock(mutex_);
        page_ = page;
        // A redraw of the visible page raises only this counter, so it does not make flipPending()
        // true.
        ++requested_;
        if (isFlip) {
            ++flipsRequested_;
        }
    }
    changed_.notify_all();
}

FlipCompletion Presenter::lastFlip() const {
    std::lock_guard lock(mutex_);
    return lastFlip_;
}

FlipPacing Presenter::pacing() const {
    std::lock_guard lock(mutex_);
    return FlipPacing{pacing_, periodUs_};
}

void Presenter::waitUntilPresented() {
    std::unique_lock lock(mutex_);
    // Without a backend nothing will ever be presented, so !ready_ ends the wait too.
    changed_.wait(lock, [this] { return requested_ == presented_ || !ready_; });
}

void Presenter::run() {
    Backend backend;
    const bool ready = backend.open(window_, pages_[0].width(), pages_[0].height());
    const SwapPacing pacing = ready ? choosePacing(backend) : SwapPacing::Unknown;
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        ready_ = ready;
        pacing_ = pacing;
        threadId_ = currentThreadId();
    }
    changed_.notify_all();
    if (ready) {
        presentLoop(backend);
    }
    backend.close();
}

// Swaps locked to the refresh take about a period each once the driver's
// queue is full; swaps that do not wait take a fraction of it. A few swaps of
// the (black) first page tell which this driver gives. The shortest of them
// decides: being preempted only lengthens a swap, so on a busy machine a
// driver that does not wait still shows one short swap among four.
SwapPacing Presenter::choosePacing(Backend& backend) {
    if (backend.context == nullptr || !backend.swapIntervalSet) {
        return SwapPacing::Paced;
    }
    constexpr size_t kSwaps = 6;
    constexpr size_t kJudged = 4; // the last swaps, after any queue has filled
    backend.upload(pages_[0]);
    std::array<int64_t, kSwaps + 1> stamps{};
    stamps[0] = clock_.nowMicroseconds();
    for (size_t i = 1; i <= kSwaps; ++i) {
        backend.show();
        stamps[i] = clock_.nowMicroseconds();
    }
    int64_t shortest = stamps[kSwaps] - stamps[kSwaps - 1];
    for (size_t i = kSwaps - kJudged + 1; i < kSwaps; ++i) {
        shortest = std::min(shortest, stamps[i] - stamps[i - 1]);
    }
    lastShownUs_ = stamps[kSwaps];
    return shortest >= periodUs_ / 2 ? SwapPacing::RefreshLocked : SwapPacing::Paced;
}

bool Presenter::waitForNextRefresh(std::unique_lock<std::mutex>& lock) {
    if (pacing_ != SwapPacing::Paced || lastShownUs_ < 0) {
        return !stopping_;
    }
    const int64_t next = lastShownUs_ + periodUs_;
    while (!stopping_) {
        const int64_t left = next - clock_.nowMicroseconds();
        if (left <= 0) {
            return true;
        }
        changed_.wait_for(lock, std::chrono::microseconds(left));
    }
    return false;
}

void Presenter::presentLoop(Backend& backend) {
    while (true) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || requested_ != presented_; });
            if (!waitForNextRefresh(lock)) {
                return;
            }
        }
        uint64_t request = 0;
        uint64_t flip = 0;
        {
            // Which page is visible is read under the page mutex, so a flip
            // cannot come between choosing the page and reading it.
            std::lock_guard pageLock(visibleMutex_);
            int page = 0;
            {
                std::lock_guard lock(mutex_);
                request = requested_;
                flip = flipsRequested_;
                page = page_;
            }
            backend.upload(pages_[page]);
        }
        backend.show();
        const int64_t completed = clock_.nowMicroseconds();
        {
            std::lock_guard lock(mutex_);
            presented_ = request;
            lastShownUs_ = completed;
            if (flip != flipsPresented_) {
                flipsPresented_ = flip;
                lastFlip_ = FlipCompletion{flip, completed};
            }
        }
        changed_.notify_all();
    }
}

} // namespace vokarin
