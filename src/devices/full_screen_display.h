// The real stimulus screen: an SDL2 window over the whole monitor, made by
// Open and kept until Close (the input devices read it), in the requested
// mode when the display offers it, else full screen on the desktop with the
// pages scaled to fit (aspect kept, black bands). Open refuses SDL's
// screenless drivers (dummy, offscreen) unless SDL_VIDEODRIVER names them:
// a run nobody sees is no run.
//
// The two pages are bitmaps in memory; the runner draws into them on its own
// thread. A presenter thread owns the renderer (OpenGL where available) and
// shows the visible page: Flip() only hands it the page and returns, the
// presenter swaps at the next refresh (vsync, or its own pacing where the
// driver gives none: see flipPacing) and records when the swap completed.
// While a swap is pending CanFlip() says Pending and Flip() is refused, so a
// flip never queues behind an unfinished one.
#pragma once

#include "devices/display_paged.h"
#include "platform/clock.h"

#include <memory>

struct SDL_Window;

namespace vokarin {

// The refresh rate in Hz of the desktop that a stimulus window would cover
// (SDL's first display), 0 when SDL cannot tell or finds no display. For
// planning a run's timing without opening the screen.
int desktopRefreshRate();

class CFullScreenDisplay final : public PagedDisplay {
  public:
    // `clock` stamps the flip completions; it must be safe to read from the
    // presenter thread (the monotonic clock is).
    explicit CFullScreenDisplay(Clock& clock);
    ~CFullScreenDisplay() override;
    CFullScreenDisplay(const CFullScreenDisplay&) = delete;
    CFullScreenDisplay& operator=(const CFullScreenDisplay&) = delete;

    OpenResult Open() override;
    std::string openFailure() const override;
    SetModeResult SetMode(int width, int height, int bits) override;
    void Close() override;
    CanFlipResult CanFlip() override;
    FlipResult Flip() override;
    int refreshRate() const override;
    FlipCompletion lastFlipCompletion() const override;
    FlipPacing flipPacing() const override;
    // The presenter's thread, while a mode is in force.
    ThreadId eventThread() const override;

    // The stimulus window from Open to Close (null otherwise).
    SDL_Window* window() const;
    // The bits per pixel of the last SetMode request.
    int requestedBits() const;
    // Waits until every requested swap has completed (tests and tools; the
    // runner never waits).
    void waitUntilPresented();

  private:
    // The visible page is guarded while it is drawn into, then shown again.
    void beginVisibleDrawing() override;
    void endVisibleDrawing() override;
    // Ends the mode in force: presenter and pages; the window stays.
    void dropMode();

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vokarin
