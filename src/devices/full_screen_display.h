// The real stimulus screen: an SDL2 window over the whole monitor, in the
// requested mode when the display offers it, else full screen on the desktop
// with the pages scaled to fit (aspect kept, black bands).
//
// The two pages are bitmaps in memory; the runner draws into them on its own
// thread. A presenter thread owns the renderer (OpenGL where available) and
// shows the visible page: Flip() only hands it the page and returns, the
// presenter swaps at the next refresh (vsync) and records when the swap
// completed. While a swap is pending CanFlip() says Pending and Flip() is
// refused, so a flip never queues behind an unfinished one.
#pragma once

#include "devices/display.h"
#include "platform/clock.h"

#include <memory>

namespace vokarin {

class CFullScreenDisplay final : public Display {
  public:
    // `clock` stamps the flip completions; it must be safe to read from the
    // presenter thread (the monotonic clock is).
    explicit CFullScreenDisplay(Clock& clock);
    ~CFullScreenDisplay() override;
    CFullScreenDisplay(const CFullScreenDisplay&) = delete;
    CFullScreenDisplay& operator=(const CFullScreenDisplay&) = delete;

    OpenResult Open() override;
    SetModeResult SetMode(int width, int height, int bits) override;
    void Close() override;

    DrawResult FillVisible(const Rect& rect, Colour colour) override;
    DrawResult FillHidden(const Rect& rect, Colour colour) override;
    DrawResult DrawToHidden(const Bitmap& bitmap, ImagePlacement placement, Colour fill) override;
    DrawResult DrawToVisible(const Bitmap& bitmap, ImagePlacement placement) override;
    DrawResult BlitToHidden(const Bitmap& bitmap, int x, int y) override;

    CanFlipResult CanFlip() override;
    FlipResult Flip() override;
    DrawResult WriteVisible(int x, int y, std::string_view text) override;

    int width() const override;
    int height() const override;
    int refreshRate() const override;
    FlipCompletion lastFlipCompletion() const override;

    // The bits per pixel of the last SetMode request.
    int requestedBits() const;
    // The page the next flip shows (empty before SetMode); read it only on
    // the thread that draws.
    const Bitmap& hiddenPage() const;
    // Waits until every requested swap has completed (tests and tools; the
    // runner never waits).
    void waitUntilPresented();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vokarin
