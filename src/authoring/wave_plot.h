// The waveform preview's plot of one channel, computed without drawing: the
// dialog paints what this describes.
//
// In a frame rectangle (filled white) the plot area is the frame less 30
// pixels on the left, 10 on top, 10 on the right and 20 at the bottom. Sample
// i of n lies at x = left + i × width / n; value v = sample / 32767 lies at
// y = middle − v × (height − 2) / 2, positive upward; both rounded to the
// nearest pixel, halves away from zero. Up to two seconds every sample is a
// vertex of the curve; beyond that each pixel column holds two vertices, the
// lowest and the highest sample that falls in it, so that the curve covers
// the column's span.
//
// The value axis runs along the area's left edge with a 3-pixel tick pointing
// left at every whole value (0, +1, −1) inside the area, each but 0 labelled
// "%2.0f". The time axis runs along the bottom edge with 3-pixel ticks
// pointing down at 0 and every T ms while inside the area, T = 1 ms for a
// sound of at most 15 ms (duration rounded to whole ms), 10 ms up to 150 ms,
// 100 ms up to 2 s and 1000 ms beyond; each tick but 0 is labelled "%2.0f"
// centred under it, except the last, where the unit text stands instead,
// right-aligned at the axis's right end.
#pragma once

#include "devices/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

struct PlotPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

struct PlotLine {
    PlotPoint from;
    PlotPoint to;
    friend constexpr bool operator==(const PlotLine&, const PlotLine&) = default;
};

// Where a label's text goes relative to its anchor.
enum class LabelAnchor {
    RightMiddle, // the text ends at the anchor, vertically centred on it
    TopCentre,   // the text hangs below the anchor, centred on it
    TopRight,    // the text hangs below the anchor and ends at it
};

struct PlotLabel {
    std::string text; // UTF-8
    PlotPoint anchor;
    LabelAnchor placement = LabelAnchor::TopCentre;
    friend bool operator==(const PlotLabel&, const PlotLabel&) = default;
};

struct WavePlot {
    Rect frame;                   // filled white
    Rect area;                    // the curve is clipped to it
    std::vector<PlotPoint> curve; // one polyline
    std::vector<PlotLine> axes;   // value axis and its ticks, then time axis and its ticks
    std::vector<PlotLabel> labels;
    int tickMs = 0; // the time ticks' spacing
};

constexpr int kPlotWholeSamples = 88200; // two seconds: every sample a vertex

// Time tick spacing for a sound of `count` samples at `rate`.
int waveTickMs(int count, int rate);

// The plot of `count` samples into `frame`; `unit` is the time axis's unit
// text (UTF-8).
WavePlot plotWave(const int16_t* samples, int count, const Rect& frame, const std::string& unit,
                  int rate = 44100);

} // namespace vokarin
