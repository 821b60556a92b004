// The picture of a run's timing, drawn with the stimulus compositor and
// written as PNG (kPlotWidth × kPlotHeight, white):
//   top panel     lateness (performed − due, µs) of every event over the
//                 run time, one kEventMark square per event, the tolerance
//                 (one refresh) as a kToleranceColour line;
//   bottom panel  the histogram of flip-to-shown times (shown − flip, µs)
//                 in kHistogramBins bars of kBarColour.
// Both panels have black axes along their left and bottom edges with tick
// labels and units.
#pragma once

#include "devices/bitmap.h"
#include "runner/run_log.h"

#include <string>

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

// The picture; labels are left out when no font can be opened.
Bitmap drawTimingPlot(const RunLog& log, const TimingVerdict& verdict);

// Draws and writes it; false when the file cannot be written.
bool writeTimingPlot(const RunLog& log, const TimingVerdict& verdict, const std::string& path);

} // namespace vokarin
