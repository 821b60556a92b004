// The two pages of a display in memory and the drawing into them, shared by
// the full-screen display and the memory display. A derived display makes
// the pages in SetMode, decides how a flip reaches the screen, and may take
// part in every drawing into the visible page (to guard it and show it
// again).
#pragma once

#include "devices/display.h"
#include "devices/display_message.h"

namespace vokarin {

class PagedDisplay : public Display {
  public:
    DrawResult FillVisible(const Rect& rect, Colour colour) override;
    DrawResult FillHidden(const Rect& rect, Colour colour) override;
    DrawResult DrawToHidden(const Bitmap& bitmap, ImagePlacement placement, Colour fill) override;
    DrawResult DrawToVisible(const Bitmap& bitmap, ImagePlacement placement) override;
    DrawResult BlitToHidden(const Bitmap& bitmap, int x, int y) override;
    DrawResult WriteVisible(int x, int y, std::string_view text) override;

    int width() const override { return pages_[0].width(); }
    int height() const override { return pages_[0].height(); }

    // The page the next flip shows (empty before SetMode); read it only on
    // the thread that draws.
    const Bitmap& hiddenPage() const { return pages_[1 - visible_]; }

  protected:
    bool hasPages() const { return !pages_[0].empty(); }
    // Both pages width × height, black; visible page 0.
    SetModeResult makePages(int width, int height);
    void dropPages();

    // Around every drawing into the visible page (only while there are pages).
    virtual void beginVisibleDrawing() {}
    virtual void endVisibleDrawing() {}

    Bitmap pages_[2];
    int visible_ = 0;

  private:
    template <typename Draw> DrawResult drawVisible(Draw draw);

    MessageWriter messages_;
};

} // namespace vokarin
