// A stimulus screen in memory only: the same two pages and drawing as the
// full-screen display, with no window. A flip exchanges the pages at once.
// The render tool and the editors' previews draw through it.
#pragma once

#include "devices/display.h"
#include "devices/display_message.h"

namespace vokarin {

class MemoryDisplay final : public Display {
  public:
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

    int width() const override { return hidden_.width(); }
    int height() const override { return hidden_.height(); }
    int refreshRate() const override { return 0; }
    FlipCompletion lastFlipCompletion() const override { return FlipCompletion{flips_, 0}; }

    const Bitmap& visiblePage() const { return visible_; }
    const Bitmap& hiddenPage() const { return hidden_; }

  private:
    bool open_ = false;
    Bitmap visible_;
    Bitmap hidden_;
    uint64_t flips_ = 0;
    MessageWriter messages_;
};

} // namespace vokarin
