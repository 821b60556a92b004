// The stimulus screen as the runner sees it: two pages of the mode's size,
// the visible one and the hidden one. Stimuli are drawn into the hidden page
// ahead of time and shown by a flip, which exchanges the pages from the next
// refresh of the monitor on.
//
// Lifecycle: made -> Open() -> SetMode() (may be repeated; each call drops the
// old pages) -> drawing and flipping -> Close(). Closing a display that was
// never opened is harmless.
//
// CFullScreenDisplay (full_screen_display.h) is the real screen; tests of the
// runner script their own implementation.
#pragma once

#include "devices/bitmap.h"
#include "platform/priority.h"
#include "protocol/protocol.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vokarin {

enum class OpenResult : int {
    Ok = 0,
    NotCreated = 1,              // the video system could not be started
    InterfaceUnavailable = 2,    // the needed drawing interface is missing
    CooperativeLevelRefused = 3, // the screen could not be taken over
};

enum class SetModeResult : int {
    Ok = 0,
    NotOpen = 1,
    ModeRefused = 3,
    PagesNotCreated = 4,
    HiddenPageUnavailable = 5,
    ModeDescriptionUnreadable = 6,
};

// Result of the drawing operations.
enum class DrawResult : int {
    Ok = 0,
    NoPage = 1,
    ContextUnavailable = 2,
};

enum class CanFlipResult : int {
    Yes = 0,
    NoPage = 1,
    Pending = 2, // the previous flip has not completed yet
};

enum class FlipResult : int {
    Ok = 0,
    Refused = 1, // no page, or the previous flip is still pending
};

// When a flip reached the screen: the number of the flip (1 for the first
// flip after SetMode, 0 when none has completed yet) and the time its swap
// completed, in microseconds of the Clock the display was made with.
struct FlipCompletion {
    uint64_t flip = 0;
    int64_t microseconds = 0;
};

// What keeps a flip from reaching the screen sooner than one refresh after
// the page before it.
enum class SwapPacing : int {
    Unknown = 0,       // no mode set, or a display that does not say
    RefreshLocked = 1, // the driver's swaps wait for the monitor's refresh
    Paced = 2,         // the display spaces its swaps one refresh period apart itself
};

struct FlipPacing {
    SwapPacing pacing = SwapPacing::Unknown;
    int64_t periodUs = 0; // the refresh period the swaps keep to
};

class Display {
  public:
    // The constant delay between a flip and the picture on the screen that
    // the timing model allows for.
    static constexpr int kDisplayDelayMs = 10;

    virtual ~Display() = default;

    virtual OpenResult Open() = 0;
    // Why the last Open failed, in the operator's words (Windows-1251);
    // empty when it opened, or when the display has nothing to say.
    virtual std::string openFailure() const { return {}; }
    // Sets a width × height mode with `bits` per pixel (8, 16, 24, 32) and
    // makes both pages, filled black.
    virtual SetModeResult SetMode(int width, int height, int bits) = 0;
    virtual void Close() = 0;

    virtual DrawResult FillVisible(const Rect& rect, Colour colour) = 0;
    virtual DrawResult FillHidden(const Rect& rect, Colour colour) = 0;
    // Copies the bitmap into the hidden page by the placement, filling the
    // parts it does not cover with `fill` (see compositor.h, placeOnPage).
    virtual DrawResult DrawToHidden(const Bitmap& bitmap, ImagePlacement placement,
                                    Colour fill) = 0;
    // The same placement into the visible page, without any fill.
    virtual DrawResult DrawToVisible(const Bitmap& bitmap, ImagePlacement placement) = 0;
    // The whole bitmap, unscaled, with its top left corner at x, y.
    virtual DrawResult BlitToHidden(const Bitmap& bitmap, int x, int y) = 0;

    virtual CanFlipResult CanFlip() = 0;
    // Exchanges the pages at the next refresh. Never waits for it: the swap
    // completes later (see lastFlipCompletion).
    virtual FlipResult Flip() = 0;

    // One line of Windows-1251 text on the visible page at x, y, yellow on
    // blue.
    virtual DrawResult WriteVisible(int x, int y, std::string_view text) = 0;

    // Size of the mode in force (the pages); 0 before SetMode.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Refresh rate of the mode in force in Hz, 0 when not known.
    virtual int refreshRate() const = 0;
    virtual FlipCompletion lastFlipCompletion() const = 0;
    // How the mode in force paces its swaps.
    virtual FlipPacing flipPacing() const { return {}; }
    // The thread that shows the pages, which the runner schedules with its
    // own for a run; 0 when the pages are shown by the caller's thread.
    virtual ThreadId eventThread() const { return 0; }

    // 1000 / refresh rate, or 10 ms when that is not known or comes out 0.
    int framePeriodMs() const { return framePeriodForRefreshRate(refreshRate()); }
    static constexpr int framePeriodForRefreshRate(int hz) {
        return hz > 0 && 1000 / hz > 0 ? 1000 / hz : 10;
    }
};

// The depths a mode may ask for; the pages are 32-bit whatever is asked.
constexpr bool isSupportedDepth(int bits) {
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Sets the mode of a run: width × height × bits, and when that is refused and
// bits is 24, once more with 32.
SetModeResult setRunMode(Display& display, int width, int height, int bits);
// The same for an entry of the video-mode table; an index outside 0..30 is
// taken as 0 (640 × 480 × 16).
SetModeResult setRunVideoMode(Display& display, int videoMode);

// The colour of a border-palette index (cut to 0..15).
Colour borderColour(int index);

} // namespace vokarin
