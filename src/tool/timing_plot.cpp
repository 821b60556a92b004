#include "tool/timing_plot.h"

#include "devices/bitmap_png.h"
#include "devices/compositor.h"
#include "devices/font.h"
#include "platform/cp1251.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vokarin {
namespace {

constexpr Colour kAxisColour = kBlack;
constexpr int kTicks = 4;

struct Range {
    int64_t low = 0;
    int64_t high = 1;
    int64_t span() const { return std::max<int64_t>(1, high - low); }
};

// Position of `value` in `range` over `pixels` (0 at low).
int scaled(int64_t value, const Range& range, int pixels) {
    return static_cast<int>((value - range.low) * (pixels - 1) / range.span());
}

std::unique_ptr<Font> labelFont() {
    TextFont record{};
    record.height = -13;
    record.weight = 400;
    std::strcpy(record.faceName, "DejaVu Sans");
    return Font::open(record);
}

class Canvas {
  public:
    explicit Canvas(Bitmap& page) : page_(page), font_(labelFont()) {}

    void label(int x, int y, int width, LineAlign align, const std::string& utf8) {
        if (font_)
            font_->drawLine(page_, {x, y, width, font_->height()}, align, utf8ToCp1251(utf8),
                            kBlack, kWhite);
    }
    int lineHeight() const { return font_ ? font_->height() : 0; }

    // Axes along the left and bottom edges of `area`, with ticks and labels
    // of the ranges on them.
    void axes(const Rect& area, const Range& x, const Range& y, double xUnit, const char* xName,
              const char* yName) {
        fillRect(page_, {area.x - 1, area.y, 1, area.height + 1}, kAxisColour);
        fillRect(page_, {area.x - 1, area.y + area.height, area.width + 1, 1}, kAxisColour);
        for (int i = 0; i <= kTicks; ++i) {
            const int px = area.x + (area.width - 1) * i / kTicks;
            const int py = area.y + area.height - 1 - (area.height - 1) * i / kTicks;
            fillRect(page_, {px, area.y + area.height + 1, 1, 4}, kAxisColour);
            fillRect(page_, {area.x - 5, py, 4, 1}, kAxisColour);
            const double xValue = static_cast<double>(x.low + x.span() * i / kTicks) / xUnit;
            char text[32];
            std::snprintf(text, sizeof text, xUnit == 1 ? "%.0f" : "%.1f", xValue);
            label(px - 40, area.y + area.height + 6, 80, LineAlign::Centre, text);
            std::snprintf(text, sizeof text, "%lld",
                          static_cast<long long>(y.low + y.span() * i / kTicks));
            label(0, py - lineHeight() / 2, area.x - 7, LineAlign::Right, text);
        }
        label(area.x, area.y + area.height + 6 + lineHeight(), area.width, LineAlign::Centre,
              xName);
        label(area.x, area.y - lineHeight() - 2, area.width, LineAlign::Left, yName);
    }

  private:
    Bitmap& page_;
    std::unique_ptr<Font> font_;
};

void drawLateness(Bitmap& page, Canvas& canvas, const RunLog& log, const TimingVerdict& verdict) {
    const Rect& area = kLatenessArea;
    Range time{0, 1}, lateness{0, 1};
    for (const LoggedTiming& t : log.timings) {
        time.high = std::max(time.high, t.doneUs);
        lateness.low = std::min(lateness.low, t.doneUs - t.dueUs);
        lateness.high = std::max(lateness.high, t.doneUs - t.dueUs);
    }
    if (!log.timings.empty())
        time.low = std::min_element(log.timings.begin(), log.timings.end(), [](auto& a, auto& b) {
                       return a.doneUs < b.doneUs;
                   })->doneUs;
    const int64_t tolerance = verdict.refreshUs > 0 ? verdict.refreshUs : 0;
    lateness.high = std::max(lateness.high, tolerance + tolerance / 5);
    canvas.axes(area, time, lateness, 1e6, "run time, s", "lateness, µs (red: one refresh)");
    if (tolerance > 0) {
        const int y = area.y + area.height - 1 - scaled(tolerance, lateness, area.height);
        for (int x = area.x; x < area.x + area.width; x += 8)
            fillRect(page, {x, y, 4, 1}, kToleranceColour);
    }
    const int half = kEventMark / 2;
    for (const LoggedTiming& t : log.timings) {
        const int x = area.x + scaled(t.doneUs, time, area.width);
        const int y = area.y + area.height - 1 - scaled(t.doneUs - t.dueUs, lateness, area.height);
        fillRect(page, {x - half, y - half, kEventMark, kEventMark}, kMarkColour);
    }
}

void drawHistogram(Bitmap& page, Canvas& canvas, const RunLog& log) {
    const Rect& area = kHistogramArea;
    std::vector<int64_t> delays;
    for (const LoggedTiming& t : log.timings)
        if (t.kind == TrialEventKind::Flip && t.shownUs >= 0)
            delays.push_back(t.shownUs - t.doneUs);
    Range delay{0, 1};
    for (int64_t d : delays) {
        delay.low = std::min(delay.low, d);
        delay.high = std::max(delay.high, d);
    }
    std::vector<int64_t> bins(kHistogramBins, 0);
    for (int64_t d : delays)
        ++bins[static_cast<size_t>(std::min<int64_t>(
            kHistogramBins - 1, (d - delay.low) * kHistogramBins / delay.span()))];
    // A whole number of flips at every tick.
    const int64_t most = *std::max_element(bins.begin(), bins.end());
    Range count{0, std::max<int64_t>(kTicks, (most + kTicks - 1) / kTicks * kTicks)};
    canvas.axes(area, delay, count, 1, "flip to shown, µs", "flips");
    const int barWidth = area.width / kHistogramBins;
    for (int i = 0; i < kHistogramBins; ++i) {
        const int h = static_cast<int>(bins[static_cast<size_t>(i)] * area.height / count.high);
        if (h > 0)
            fillRect(page, {area.x + i * barWidth + 1, area.y + area.height - h, barWidth - 2, h},
                     kBarColour);
    }
}

} // namespace

Bitmap drawTimingPlot(const RunLog& log, const TimingVerdict& verdict) {
    Bitmap page = *Bitmap::make(kPlotWidth, kPlotHeight, kWhite);
    Canvas canvas(page);
    drawLateness(page, canvas, log, verdict);
    drawHistogram(page, canvas, log);
    return page;
}

bool writeTimingPlot(const RunLog& log, const TimingVerdict& verdict, const std::string& path) {
    return writePng(drawTimingPlot(log, verdict), path);
}

} // namespace vokarin
