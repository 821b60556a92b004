// The presenter of the full-screen display: a thread that owns the window's
// OpenGL context (or, where the video driver has none, its window surface)
// and shows the page it is asked for, scaled to the window with the aspect
// kept. Requests are numbered; a flip is pending from its request until its
// swap has completed (swap with vsync, then glFinish, then the time stamp).
#pragma once

#include "devices/bitmap.h"
#include "devices/display.h"
#include "platform/clock.h"

#include <condition_variable>
#include <mutex>
#include <thread>

struct SDL_Window;

namespace vokarin {

class Presenter {
  public:
    // `visibleMutex` is held by the caller while it writes the visible page
    // and while it makes a request; the presenter holds it while it reads a
    // page.
    Presenter(SDL_Window* window, const Bitmap (&pages)[2], std::mutex& visibleMutex, Clock& clock);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Starts the thread; false when it could make neither a GL context nor a
    // window surface.
    bool start();
    void stop();

    bool flipPending() const;
    // Show `page` (caller holds the visible mutex); a flip counts as the
    // next flip.
    void request(int page, bool isFlip);
    FlipCompletion lastFlip() const;
    void waitUntilPresented();

  private:
    struct Backend;
    void run();
    void presentLoop(Backend& backend);

    SDL_Window* window_;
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
    uint64_t flipsPresented_ = 0;
    int page_ = 0;
    FlipCompletion lastFlip_;
};

} // namespace vokarin
