// The presenter of the full-screen display: a thread that owns the window's
// OpenGL context (or, where the video driver has none, its window surface)
// and shows the page it is asked for, scaled to the window with the aspect
// kept. Requests are numbered; a flip is pending from its request until its
// swap has completed (swap, then glFinish, then the time stamp).
//
// It asks the driver for swaps locked to the refresh (swap interval 1) and
// checks at start that a few swaps in a row do wait for it. Where the driver
// refuses the interval, accepts it without waiting, or has no OpenGL, the
// presenter paces itself: no swap begins sooner than one refresh period
// after the previous one completed, so pages are shown at least a period
// apart and a flip stays pending until its page could be shown.
#pragma once

#include "devices/bitmap.h"
#include "devices/display.h"
#include "platform/clock.h"
#include "platform/priority.h"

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
    // `refreshPeriodUs` is the mode's refresh period.
    Presenter(SDL_Window* window, const Bitmap (&pages)[2], std::mutex& visibleMutex, Clock& clock,
              int64_t refreshPeriodUs);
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
    // How swaps are paced (known once start has returned true).
    FlipPacing pacing() const;
    void waitUntilPresented();
    // The presenter's thread (known once start has returned).
    ThreadId thread() const { return threadId_; }

  private:
    struct Backend;
    void run();
    SwapPacing choosePacing(Backend& backend);
    void presentLoop(Backend& backend);
    // Waits (mutex_ held through `lock`) until a swap may begin; false when
    // the presenter is stopped meanwhile.
    bool waitForNextRefresh(std::unique_lock<std::mutex>& lock);

    SDL_Window* window_;
    const Bitmap (&pages_)[2];
    std::mutex& visibleMutex_;
    Clock& clock_;
    const int64_t periodUs_;
    std::thread thread_;
    ThreadId threadId_ = 0; // written before start returns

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
    SwapPacing pacing_ = SwapPacing::Unknown;
    int64_t lastShownUs_ = -1; // the last swap's completion; -1 before the first
};

} // namespace vokarin
