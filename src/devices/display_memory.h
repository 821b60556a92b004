// A stimulus screen in memory only: the same two pages and drawing as the
// full-screen display, with no window. A flip exchanges the pages at once.
// The render tool and the editors' previews draw through it.
#pragma once

#include "devices/display_paged.h"

namespace vokarin {

class MemoryDisplay final : public PagedDisplay {
  public:
    OpenResult Open() override;
    SetModeResult SetMode(int width, int height, int bits) override;
    void Close() override;
    CanFlipResult CanFlip() override;
    FlipResult Flip() override;
    int refreshRate() const override { return 0; }
    FlipCompletion lastFlipCompletion() const override { return FlipCompletion{flips_, 0}; }

    const Bitmap& visiblePage() const { return pages_[visible_]; }

  private:
    bool open_ = false;
    uint64_t flips_ = 0;
};

} // namespace vokarin
