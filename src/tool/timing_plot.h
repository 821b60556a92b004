// The picture of a run's timing, drawn with the stimulus compositor and
// written as PNG (kPlotWidth × kPlotHeight, white):
//   top panel     lateness (performed − due) of every event over the run
//                 time, one kEventMark square per event, the late-flip
//                 tolerance (one refresh) as a kToleranceColour line
//                 whenever the run knew its period;
//   bottom panel  the histogram of flip-to-shown times (shown − flip) in
//                 kHistogramBins bars of kBarColour.
// Both panels have black axes along their left and bottom edges, ticked at
// round values (1, 2 or 5 times a power of ten) in the unit that keeps the
// labels short (µs, ms or s, named with the axis).
#pragma once

#include "devices/bitmap.h"
#include "runner/run_log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

constexpr int kPlotWidth = 800;
constexpr int kPlotHeight = 600;
constexpr Rect kLatenessArea{80, 30, 690, 290};   // inside the axes
constexpr Rect kHistogramArea{80, 380, 690, 180}; // inside the axes
constexpr int kEventMark = 5;                     // side of an event's square, px
constexpr int kHistogramBins = 40;
constexpr Colour kMarkColour{0, 0, 255};
constexpr Colour kToleranceColour{255, 0, 0};
constexpr Colour kBarColour{0, 160, 0};

// The ticks of an axis over low..high (µs, or a count): the axis runs from
// the first tick to the last, `labels` are their texts in `unit` ("µs",
// "ms", "s"; empty for a count).
struct AxisTicks {
    int64_t first = 0;
    int64_t step = 1;
    std::vector<std::string> labels;
    std::string unit;
    int64_t last() const { return first + step * static_cast<int64_t>(labels.size() - 1); }
};
AxisTicks timeTicks(int64_t lowUs, int64_t highUs);
AxisTicks countTicks(int64_t most);

// The picture; labels are left out when no font can be opened.
Bitmap drawTimingPlot(const RunLog& log, const TimingVerdict& verdict);

// Draws and writes it; false when the file cannot be written.
bool writeTimingPlot(const RunLog& log, const TimingVerdict& verdict, const std::string& path);

} // namespace vokarin
