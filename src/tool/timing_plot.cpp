/*
 * Turns a run log into a two-panel picture and writes it as PNG. Each panel first finds the range
 * of its values, then has it widened to round ticks, and only then places its marks with those
 * same ticks, so marks and labels agree. All times stay in whole microseconds until scaled() or
 * the bin formula maps them to pixels or bars. An axis has at least two ticks, which the divisions
 * in Canvas::axes() rely on.
 */
#include "tool/timing_plot.h"

#include "devices/bitmap_png.h"
#include "devices/compositor.h"
#include "devices/font.h"
#include "platform/cp1251.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace vokarin {
namespace {

constexpr Colour kAxisColour = kBlack;
constexpr int kTicks = 4; // at most this many steps (one more where the range straddles a tick)

// Division rounded down, also below zero, where C++ rounds towards zero: -7 / 2 gives -3, and the
// remainder with unlike signs takes off one more, giving -4.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The smallest of 1, 2, 5, 10, 20, 50, ... that is at least `wanted`.
int64_t roundStep(int64_t wanted) {
    for (int64_t decade = 1;; decade *= 10)
        for (int64_t m : {1, 2, 5})
            if (m * decade >= wanted)
                return m * decade;
}

// The round step that covers low..high in about kTicks steps.
int64_t stepFor(int64_t low, int64_t high) {
    // An empty range is widened by one so that the step is never 0. The quotient is rounded up:
    // 0..23000 gives 5750, which roundStep() raises to 10000.
    high = std::max(high, low + 1);
    return roundStep(std::max<int64_t>(1, (high - low + kTicks - 1) / kTicks));
}

AxisTicks ticks(int64_t low, int64_t high, int64_t unit, const char* unitName) {
    // Keeps high above low, so the first and last tick differ and there are at least two labels.
    high = std::max(high, low + 1);
    AxisTicks t;
    t.step = stepFor(low, high);
    t.first = floorDiv(low, t.step) * t.step;
    // Negating twice turns rounding down into rounding up, so the last tick is not below high: for
    // 23000 and step 10000, floorDiv gives -3 and the axis ends at 30000.
    const int64_t last = -floorDiv(-high, t.step) * t.step;
    t.unit = unitName;
    // The step is a whole number of units, so every label is a whole number.
    for (int64_t value = t.first; value <= last; value += t.step)
        t.labels.push_back(std::to_string(value / unit));
    return t;
}

// Position of `value` on the axis over `pixels` (0 at its first tick).
int scaled(int64_t value, const AxisTicks& axis, int pixels) {
    const int64_t span = std::max<int64_t>(1, axis.last() - axis.first);
    // Values off the axis land on its nearest end. The last tick maps to pixels - 1, the last
    // pixel inside the area: on 0..30000 over 690 pixels, 15000 falls on 344.
    const int64_t at = std::clamp<int64_t>(value - axis.first, 0, span);
    return static_cast<int>(at * (pixels - 1) / span);
}

// Draws text and axes on a page it does not own, so the page must outlive it. Without a font
// label() does nothing and lineHeight() is 0, while lines and ticks are still drawn.
class Canvas {
  public:
    explicit Canvas(Bitmap& page) : page_(page), font_(labelFont(-13)) {}

    void label(int x, int y, int width, LineAlign align, const std::string& utf8) {
        if (font_)
            font_->drawLine(page_, {x, y, width, font_->height()}, align, utf8ToCp1251(utf8),
                            kBlack, kWhite);
    }
    int lineHeight() const { return font_ ? font_->height() : 0; }

    // Axes along the left and bottom edges of `area`, with their ticks and
    // labels; each name is followed by its axis' unit.
    void axes(const Rect& area, const AxisTicks& x, const AxisTicks& y, const std::string& xName,
              const std::string& yName, const std::string& yNote) {
        fillRect(page_, {area.x - 1, area.y, 1, area.height + 1}, kAxisColour);
        fillRect(page_, {area.x - 1, area.y + area.height, area.width + 1, 1}, kAxisColour);
        for (size_t i = 0; i < x.labels.size(); ++i) {
            // Ticks are spaced by index, not value, which fits scaled() because the steps are
            // equal. The division needs two labels or more, as ticks() provides.
            const int px = area.x + (area.width - 1) * static_cast<int>(i) /
                                        static_cast<int>(x.labels.size() - 1);
            fillRect(page_, {px, area.y + area.height + 1, 1, 4}, kAxisColour);
            label(px - 40, area.y + area.height + 6, 80, LineAlign::Centre, x.labels[i]);
        }
        for (size_t i = 0; i < y.labels.size(); ++i) {
            // Bitmap rows count downwards, so tick 0 sits on the bottom row and later ones are
            // subtracted from it.
            const int py =
                area.y + area.height - 1 -
                (area.height - 1) * static_cast<int>(i) / static_cast<int>(y.labels.size() - 1);
            fillRect(page_, {area.x - 5, py, 4, 1}, kAxisColour);
            label(0, py - lineHeight() / 2, area.x - 7, LineAlign::Right, y.labels[i]);
        }
        label(area.x, area.y + area.height + 6 + lineHeight(), area.width, LineAlign::Centre,
              withUnit(xName, x.unit));
        label(area.x, area.y - lineHeight() - 2, area.width, LineAlign::Left,
              withUnit(yName, y.unit) + yNote);
    }

  private:
    static std::string withUnit(const std::string& name, const std::string& unit) {
        return unit.empty() ? name : name + ", " + unit;
    }

    Bitmap& page_;
    std::unique_ptr<Font> font_;
};

void drawLateness(Bitmap& page, Canvas& canvas, const RunLog& log, const TimingVerdict& verdict) {
    const Rect& area = kLatenessArea;
    // Lateness starts from 0..1, so zero is always on its axis even if every event was late; run
    // time starts at the first event instead.
    int64_t timeLow = 0, timeHigh = 1, lateLow = 0, lateHigh = 1;
    if (!log.timings.empty())
        timeLow = timeHigh = log.timings.front().doneUs;
    for (const LoggedTiming& t : log.timings) {
        timeLow = std::min(timeLow, t.doneUs);
        timeHigh = std::max(timeHigh, t.doneUs);
        lateLow = std::min(lateLow, t.doneUs - t.dueUs);
        lateHigh = std::max(lateHigh, t.doneUs - t.dueUs);
    }
    const LateFlipTolerance tolerance =
        lateFlipTolerance(verdict, nominalRefreshUs(log.header.refreshHz));
    if (tolerance.known)
        lateHigh = std::max(lateHigh, tolerance.us + tolerance.us / 5);
    const AxisTicks time = timeTicks(timeLow, timeHigh);
    const AxisTicks lateness = timeTicks(lateLow, lateHigh);
    canvas.axes(area, time, lateness, "run time", "lateness",
                tolerance.known ? " (red: one refresh)" : "");
    if (tolerance.known) {
        const int y = area.y + area.height - 1 - scaled(tolerance.us, lateness, area.height);
        // Dashes of 4 pixels, one every 8.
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
    int64_t low = 0, high = 1;
    for (int64_t d : delays) {
        low = std::min(low, d);
        high = std::max(high, d);
    }
    const AxisTicks delay = timeTicks(low, high);
    const int64_t span = std::max<int64_t>(1, delay.last() - delay.first);
    std::vector<int64_t> bins(kHistogramBins, 0);
    for (int64_t d : delays)
        ++bins[static_cast<size_t>(
            std::clamp<int64_t>((d - delay.first) * kHistogramBins / span, 0, kHistogramBins - 1))];
    const AxisTicks count = countTicks(*std::max_element(bins.begin(), bins.end()));
    canvas.axes(area, delay, count, "flip to shown", "flips", "");
    const int barWidth = area.width / kHistogramBins;
    const int64_t top = std::max<int64_t>(1, count.last());
    for (int i = 0; i < kHistogramBins; ++i) {
        const int h = static_cast<int>(bins[static_cast<size_t>(i)] * area.height / top);
        if (h > 0)
            fillRect(page, {area.x + i * barWidth + 1, area.y + area.height - h, barWidth - 2, h},
                     kBarColour);
    }
}

} // namespace

AxisTicks timeTicks(int64_t lowUs, int64_t highUs) {
    // The unit follows the step, not the range. A round step of 1000 or more is a multiple of
    // 1000, so labels stay whole: 0..20000 has step 5000 and reads 0, 5, 10, 15, 20 ms. ticks()
    // finds the same step from the same range.
    const int64_t step = stepFor(lowUs, highUs);
    if (step >= 1000000)
        return ticks(lowUs, highUs, 1000000, "s");
    if (step >= 1000)
        return ticks(lowUs, highUs, 1000, "ms");
    return ticks(lowUs, highUs, 1, "µs");
}

AxisTicks countTicks(int64_t most) {
    // At least kTicks, so an empty or sparse histogram still has an axis of 0 to 4 in steps of
    // one.
    return ticks(0, std::max<int64_t>(most, kTicks), 1, "");
}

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
