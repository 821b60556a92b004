/*
 * Computes a waveform plot as plain points, lines and labels that a painter can draw later. The
 * entry point fixes the area, the tick spacing and one vertical scale, then the curve, the value
 * axis and the time axis are appended in turn to the same plot. Curve and value ticks share that
 * scale, so a tick lines up with the samples it measures.
 */
#include "authoring/wave_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vokarin {
namespace {

constexpr int kTickLength = 3;

int roundPixel(double value) {
    return static_cast<int>(std::lround(value));
}

std::string format20f(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%2.0f", value);
    return text;
}

// Vertical placement of values in the area.
struct ValueScale {
    double middle;
    double unit; // pixels per unit of value
    int y(double value) const { return roundPixel(middle - value * unit); }
};

void addCurve(WavePlot& plot, const int16_t* samples, int count, const ValueScale& scale) {
    const Rect& area = plot.area;
    // Kept as a fraction, since it falls below 1 when there are more samples than pixels; rounding
    // happens only once a position is complete.
    const double pixelsPerSample = static_cast<double>(area.width) / count;
    if (count <= kPlotWholeSamples) {
        plot.curve.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            plot.curve.push_back(
                {roundPixel(area.x + i * pixelsPerSample), scale.y(samples[i] / 32767.0)});
        return;
    }
    // One column's span at a time: lowest and highest sample of the column.
    plot.curve.reserve(static_cast<size_t>(area.width + 1) * 2);
    int i = 0;
    while (i < count) {
        // Rounding spreads the samples over up to area.width + 1 columns, as the last ones can
        // round up to the right edge; the reserve above allows for that.
        const int x = roundPixel(area.x + i * pixelsPerSample);
        int16_t low = samples[i];
        int16_t high = samples[i];
        // The sample that opened the column already set both extremes, so the loop steps past it
        // first. It leaves i at the first sample of the next column.
        for (++i; i < count && roundPixel(area.x + i * pixelsPerSample) == x; ++i) {
            low = std::min(low, samples[i]);
            high = std::max(high, samples[i]);
        }
        // A column holding a single sample, or only equal ones, yields the same point twice, which
        // keeps the count at two per column.
        plot.curve.push_back({x, scale.y(high / 32767.0)});
        plot.curve.push_back({x, scale.y(low / 32767.0)});
    }
}

void addValueAxis(WavePlot& plot, const ValueScale& scale) {
    const Rect& area = plot.area;
    const int top = area.y;
    const int bottom = area.y + area.height;
    plot.axes.push_back({{area.x, top}, {area.x, bottom}});
    // 0, then -1 downward and +1 upward, and so on while inside the area.
    auto tick = [&](int value) {
        const int y = scale.y(value);
        if (y < top || y > bottom)
            return false;
        plot.axes.push_back({{area.x - kTickLength, y}, {area.x, y}});
        if (value != 0)
            plot.labels.push_back(
                {format20f(value), {area.x - kTickLength, y}, LabelAnchor::RightMiddle});
        return true;
    };
    tick(0);
    for (int magnitude = 1;; ++magnitude) {
        const bool below = tick(-magnitude);
        const bool above = tick(magnitude);
        if (!below && !above)
            break;
    }
}

void addTimeAxis(WavePlot& plot, int count, int rate, const std::string& unit) {
    const Rect& area = plot.area;
    const int bottom = area.y + area.height;
    const int right = area.x + area.width;
    plot.axes.push_back({{area.x, bottom}, {right, bottom}});
    // One second at 44100 Hz in an area 560 pixels wide gives 0.56 pixels per ms, so ticks 100 ms
    // apart stand 56 pixels apart.
    const double pixelsPerMs = area.width * (rate / 1000.0) / count;
    const int tick = plot.tickMs;
    for (int ms = 0;; ms += tick) {
        const int x = roundPixel(area.x + ms * pixelsPerMs);
        if (x > right)
            break;
        plot.axes.push_back({{x, bottom}, {x, bottom + kTickLength}});
        // Looks one tick ahead, because the last tick carries the unit text instead of its number.
        // If even the second tick would fall outside, the tick at 0 is the last and the unit is
        // the only label.
        const bool last = roundPixel(area.x + (ms + tick) * pixelsPerMs) > right;
        if (last) {
            plot.labels.push_back({unit, {right, bottom + kTickLength}, LabelAnchor::TopRight});
            break;
        }
        if (ms != 0)
            plot.labels.push_back(
                {format20f(ms), {x, bottom + kTickLength}, LabelAnchor::TopCentre});
    }
}

} // namespace

int waveTickMs(int count, int rate) {
    // Rounding decides the limits: at 44100 Hz, 683 samples (15.49 ms) count as 15 and get 1 ms
    // ticks, while 684 (15.51 ms) count as 16 and get 10 ms ticks.
    const long long duration = std::llround(count * 1000.0 / rate);
    if (duration <= 15)
        return 1;
    if (duration <= 150)
        return 10;
    // Compares samples, not milliseconds, so the spacing changes at the same count at which
    // addCurve starts to merge samples into columns.
    if (count <= kPlotWholeSamples)
        return 100;
    return 1000;
}

WavePlot plotWave(const int16_t* samples, int count, const Rect& frame, const std::string& unit,
                  int rate) {
    WavePlot plot;
    plot.frame = frame;
    plot.area = {frame.x + 30, frame.y + 10, std::max(0, frame.width - 40),
                 std::max(0, frame.height - 30)};
    // Returns before anything divides by count. The result still has its frame and area, but no
    // curve, axes or labels, and tickMs stays 0.
    if (count <= 0 || plot.area.width <= 0 || plot.area.height <= 0)
        return plot;
    plot.tickMs = waveTickMs(count, rate);
    // The 2 pixels held back keep full scale one pixel inside the area: a height of 102 gives a
    // unit of 50 and a middle of 51, so +1 lies at 1 and -1 at 101 below the top.
    const ValueScale scale{plot.area.y + plot.area.height / 2.0, (plot.area.height - 2) / 2.0};
    addCurve(plot, samples, count, scale);
    addValueAxis(plot, scale);
    addTimeAxis(plot, count, rate, unit);
    return plot;
}

} // namespace vokarin
